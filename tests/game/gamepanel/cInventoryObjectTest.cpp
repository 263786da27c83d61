// The inventory slot object and its flights, outside any panel: count
// texts, running out, and the flight timings at a fixed step.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cItemFly.h"
#include "gamepanel/cItemRecord.h"
#include "scene/ObjectTreeUtils.h"

namespace {

// A fixed step of 0.01 seconds, fine enough for the limits of 0.01 to 0.02 around the expected
// times below.
constexpr float kFlightStep = 1.0f / 100.0f;

// Works on a slot without a parent, so nothing updates it by itself: world matrices are refreshed
// and flights advanced by hand.
class InventoryObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    slot = std::make_unique<cInventoryObject>("inventory_0", nullptr);
    count = new cGameObject("count", slot.get());
    slot->OnLoaded();
    // Counts how often the slot reports that it has run out.
    slot->SetEventHandler("drop", SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { ++drops; })));
    UpdateWorld();
  }

  void UpdateWorld() {
    bool force = true;
    slot->GetTransform().UpdateWorld(force);
    slot->GetFlight()->GetTransform().UpdateWorld(force);
  }

  // The marker keeps a hidden counter apart from a visible one with empty text, which the cases
  // below treat differently.
  std::string CountText() { return count->IsVisible() ? GetStringProperty(count, "text") : "(hidden)"; }

  // Runs the flight at the fixed step until the time; true when the slot
  // has its item then.
  bool ArrivedBy(float seconds) {
    // elapsed carries over between calls, so the times are counted from the start of the test:
    // 1.19 followed by 1.22 adds about three steps. Half a step of tolerance keeps rounding from
    // adding an extra one.
    for (; elapsed + kFlightStep / 2 < seconds; elapsed += kFlightStep) slot->GetFlight()->Update(kFlightStep);
    return slot->IsArrived();
  }

  // A flight of one unit from a point 800 units above the slot's target.
  void Fly(const std::string& style, bool noFadeIn) {
    cItemRecord record;
    record.count = 1;
    record.fly = true;
    record.style = style;
    record.noFadeIn = noFadeIn;
    // At 800 units per second this distance makes the straight part of the flight last exactly one
    // second.
    record.startMatrix.SetTranslation(0.0f, cItemFly::kDefaultTargetY + 800.0f, 0.0f);
    slot->SetItem("key");
    slot->AddCount(record);
  }

  std::unique_ptr<cInventoryObject> slot;
  cGameObject* count = nullptr;
  int drops = 0;
  float elapsed = 0.0f;
};

TEST_F(InventoryObjectTest, CountTextsFollowTheNameSuffix) {
  struct Case {
    const char* name;
    int count;
    const char* text;
  };
  // A number after "!" gives held/total, a bare "!" at either end shows the count from two
  // upwards, and a name without the mark hides the counter.
  const Case cases[] = {{"gem!3", 1, "1/3"}, {"gem!3", 2, "2/3"}, {"!gem", 1, ""}, {"!gem", 2, "2"},
                        {"gem!", 1, ""},     {"gem!", 2, "2"},     {"gem", 1, "(hidden)"}, {"gem", 3, "(hidden)"}};
  for (const Case& c : cases) {
    slot->SetItem(c.name);
    slot->AddCountAt(cMatrix4::Identity(), false, c.count);
    EXPECT_EQ(CountText(), c.text) << c.name << " x" << c.count;
  }
  slot->SetItemFromSpec("rope#4");
  EXPECT_EQ(slot->GetItemName(), "rope");
  EXPECT_EQ(slot->GetCount(), 4);
}

TEST_F(InventoryObjectTest, RemovingMoreThanHeldDropsOnceAndStopsAtZero) {
  slot->SetItem("key");
  slot->AddCountAt(cMatrix4::Identity(), false, 1);
  // 1 - 3 stops at 0 and fires "drop" once; taking from the empty slot afterwards must not fire it
  // again.
  slot->AddCountAt(cMatrix4::Identity(), false, -3);
  EXPECT_EQ(slot->GetCount(), 0);
  EXPECT_EQ(drops, 1);
  slot->AddCountAt(cMatrix4::Identity(), false, -1);
  EXPECT_EQ(drops, 1);
}

// 0.2 seconds of fade-in plus 1.0 of flight gives 1.2, which the checks at 1.19 and 1.22 enclose.
TEST_F(InventoryObjectTest, AStraightFlightFadesInThenTakesOneSecondPer800Units) {
  Fly("", false);
  EXPECT_FALSE(slot->IsArrived());
  EXPECT_EQ(slot->GetFlight()->GetFlights()[0].keys.m_color.a, 0.0f);
  EXPECT_TRUE(slot->IsFlying());
  EXPECT_FALSE(ArrivedBy(1.19f));
  EXPECT_TRUE(ArrivedBy(1.22f));
  EXPECT_TRUE(slot->GetFlight()->GetFlights().empty());
  EXPECT_FALSE(slot->IsFlying());
}

TEST_F(InventoryObjectTest, WithoutFadeInTheFlightStartsAtFullColour) {
  Fly("", true);
  EXPECT_EQ(slot->GetFlight()->GetFlights()[0].keys.m_color.a, 1.0f);
  EXPECT_FALSE(ArrivedBy(0.99f));
  EXPECT_TRUE(ArrivedBy(1.02f));
}

TEST_F(InventoryObjectTest, ACentreFlightShowsPulsesAndStopsCountingAsFlyingAfterTheShow) {
  Fly("center", false);
  // 0.2 fade-in, 0.5 to the middle, 0.8 of pulses, 1.0 to the slot.
  ArrivedBy(0.68f);
  // The show ends at 0.2 + 0.5 = 0.7 seconds. After that IsFlying is false although the item
  // reaches its slot only at 2.5, so the two states must not be confused.
  EXPECT_TRUE(slot->IsFlying());
  ArrivedBy(0.72f);
  EXPECT_FALSE(slot->IsFlying());
  const cMatrix4& middle = slot->GetFlight()->GetFlights()[0].keys.m_matrix;
  // In the middle the item is drawn at four times its size, at height 0.
  EXPECT_NEAR(middle.m[0][0], 4.0f, 0.05f);
  EXPECT_NEAR(middle.m[3][1], 0.0f, 1.0f);
  EXPECT_FALSE(ArrivedBy(2.49f));
  EXPECT_TRUE(ArrivedBy(2.52f));
}

TEST_F(InventoryObjectTest, TwoFlightsShowTheItemWithTheFirstArrival) {
  Fly("", true);
  cItemRecord later;
  later.count = 1;
  later.fly = true;
  // Twice the distance, so this flight needs at least two seconds and is still under way when the
  // first lands.
  later.startMatrix.SetTranslation(0.0f, cItemFly::kDefaultTargetY + 1600.0f, 0.0f);
  slot->AddCount(later);
  EXPECT_EQ(slot->GetFlight()->GetFlights().size(), 2u);
  EXPECT_TRUE(ArrivedBy(1.02f));
  EXPECT_EQ(slot->GetFlight()->GetFlights().size(), 1u);
  // Both units count from the moment they are added, not from their arrival.
  EXPECT_EQ(slot->GetCount(), 2);
}

}  // namespace
