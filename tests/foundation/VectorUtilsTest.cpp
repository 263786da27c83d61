/*
 * Checks that erasing a pointer from a vector compares addresses, removes one entry per call, and
 * leaves the vector unchanged when nothing matches.
 */
#include "foundation/VectorUtils.h"

#include <gtest/gtest.h>

TEST(VectorUtilsTest, EraseFromPtrVectorRemovesOnlyTheFirstEqualPointer) {
  int a = 0, b = 0, c = 0;
  std::vector<int*> items = {&a, &b, &c, &b};
  EXPECT_TRUE(EraseFromPtrVector(items, &b));
  EXPECT_EQ(items, (std::vector<int*>{&a, &c, &b}));

  int absent = 0;
  EXPECT_FALSE(EraseFromPtrVector(items, &absent));
  EXPECT_EQ(items, (std::vector<int*>{&a, &c, &b}));
}
