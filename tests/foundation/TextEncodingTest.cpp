/*
 * Checks the conversions between UTF-8 and 16-bit text, the two lower-case functions and the
 * Adler-32 checksum. The converters work on one unit at a time and never fail: damaged UTF-8 turns
 * into replacement characters, and surrogates pass through singly instead of being joined. The
 * checksum is compared with zlib's on generated buffers, so zlib serves as the reference.
 */
#include "foundation/TextEncoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

TEST(TextEncodingTest, Utf8ToWideTable) {
  struct Case {
    std::string utf8;
    std::u16string wide;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},                                   // é
      {"a\xC3", u"a\uFFFD"},                                     // cut-short two-byte sequence
      {"\xE2\x82", u"\uFFFD"},                                   // cut-short three-byte sequence
      {"\xE2\x82\xAC", u"\u20AC"},                               // €
      {"\xF0\x9F\x98\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},         // a four-byte character
      {"\x80x", u"\uFFFDx"},                                     // stray continuation byte
      {"\xED\xA0\x80", std::u16string(1, char16_t(0xD800))},     // encoded surrogate passes
  };
  // A sequence cut short by the end of the text gives one replacement character however many of
  // its bytes are present. A four-byte character gives one for each byte, because it has no single
  // 16-bit unit.
  for (const Case& c : cases) {
    EXPECT_EQ(StringToWide(c.utf8), c.wide) << "input size " << c.utf8.size();
  }
}

TEST(TextEncodingTest, StopsAtTerminatorAndReusesOutput) {
  std::u16string out = u"old";
  // Five bytes are passed, but the conversion ends at the zero, so "cd" is not converted.
  Utf8ToWide(std::string("ab\0cd", 5), out);
  EXPECT_EQ(out, u"ab");
  // The cast picks the overload for a plain pointer. Null counts as empty text and still clears
  // the output.
  Utf8ToWide(static_cast<const char*>(nullptr), out);
  EXPECT_TRUE(out.empty());
}

TEST(TextEncodingTest, WideToUtf8Table) {
  EXPECT_EQ(WideToString(u"\u00E9"), "\xC3\xA9");
  // These units sit on both sides of the length limits: 7F takes one byte, 80 and 7FF take two,
  // 800 takes three.
  EXPECT_EQ(WideToString(u"\u007F\u0080\u07FF\u0800"), "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80");
  // Each surrogate on its own as three bytes.
  EXPECT_EQ(WideToString(std::u16string(1, char16_t(0xD83D))), "\xED\xA0\xBD");
  std::string out = "old";
  WideToUtf8(u"", out);
  EXPECT_TRUE(out.empty());
}

TEST(TextEncodingTest, RoundTripOfEveryUnitBelowSurrogates) {
  std::u16string all;
  // Starts at 1 because a zero unit would end the text early, and stops at D7FF, the last unit
  // before the surrogates.
  for (char32_t c = 1; c < 0xD800; ++c) all.push_back(static_cast<char16_t>(c));
  EXPECT_EQ(StringToWide(WideToString(all)), all);
}

TEST(TextEncodingTest, ToLowerNarrowChangesAsciiOnly) {
  EXPECT_EQ(ToLowerNarrow("Scene.XML"), "scene.xml");
  // The second byte of À and its lead byte are both above 7F and must pass unchanged; only the Z
  // is lowered.
  EXPECT_EQ(ToLowerNarrow("\xC3\x80Z"), "\xC3\x80z");  // À stays: UTF-8 bytes are not letters
}

TEST(TextEncodingTest, ToLowerWideLowersOtherScripts) {
  EXPECT_EQ(ToLowerWide(u"ÀΩЯ"), u"àωя");
  EXPECT_EQ(ToLowerWide(u"ABC×ÞŸĀŁŽΆЁԱＡ"), u"abc×þÿāłžάёաａ");
  EXPECT_EQ(ToLowerWide(u"already lower 123 ß"), u"already lower 123 ß");
}

TEST(TextEncodingTest, Adler32MatchesZlib) {
  // The checksum of no bytes is 1, and a null pointer is fine with length 0.
  EXPECT_EQ(Adler32(nullptr, 0), 1u);
  // The fixed start value makes the buffers the same on each run, so a failing buffer number can
  // be reproduced.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 214013 + 2531011;
    return (state >> 16) & 0x7fff;
  };
  for (int i = 0; i < 100; ++i) {
    std::vector<unsigned char> buffer(next() % 20000);
    // Some buffers all 0xFF to stress the deferred modulo.
    for (unsigned char& b : buffer) b = (i % 10 == 0) ? 0xFF : static_cast<unsigned char>(next());
    // The inner call with a null buffer returns zlib's start value, to which the data is then
    // added.
    uLong expected = adler32(adler32(0, nullptr, 0), buffer.data(), static_cast<uInt>(buffer.size()));
    ASSERT_EQ(Adler32(buffer.data(), buffer.size()), expected) << "buffer " << i;
  }
  // Long runs of 0xFF: the lane sums of many vector runs at their largest.
  const std::vector<unsigned char> full(1 << 20 | 45, 0xFF);
  // Starting 3 bytes in moves the data off the allocation's start, and the odd length leaves a
  // remainder after any block loop.
  EXPECT_EQ(Adler32(full.data() + 3, full.size() - 3),
            adler32(adler32(0, nullptr, 0), full.data() + 3, static_cast<uInt>(full.size() - 3)));
}
