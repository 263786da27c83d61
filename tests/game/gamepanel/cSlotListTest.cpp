// The animated slot list over plain objects 100 units apart: which object a
// slot takes, how the rest slide and when the listeners fire.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gamepanel/cSlotList.h"
#include "scene/cGameObject.h"

namespace {

// Steps a cSlotList by hand and reads the result from the objects it moves. SetUp stands four
// objects at x 0, 100, 200 and 300, binds them and hooks listeners that count or record what the
// list reports. The tests pass time only through Update, and slots travel 250 units per unit of
// time, so 0.1 moves one by 25. A slot leaves in two passes, one that ends its disappearance or
// move and a later one that removes it, which is why an extra Update, often with 0, comes before
// the listeners are checked.
class SlotListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      objects.push_back(std::make_unique<cGameObject>("slot" + std::to_string(i), nullptr));
      objects.back()->GetTransform().m_local.SetTranslation(100.0f * i, 0.0f, 0.0f);
      raw.push_back(objects.back().get());
    }
    list.Bind(raw);
    list.SetCountListener([this] { ++counts; });
    list.SetSettleListener([this] { ++settles; });
    list.SetRemovalListener([this](cGameObject* slot) { removed.push_back(slot); });
  }

  static float X(cGameObject* object) { return object->GetTransform().m_local.m[3][0]; }

  // Declared before list and so destroyed after it: the raw pointers bound in SetUp stay valid for
  // the list's whole life.
  std::vector<std::unique_ptr<cGameObject>> objects;
  std::vector<cGameObject*> raw;
  cSlotList list;
  int counts = 0;
  int settles = 0;
  std::vector<cGameObject*> removed;
};

TEST_F(SlotListTest, FillingUsesEachObjectOnceLastBoundFirstAtTheFirstPosition) {
  std::vector<cGameObject*> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(list.Add(""));
  EXPECT_EQ(taken[0], raw[3]);
  EXPECT_EQ(X(taken[0]), 0.0f);
  EXPECT_EQ(X(taken[3]), 300.0f);
  // After sorting, std::unique returns the end only if no object was handed out twice.
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
  EXPECT_EQ(list.Add(""), nullptr);
}

TEST_F(SlotListTest, RemovingTheSecondOfFourSlidesTheLastTwoForwardAndCountsOnce) {
  std::vector<cGameObject*> slots;
  for (int i = 0; i < 4; ++i) slots.push_back(list.Add(""));
  list.Update(0.0f);
  list.Remove(slots[1], "");
  list.Update(0.1f);  // the disappearance ends: hidden, removed next pass
  EXPECT_FALSE(slots[1]->IsVisible());
  EXPECT_EQ(counts, 0);
  list.Update(0.1f);  // removed; the others move 25 units
  EXPECT_EQ(counts, 1);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], slots[1]);
  EXPECT_FLOAT_EQ(X(slots[2]), 175.0f);
  EXPECT_FLOAT_EQ(X(slots[3]), 275.0f);
  // Enough time for 250 units, yet the slots stop at their new places 75 units on.
  list.Update(1.0f);
  EXPECT_FLOAT_EQ(X(slots[2]), 100.0f);
  EXPECT_FLOAT_EQ(X(slots[3]), 200.0f);
  EXPECT_EQ(X(slots[0]), 0.0f);
  EXPECT_EQ(counts, 1);
}

TEST_F(SlotListTest, AMergeOfTwoSettlesOnceAfterTheLastArrival) {
  std::vector<cGameObject*> slots;
  for (int i = 0; i < 3; ++i) slots.push_back(list.Add(""));
  list.Update(0.0f);
  list.MoveTo(slots[1], slots[0]);
  list.MoveTo(slots[2], slots[0]);
  // Slot 1 has 100 units to go and slot 2 has 200, so 0.4 finishes just the first.
  list.Update(0.4f);  // 100 units: the first arrives, the second is 100 away
  list.Update(0.0f);  // the first arrived: removed
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_EQ(settles, 0);
  list.Update(0.4f);
  EXPECT_EQ(settles, 0);
  list.Update(0.0f);
  EXPECT_EQ(settles, 1);
  EXPECT_EQ(removed.size(), 2u);
  list.Update(0.1f);
  EXPECT_EQ(settles, 1);
  EXPECT_EQ(list.GetCount(), 1u);
}

TEST_F(SlotListTest, AFullListReusesADisappearingSlot) {
  std::vector<cGameObject*> slots;
  for (int i = 0; i < 4; ++i) slots.push_back(list.Add(""));
  list.Update(0.0f);
  list.Remove(slots[2], "");
  cGameObject* reused = list.Add("");
  EXPECT_EQ(reused, slots[2]);
  EXPECT_TRUE(reused->IsVisible());
  EXPECT_EQ(list.GetCount(), 4u);
  // The reused slot joins at the end, x 300, not at its former 200.
  EXPECT_EQ(X(reused), 300.0f);
}

TEST_F(SlotListTest, ZeroTimeMovesNothingButRemovesFinishedSlots) {
  std::vector<cGameObject*> slots;
  for (int i = 0; i < 3; ++i) slots.push_back(list.Add(""));
  list.Update(0.0f);
  list.Remove(slots[0], "");
  list.Update(0.0f);
  list.Update(0.0f);
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(X(slots[1]), 100.0f);
  EXPECT_EQ(X(slots[2]), 200.0f);
  list.Clear();
  EXPECT_EQ(list.GetFreeCount(), 4u);
  // Still the one count from the removal: Clear does not call the count listener.
  EXPECT_EQ(counts, 1);
}

}  // namespace
