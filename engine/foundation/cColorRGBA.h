#pragma once
// A colour of four floats stored red, green, blue, alpha, and its packed and
// text forms. Components are expected in 0..1 but nothing clamps them.

#include <cstdint>
#include <string>

struct cColorRGBA
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const cColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // 0xAARRGGBB through ColorToArgb.
    uint32_t ToArgb() const;
};

// Each component times 255, truncated toward zero, packed as a << 24 | r << 16
// | g << 8 | b without masking: a component outside 0..1 spills into its
// neighbours as the packing always did. Each channel goes through a saturated
// signed 32-bit integer (NaN as 0), so no input makes the conversion undefined.
uint32_t ColorToArgb(float a, float r, float g, float b);
// Each byte of 0xAARRGGBB divided by 255.
void ArgbToColor(uint32_t argb, float& a, float& r, float& g, float& b);
// The colour text of scene files and game data. Without a space character:
// hexadecimal AARRGGBB as "%x" reads it (opaque white when nothing reads;
// values past 32 bits saturate). With a space: "%f %f %f %f" as alpha, red,
// green, blue; a component that does not read keeps the colour's value from
// before the call. So "0.5" is hexadecimal 0, transparent black.
void ParseColor(const std::string& text, cColorRGBA& color);
