/*
 * Checks the conversions between float colours, packed 32-bit ARGB values and text, using tables
 * that include values out of range and text that does not read. Alpha comes first in the packed
 * value, in the text and in the packing arguments, while cColorRGBA itself is ordered red, green,
 * blue, alpha.
 */
#include "foundation/cColorRGBA.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
void ExpectColor(const cColorRGBA& c, float r, float g, float b, float a, const std::string& what)
{
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
    EXPECT_FLOAT_EQ(c.a, a) << what;
}
} // namespace

TEST(cColorRGBATest, PackingTruncatesAndDoesNotMask)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each component is multiplied by 255 and cut to an integer: 0.5 gives 127.5 and packs as 7F,
    // 0.25 gives 63.75 and packs as 3F.
    const struct
    {
        float a, r, g, b;
        uint32_t argb;
    } cases[] = {
        {1, 1, 0, 0, 0xFFFF0000u},
        {0.5f, 0.25f, 0.999f, 0, 0x7F3FFE00u},  // truncated toward zero
        {0, 0, 0, 2, 0x000001FEu},              // 510 spills into green
        {0, 0, 0, -1, 0xFFFFFF01u},             // -255 sets every bit above
        {nan, 0, 0, 0.5f, 0x0000007Fu},         // NaN packs as 0
        {0, 0, 0, 1e30f, 0x7FFFFFFFu},          // saturated, not undefined
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToArgb(c.a, c.r, c.g, c.b), c.argb) << std::hex << c.argb;
    EXPECT_EQ((cColorRGBA{1, 0, 0, 1}.ToArgb()), 0xFFFF0000u);
}

TEST(cColorRGBATest, UnpackingDividesEachByteBy255)
{
    float a, r, g, b;
    ArgbToColor(0x80FF0033u, a, r, g, b);
    EXPECT_FLOAT_EQ(a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 0.0f);
    // The lowest byte is 0x33, and 51 / 255 is 0.2.
    EXPECT_FLOAT_EQ(b, 0.2f);
}

TEST(cColorRGBATest, ParseColorReadsHexOrFourFloatsAlphaFirst)
{
    const struct
    {
        const char* text;
        float r, g, b, a;
    } cases[] = {
        {"ff00ff00", 0, 1, 0, 1},
        {"1 0 1 0", 0, 1, 0, 1},
        {"0.5", 0, 0, 0, 0},  // no space: hexadecimal 0
        {"zz", 1, 1, 1, 1},   // nothing reads: opaque white
        {"", 1, 1, 1, 1},
        {"0x80ff0000", 1, 0, 0, 128 / 255.0f},
        {"1ffffffff", 1, 1, 1, 1},  // past 32 bits saturates
    };
    for (const auto& c : cases)
    {
        // A preset that no case expects, so a component left untouched shows up.
        cColorRGBA color{0.25f, 0.25f, 0.25f, 0.25f};
        ParseColor(c.text, color);
        ExpectColor(color, c.r, c.g, c.b, c.a, c.text);
    }
}

TEST(cColorRGBATest, ParseColorKeepsThePresetForComponentsThatDoNotRead)
{
    cColorRGBA color{0.1f, 0.2f, 0.3f, 0.4f};
    // Alpha reads as 0.5 and "x" stops the rest, so red, green and blue keep their presets.
    ParseColor("0.5 x", color);
    ExpectColor(color, 0.1f, 0.2f, 0.3f, 0.5f, "0.5 x");
    // Works on the colour left by the call above: alpha and red are replaced, green and blue stay.
    ParseColor("1 0.5 ", color);
    ExpectColor(color, 0.5f, 0.2f, 0.3f, 1.0f, "1 0.5");
}
