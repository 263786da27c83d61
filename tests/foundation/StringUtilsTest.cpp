/*
 * Checks the conversions between text and numbers, colours, booleans and matrices, and the helpers
 * that trim, replace and split text. Number parsers read as far as the text makes sense and yield
 * 0 or a count instead of an error, while the boolean parser accepts exact spellings only. Several
 * helpers work on a variable of the caller, so the tests fill it beforehand to show what is
 * overwritten, kept or appended to.
 */
#include "foundation/StringUtils.h"
#include "foundation/cMatrix4.h"

#include <gtest/gtest.h>

#include <climits>

TEST(StringUtilsTest, ParseBoolAcceptsOnlyExactOneAndTrue) {
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {{"1", true}, {"true", true}, {"True", false}, {"TRUE", false}, {"yes", false},
               {" 1", false}, {"1 ", false}, {"", false}, {"0", false}, {"false", false}};
  for (const Case& c : cases) {
    // The opposite start value shows that the output is written for rejected text too, not only
    // for "1" and "true".
    bool out = !c.expected;
    EXPECT_EQ(ParseBool(c.text, out), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ParseBoolValue(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(StringUtilsTest, FormatsInTheCLocaleForms) {
  EXPECT_EQ(IntToString(-7), "-7");
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
  EXPECT_EQ(IntToWideString(-5), u"-5");
  EXPECT_EQ(IntToWideString(INT_MAX), u"2147483647");
  // Always six decimals, so the text is longer than the value needs but has a fixed form.
  EXPECT_EQ(FloatToString(0.5f), "0.500000");
  EXPECT_EQ(FloatToString(-0.25f), "-0.250000");
  // Far more than a small buffer holds; must come out whole.
  EXPECT_EQ(FloatToString(3.0e38f).size(), std::string("300000000000000000000000000000000000000.000000").size());
  EXPECT_EQ(BoolToString(true), "true");
  EXPECT_EQ(BoolToString(false), "false");
  EXPECT_EQ(ColorToHex(0xff336699u), "ff336699");
  // Leading zeros are dropped, so the text can be shorter than eight digits; HexToColor has no
  // need of them.
  EXPECT_EQ(ColorToHex(0x00000abcu), "abc");
}

TEST(StringUtilsTest, ParsesLeadingNumbersLikeTheCLibrary) {
  EXPECT_EQ(ParseInt("12abc"), 12);
  EXPECT_EQ(ParseInt("  -3"), -3);
  EXPECT_EQ(ParseInt("abc"), 0);
  EXPECT_EQ(ParseInt("99999999999999"), INT_MAX);  // saturates, no overflow
  EXPECT_EQ(ParseInt("-99999999999999"), INT_MIN);
  EXPECT_FLOAT_EQ(ParseFloat("0.25xyz"), 0.25f);
  EXPECT_FLOAT_EQ(ParseFloat("x"), 0.0f);
  EXPECT_EQ(HexToColor("ff336699"), 0xff336699u);
  // An optional 0x prefix and digits in either case are accepted.
  EXPECT_EQ(HexToColor("0xFF336699"), 0xff336699u);
  EXPECT_EQ(HexToColor("zz"), 0u);
}

TEST(StringUtilsTest, TrimBlanksDropsControlsAndBlanksButNeverUtf8Bytes) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {" \tabc\r\n", "abc"},
      {"   ", ""},
      {"", ""},
      {std::string("\0a b\x1f", 5), "a b"},            // codes 0 and 31 go, the inner blank stays
      {"\xC3\xA9 x \xC3\xA9", "\xC3\xA9 x \xC3\xA9"},  // é at either end stays whole
      {" \xE2\x82\xAC ", "\xE2\x82\xAC"},              // €
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // Bytes from 80 up are negative where char is signed. A plain "not above blank" comparison
    // would then strip the bytes of é and € as if they were control codes.
    TrimBlanks(text);
    EXPECT_EQ(text, c.expected) << '"' << c.text << '"';
  }
}

TEST(StringUtilsTest, ReplaceAllSearchesOnAfterTheInsertedText) {
  const struct {
    const char *text, *from, *to, *expected;
  } cases[] = {
      {"abc", "b", "bb", "abbc"},  // the inserted text is not searched again
      {"a.b\\c", ".", "/", "a/b\\c"},
      {"aaa", "aa", "x", "xa"},
      {"abc", "z", "y", "abc"},
      {"abc", "", "y", "abc"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // The scan runs left to right and goes on behind the inserted text: "aaa" becomes "x" plus the
    // remaining "a". An empty search text matches nothing, so the text stays as it was and the
    // loop cannot run forever.
    ReplaceAll(text, c.from, c.to);
    EXPECT_EQ(text, c.expected) << c.text << " " << c.from;
  }
}

TEST(StringUtilsTest, ParseFloatsReadsUntilTheFirstNonNumber) {
  float v[4] = {9, 9, 9, 9};
  // Stops at x although there is room for a fourth value and a 7 follows. The return value says
  // how many entries are valid.
  EXPECT_EQ(ParseFloats("1 -0.5\t2e1 x 7", v, 4), 3);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], -0.5f);
  EXPECT_EQ(v[2], 20.0f);
  EXPECT_EQ(v[3], 9.0f);  // untouched
  // The limit protects the array: the 3 is left unread.
  EXPECT_EQ(ParseFloats("1 2 3", v, 2), 2);
  EXPECT_EQ(ParseFloats("", v, 4), 0);
}

TEST(StringUtilsTest, ParseMatrix3x4FillsRowsInOrderAndKeepsWhatIsNotRead) {
  cMatrix4 m;
  m.m[2][3] = 5;  // the fourth column is always (0, 0, 0, 1)
  EXPECT_EQ(ParseMatrix3x4("1 2 3 4 5 6", m), 6);
  // Six numbers fill the first two rows of three. The last two rows keep the identity values the
  // matrix started with, and the 5 in the fourth column is reset even though the text ended early.
  const cMatrix4 six(1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_EQ(m, six);
  // The text holds 13 numbers but only 12 are taken, so 99 is ignored. The last three, 10.5, -20
  // and 30, land in the fourth row.
  EXPECT_EQ(ParseMatrix3x4("0 1 0 -1 0 0 0 0 1 10.5 -20 3e1 99", m), 12);
  EXPECT_EQ(m, cMatrix4(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10.5f, -20, 30, 1));
  // With no number read the matrix must still be the identity it was constructed as.
  cMatrix4 kept;
  EXPECT_EQ(ParseMatrix3x4("x 1 2", kept), 0);
  EXPECT_EQ(kept, cMatrix4::Identity());
}

TEST(StringUtilsTest, SplitStringAppendsOnlyNonEmptyPieces) {
  struct {
    const char* text;
    const char* delimiters;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a, b", ", ", {"a", "b"}},
      {"a,,b,", ",", {"a", "b"}},
      {",a", ",", {"a"}},
      {"1 2", " ,", {"1", "2"}},
      {"whole", ",", {"whole"}},
      {"", ", ", {}},
      {",,", ",", {}},
  };
  for (const auto& c : cases) {
    // The existing entry must survive, since pieces are appended. Each character of the delimiter
    // text separates on its own: in "a, b" the comma and the blank both cut, and the empty piece
    // between them is dropped.
    std::vector<std::string> out{"kept"};
    SplitString(c.text, c.delimiters, out);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected) << "text \"" << c.text << "\"";
  }
}
