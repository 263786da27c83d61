#include "frontend/VisualOrder.h"

#include <gtest/gtest.h>

namespace {

TEST(VisualOrderTest, HebrewRunsAreReversedAndOtherTextStays) {
  struct sCase {
    std::u16string text, shown;
  };
  const sCase kCases[] = {
      {u"", u""},
      {u"Anna Lee 42", u"Anna Lee 42"},
      {u"\u05D0\u05D1\u05D2", u"\u05D2\u05D1\u05D0"},
      // The blank stays in the run it is in; the runs swap places.
      {u"ab \u05D0\u05D1", u"\u05D1\u05D0ab "},
      {u"\u05D0\u05D1 cd", u"cd \u05D1\u05D0"},
      {u"\u05D0 x \u05D1", u"\u05D1x  \u05D0"},
      // U+FB1D and U+FB40 are right to left, U+FB41 is not.
      {u"\uFB1D\uFB40", u"\uFB40\uFB1D"},
      {u"\uFB41\uFB40", u"\uFB40\uFB41"},
  };
  for (const sCase& c : kCases) EXPECT_EQ(ToVisualOrder(c.text), c.shown);
}

}  // namespace
