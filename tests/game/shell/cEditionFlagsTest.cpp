/*
 * Checks that the edition flag starts false, follows the lowest bit of the value set and is false
 * again once the singletons are destroyed.
 */
#include "shell/cEditionFlags.h"

#include <gtest/gtest.h>

TEST(EditionFlagsTest, FalseUntilSetAndThenBitZeroOfTheValue) {
  SingletoneBase::DestroyAll();
  EXPECT_FALSE(GetEditionFlags()->collectorsEdition);
  const struct {
    int value;
    bool collectors;
  } cases[] = {{3, true}, {2, false}, {1, true}, {0, false}, {-1, true}};
  // -1 has all its bits set, so it reads true.
  for (const auto& c : cases) {
    GetEditionFlags()->Set(c.value);
    EXPECT_EQ(GetEditionFlags()->collectorsEdition, c.collectors) << c.value;
  }
  SingletoneBase::DestroyAll();
  EXPECT_FALSE(GetEditionFlags()->collectorsEdition) << "a fresh instance after teardown";
}
