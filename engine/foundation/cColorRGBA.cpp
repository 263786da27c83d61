/*
 * Converts colours between four floats, a packed integer and text; ParseColor unpacks hexadecimal
 * through ArgbToColor or reads the floats directly.
 */
#include "foundation/cColorRGBA.h"

#include "foundation/StringUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// Truncated toward zero and saturated to the int32 range; NaN gives 0.
int32_t ColorChannelToInt(float component)
{
    const float scaled = component * 255.0f;
    if (std::isnan(scaled))
        return 0;
    // The limit is 2 to the power 31 because a float can not hold INT32_MAX exactly.
    if (scaled >= 2147483648.0f)
        return INT32_MAX;
    if (scaled <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

uint32_t ColorChannelBits(float component)
{
    return static_cast<uint32_t>(ColorChannelToInt(component));
}
} // namespace

uint32_t cColorRGBA::ToArgb() const
{
    return ColorToArgb(a, r, g, b);
}

uint32_t ColorToArgb(float a, float r, float g, float b)
{
    // A green of 2.0 gives 510, or 0x1FE, which shifted by 8 also sets the lowest bit of red.
    return ColorChannelBits(a) << 24 | ColorChannelBits(r) << 16 | ColorChannelBits(g) << 8 | ColorChannelBits(b);
}

void ArgbToColor(uint32_t argb, float& a, float& r, float& g, float& b)
{
    a = static_cast<float>(((argb >> 24) & 0xff) / 255.0);
    r = static_cast<float>(((argb >> 16) & 0xff) / 255.0);
    g = static_cast<float>(((argb >> 8) & 0xff) / 255.0);
    b = static_cast<float>((argb & 0xff) / 255.0);
}

void ParseColor(const std::string& text, cColorRGBA& color)
{
    if (text.find(' ') == std::string::npos)
    {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(text.c_str(), &end, 16);
        uint32_t argb = 0xffffffffu;
        // Short text gets no opaque alpha: "FF0000" reads as 0x00FF0000, red with alpha 0.
        if (end != text.c_str())
            argb = value > 0xffffffffULL ? 0xffffffffu : static_cast<uint32_t>(value);
        ArgbToColor(argb, color.a, color.r, color.g, color.b);
        return;
    }
    // Seeded with the current colour in the text's order, alpha first, so "1 0.5" changes alpha
    // and red only.
    float v[4] = {color.a, color.r, color.g, color.b};
    ParseFloats(text, v, 4);
    color.a = v[0];
    color.r = v[1];
    color.g = v[2];
    color.b = v[3];
}
