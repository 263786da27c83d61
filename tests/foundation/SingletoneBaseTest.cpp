/*
 * Tests the registry that owns the singletons: order of destruction, creation during a teardown,
 * use from two threads and the warning for late creation. Instance creates and registers an object
 * on first use, and DestroyAll destroys them from newest to oldest, including those created while
 * it runs. Several destructors append a letter to g_order, so an order can be checked as a string.
 * The registry and g_order are shared by all tests here, so SetUp clears both.
 */
#include "foundation/SingletoneBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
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
    // The letter is added before Late is created, so it comes first in the string.
    g_order += "M";
    Late::Instance();
  }
};

// Calls the getter of X, which died before it.
struct Reviver : cSingleton<Reviver> {
  ~Reviver() override {
    g_order += "R";
    // X is already dead, so the getter creates a new one while the teardown is still running.
    X::Instance();
  }
};

class SingletoneBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the clear, because the destructors it runs may write to g_order.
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
  // It is z that moves, to just after x: creation order X, Y, Z becomes X, Z, Y. Destroying from
  // the newest end then gives Y, Z, X.
  SingletoneBase::PlaceBefore(x, z);
  SingletoneBase::DestroyAll();
  EXPECT_EQ(g_order, "YZX");

  g_order.clear();
  X::Instance(); Y* y = Y::Instance(); Z::Instance();
  // The end meant here is that of the destruction order: y is now destroyed last, after Z and X.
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
  // X has to be created after Reviver so that it dies first. Reviver's destructor then brings it
  // back, and it dies a second time.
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
  // Existing only looks and does not create, unlike the Instance call below. The new address is
  // not compared with the first, since the allocator may reuse it.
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

// Distinct services, one type each, for two threads making them at once.
template <int N>
struct Numbered : cSingleton<Numbered<N>> {};

template <int... N>
void MakeNumbered(std::integer_sequence<int, N...>) {
  (Numbered<N>::Instance(), ...);
}

template <int... N>
void MakeNumberedFrom1000(std::integer_sequence<int, N...>) {
  (Numbered<1000 + N>::Instance(), ...);
}

TEST_F(SingletoneBaseTest, ServicesMadeOnTwoThreadsAtOnceAreAllRegisteredAndDestroyed) {
  std::thread other([] { MakeNumbered(std::make_integer_sequence<int, 200>()); });
  MakeNumberedFrom1000(std::make_integer_sequence<int, 200>());
  other.join();
  // Two threads with 200 types each make 400; a registration lost in a race would lower the count.
  // The join above must come first, or the other thread could still be adding.
  EXPECT_EQ(SingletoneBase::RegisteredCount(), 400);
  SingletoneBase::DestroyAll();
  EXPECT_EQ(SingletoneBase::RegisteredCount(), 0);
}

// Atomic because the constructor may run on either thread.
std::atomic<int> g_sharedMade{0};
struct Shared : cSingleton<Shared> {
  Shared() {
    ++g_sharedMade;
    // Wide enough for the other thread to arrive while it is being made.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Set after the pause, so a thread handed the object too early would read 0 instead of 7.
    value = 7;
  }
  int value = 0;
};

TEST_F(SingletoneBaseTest, ASharedInstanceIsMadeOnceForTwoThreadsAndAgainAfterATeardown) {
  g_sharedMade = 0;
  Shared* seenByOther = nullptr;
  int valueSeenByOther = 0;
  std::thread other([&] {
    seenByOther = Shared::SharedInstance();
    valueSeenByOther = seenByOther->value;
  });
  Shared* mine = Shared::SharedInstance();
  // The join also makes it valid to read the plain variables that the other thread wrote.
  other.join();
  EXPECT_EQ(g_sharedMade.load(), 1);
  EXPECT_EQ(mine, seenByOther);
  EXPECT_EQ(valueSeenByOther, 7) << "published only once made";
  EXPECT_EQ(Shared::SharedInstance(), Shared::Instance());

  SingletoneBase::DestroyAll();
  EXPECT_FALSE(Shared::IsAlive());
  EXPECT_NE(Shared::SharedInstance(), nullptr);
  // One creation before the teardown and one after it.
  EXPECT_EQ(g_sharedMade.load(), 2);
  EXPECT_TRUE(Shared::IsAlive());
  SingletoneBase::DestroyAll();
}

std::vector<std::string> g_lines;
void CollectLine(int, const char*, int, const char* message) { g_lines.push_back(message); }

TEST_F(SingletoneBaseTest, CreationAfterInitialisationIsLoggedOnce) {
  g_lines.clear();
  SetLogSink(&CollectLine);
  X::Instance();
  // Only Y is created while the flag is set; X comes before and Z after, so exactly one line is
  // expected.
  SingletoneBase::SetInitialized(true);
  Y::Instance();
  Y::Instance();  // found, not created again
  SingletoneBase::SetInitialized(false);
  Z::Instance();
  // The sink and the flag outlast the test, so both are put back before others run.
  SetLogSink(nullptr);
  EXPECT_EQ(g_lines, std::vector<std::string>{"Detected memory problem: singleton creation after app initialization"});
  SingletoneBase::DestroyAll();
}

}  // namespace
