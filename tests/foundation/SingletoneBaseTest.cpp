#include "foundation/SingletoneBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Log.h"

namespace {

std::string g_order;

struct X : cSingleton<X> { ~X() override { g_order += "X"; } };
struct Y : cSingleton<Y> { ~Y() override { g_order += "Y"; } };
struct Z : cSingleton<Z> { ~Z() override { g_order += "Z"; } };
struct Late : cSingleton<Late> { ~Late() override { g_order += "L"; } };
struct Maker : cSingleton<Maker> {
  ~Maker() override {
    g_order += "M";
    Late::Instance();
  }
};

// Calls the getter of X, which died before it.
struct Reviver : cSingleton<Reviver> {
  ~Reviver() override {
    g_order += "R";
    X::Instance();
  }
};

class SingletoneBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletoneBase::DestroyAll();
    g_order.clear();
  }
};

TEST_F(SingletoneBaseTest, DestroysNewestFirstAndHonoursMoves) {
  X::Instance(); Y::Instance(); Z::Instance();
  SingletoneBase::DestroyAll();
  EXPECT_EQ(g_order, "ZYX");

  g_order.clear();
  X* x = X::Instance(); Y::Instance(); Z* z = Z::Instance();
  SingletoneBase::PlaceBefore(x, z);
  SingletoneBase::DestroyAll();
  EXPECT_EQ(g_order, "YZX");

  g_order.clear();
  X::Instance(); Y* y = Y::Instance(); Z::Instance();
  SingletoneBase::MoveToEnd(y);
  SingletoneBase::DestroyAll();
  EXPECT_EQ(g_order, "ZXY");
}

TEST_F(SingletoneBaseTest, SingletonMadeByADestructorDiesInTheSameWalk) {
  Maker::Instance();
  SingletoneBase::DestroyAll();
  EXPECT_EQ(g_order, "ML");
  EXPECT_EQ(SingletoneBase::RegisteredCount(), 0);
}

TEST_F(SingletoneBaseTest, ASingletonRevivedByADestructorDiesAgainInTheSameWalk) {
  Reviver::Instance();
  X::Instance();
  SingletoneBase::DestroyAll();
  EXPECT_EQ(g_order, "XRX");
  EXPECT_FALSE(X::IsAlive());
  EXPECT_EQ(SingletoneBase::RegisteredCount(), 0);
}

TEST_F(SingletoneBaseTest, AliveFlagsClearAndGettersGiveFreshInstances) {
  X* first = X::Instance();
  EXPECT_TRUE(X::IsAlive());
  EXPECT_EQ(X::Instance(), first);
  SingletoneBase::DestroyAll();
  EXPECT_FALSE(X::IsAlive());
  EXPECT_EQ(X::Existing(), nullptr);
  X::Instance();
  EXPECT_TRUE(X::IsAlive());
  EXPECT_EQ(SingletoneBase::RegisteredCount(), 1);
  SingletoneBase::DestroyAll();
}

TEST_F(SingletoneBaseTest, MovesOfUnknownOrSameEntriesAreHarmless) {
  X* x = X::Instance();
  SingletoneBase::PlaceBefore(x, x);
  SingletoneBase::PlaceBefore(x, nullptr);
  EXPECT_EQ(SingletoneBase::RegisteredCount(), 1);
  SingletoneBase::DestroyAll();
  EXPECT_EQ(g_order, "X");
}

std::vector<std::string> g_lines;
void CollectLine(int, const char*, int, const char* message) { g_lines.push_back(message); }

TEST_F(SingletoneBaseTest, CreationAfterInitialisationIsLoggedOnce) {
  g_lines.clear();
  SetLogSink(&CollectLine);
  X::Instance();
  SingletoneBase::SetInitialized(true);
  Y::Instance();
  Y::Instance();  // found, not created again
  SingletoneBase::SetInitialized(false);
  Z::Instance();
  SetLogSink(nullptr);
  EXPECT_EQ(g_lines, std::vector<std::string>{"Detected memory problem: singleton creation after app initialization"});
  SingletoneBase::DestroyAll();
}

}  // namespace
