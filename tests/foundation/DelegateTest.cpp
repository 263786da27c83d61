/*
 * Checks that a delegate calls a bound method or a free function, that delegates compare equal
 * when they hold the same target and method, and that this lets a listener list find an entry
 * through a freshly built copy.
 */
#include "foundation/Delegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Listener {
  void OnActive(bool active) { last = active ? 1 : 0; }
  void OnOther(bool active) { last = active ? 11 : 10; }
  int Value() const { return 42; }
  // Starts at -1, which neither handler writes (0 or 1, 10 or 11), so -1 means that no call
  // arrived.
  int last = -1;
};

int g_freeCalls = 0;
void FreeHandler(bool) { ++g_freeCalls; }

}  // namespace

TEST(DelegateTest, CallsTargetMethod) {
  Listener l;
  cDelegate<void(bool)> d = MakeDelegate(&l, &Listener::OnActive);
  d(true);
  EXPECT_EQ(l.last, 1);
  cDelegate<int()> getter = MakeDelegate(&l, &Listener::Value);
  EXPECT_EQ(getter(), 42);
  cDelegate<int()> empty;
  EXPECT_EQ(empty(), 0);
}

TEST(DelegateTest, EqualityByTargetAndMethod) {
  Listener a, b;
  using D = cDelegate<void(bool)>;
  EXPECT_EQ(D(), D());
  EXPECT_NE(D(), MakeDelegate(&a, &Listener::OnActive));
  EXPECT_EQ(MakeDelegate(&a, &Listener::OnActive), MakeDelegate(&a, &Listener::OnActive));
  EXPECT_NE(MakeDelegate(&a, &Listener::OnActive), MakeDelegate(&b, &Listener::OnActive));
  EXPECT_NE(MakeDelegate(&a, &Listener::OnActive), MakeDelegate(&a, &Listener::OnOther));
  EXPECT_EQ(D(&FreeHandler), D(&FreeHandler));
  EXPECT_NE(D(&FreeHandler), MakeDelegate(&a, &Listener::OnActive));
}

TEST(DelegateTest, ListenerListFindsEqualCopy) {
  g_freeCalls = 0;
  Listener a;
  std::vector<cDelegate<void(bool)>> listeners;
  listeners.push_back(MakeDelegate(&a, &Listener::OnActive));
  listeners.push_back(cDelegate<void(bool)>(&FreeHandler));
  auto it = std::find(listeners.begin(), listeners.end(), MakeDelegate(&a, &Listener::OnActive));
  ASSERT_NE(it, listeners.end());
  // With the method entry gone the loop reaches FreeHandler alone: the counter goes from 0 to 1
  // and a.last stays -1.
  listeners.erase(it);
  for (auto& l : listeners) l(false);
  EXPECT_EQ(g_freeCalls, 1);
  EXPECT_EQ(a.last, -1);
}
