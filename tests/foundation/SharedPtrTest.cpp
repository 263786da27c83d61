#include "foundation/SharedPtr.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
  explicit Counted(int* counter) : deaths(counter) {}
  virtual ~Counted() { ++*deaths; }
  int* deaths;
};
struct Derived : Counted {
  using Counted::Counted;
};

}  // namespace

TEST(SharedPtrTest, LastHolderDeletes) {
  int deaths = 0;
  {
    SharedPtr<Counted> a(new Counted(&deaths));
    EXPECT_EQ(a.UseCount(), 1);
    SharedPtr<Counted> b;
    a.Copy(b);
    EXPECT_EQ(a.UseCount(), 2);
    EXPECT_EQ(b.Get(), a.Get());
    SharedPtr<Counted> c = b;
    EXPECT_EQ(a.UseCount(), 3);
    b.Release();
    EXPECT_FALSE(b);
    EXPECT_EQ(b.UseCount(), 0);
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(SharedPtrTest, NullHasNoCount) {
  SharedPtr<Counted> empty(static_cast<Counted*>(nullptr));
  EXPECT_EQ(empty.UseCount(), 0);
  SharedPtr<Counted> copy;
  empty.Copy(copy);
  EXPECT_FALSE(copy);
  copy.Release();  // nothing to do
}

TEST(SharedPtrTest, AssignReleasesOldAndSharesNew) {
  int deaths = 0;
  SharedPtr<Counted> a(new Counted(&deaths));
  SharedPtr<Counted> b(new Counted(&deaths));
  b.Assign(a);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(a.UseCount(), 2);
  // Assigning a sole holder to itself must not delete the object first.
  SharedPtr<Counted> solo(new Counted(&deaths));
  solo.Assign(solo);
  SharedPtr<Counted>& same = solo;  // through a reference: compilers warn on a = a
  solo = same;
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(solo.UseCount(), 1);
  solo.Reset(new Counted(&deaths));
  EXPECT_EQ(deaths, 2);
  b.Assign(SharedPtr<Counted>());
  EXPECT_EQ(a.UseCount(), 1);
}

TEST(SharedPtrTest, MoveAndDerivedShareOneCount) {
  int deaths = 0;
  SharedPtr<Derived> d = MakeShared<Derived>(&deaths);
  SharedPtr<Counted> base = d;
  EXPECT_EQ(d.UseCount(), 2);
  SharedPtr<Counted> moved = std::move(base);
  EXPECT_FALSE(base);
  EXPECT_EQ(moved.UseCount(), 2);
  d.Release();
  moved = SharedPtr<Counted>();
  EXPECT_EQ(deaths, 1);
}

TEST(SharedPtrTest, ResetToNullLeavesNoCount) {
  int deaths = 0;
  SharedPtr<Counted> held(new Counted(&deaths));
  held.Reset(nullptr);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(held);
  EXPECT_EQ(held.UseCount(), 0);
}

// Resetting to the object already held would delete it and keep it: debug
// builds stop there, others leave the pointer as it was.
TEST(SharedPtrDeathTest, ResetToTheHeldObjectIsRefused) {
  int deaths = 0;
  SharedPtr<Counted> held(new Counted(&deaths));
  EXPECT_DEBUG_DEATH(held.Reset(held.Get()), "already held");
#ifdef NDEBUG
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(held.UseCount(), 1);
#endif
}
