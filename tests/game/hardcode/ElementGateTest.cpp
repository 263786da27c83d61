// The gate on tests/fixtures/hardcode/data "gate_loc" (under an object
// "ce_location_1_4"): slot k (fire, ground, iron, water, tree) at
// x -450 + 200 k .. +100, y 0..50, the elements standing on them; the lock
// at x -100..0, y -200..-150; the gate area x -600..600, y -300..100.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcCeL1_4Gate.h"

namespace {

using puzzletest::ScenePixel;

// Centre of slot k: k = 0 gives x -400, within -450..-350, and k = 4 gives x 400; y 25 is halfway
// up 0..50.
testsupport::sScreenPoint GateSlotPoint(int k) { return ScenePixel(-400 + 200 * k, 25); }
const testsupport::sScreenPoint kGateLock = ScenePixel(-50, -175);
// Inside the gate area but below the slots and the lock, so the click reaches the gate alone.
const testsupport::sScreenPoint kGateOnly = ScenePixel(300, -280);

class ElementGateTest : public puzzletest::PuzzleBenchTest {
 protected:
  // The saved text gives, element by element, the slot it stands in, or -1 when it is not placed:
  // "1,0,2,-1,-1," is fire in slot 1, ground in slot 0 and iron in slot 2. The "h" before the tab
  // means a hidden skip button. An empty text sets no variable, so the gate starts from its data
  // or from what the profile already holds. The result is null when "gate" has another type, so
  // tests assert on it first.
  HcCeL1_4Gate* EnterGate(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"gate_loc.__hc_ce_l1_4_gate_state", "h\t" + saved});
    gate = dynamic_cast<HcCeL1_4Gate*>(Enter("gate_loc", "gate", variables));
    if (gate) bench->Run(0.1);
    return gate;
  }
  // A press, then the 0.5 s fades end.
  void TapGate(testsupport::sScreenPoint at) {
    bench->Click(at);
    bench->Run(0.6);
  }
  // Listed in slot order, so entry k is the element whose home is slot k.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const char* name : {"fire", "ground", "iron", "water", "tree"}) shown.push_back(Object(name)->IsVisible());
    return shown;
  }

  HcCeL1_4Gate* gate = nullptr;
};

// Iron starts in slot 0, so water tapped there has to go elsewhere and takes slot 1, the first
// free one. The key is no element: the put sounds, but neither the slots nor the inventory change.
TEST_F(ElementGateTest, ItemsGoIntoFreeSlotsAndOtherItemsOnlySoundPut) {
  ASSERT_NE(EnterGate(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_FLOAT_EQ(Object("iron")->GetTransform().m_local.m[3][0], -450.0f) << "iron in the fire slot";
  EXPECT_EQ(SavedText(), "-1,-1,0,-1,-1,");
  EXPECT_EQ(gate->GetSkipStage(), cHardcodeLogic::kSkipHidden);

  panel->selected = "ce_water";
  TapGate(GateSlotPoint(0));
  // Read from the profile before SavedText() is asked, to show that the put itself wrote it; the
  // cut drops the skip button's mark and the tab.
  const std::string saved = Variable("__hc_ce_l1_4_gate_state");
  EXPECT_EQ(saved.substr(saved.find('\t') + 1), "-1,-1,0,1,-1,") << "saved at once, water in the ground slot";
  EXPECT_EQ(SoundStarts("gate_put"), 1u);
  EXPECT_EQ(panel->inventory.removed, (std::vector<std::string>{"ce_water#1"}));

  panel->selected = "ce_key";
  TapGate(GateSlotPoint(4));
  EXPECT_EQ(SoundStarts("gate_put"), 2u);
  EXPECT_EQ(SavedText(), "-1,-1,0,1,-1,");
  EXPECT_EQ(panel->inventory.removed.size(), 1u);

  // An element placed already moves and frees its old slot.
  panel->selected = "ce_iron";
  // Slot 0 still counts as taken, by iron itself, and slot 1 holds water, so the first free slot
  // is 2.
  TapGate(kGateLock);
  EXPECT_EQ(SavedText(), "-1,-1,2,1,-1,") << "iron into the first free slot";
  panel->selected = "ce_fire";
  TapGate(GateSlotPoint(0));
  EXPECT_EQ(SavedText(), "0,-1,2,1,-1,") << "the fire slot was freed";
}

TEST_F(ElementGateTest, ASelectedElementMovesToAFreeSlotOrSwaps) {
  ASSERT_NE(EnterGate(), nullptr);
  TapGate(GateSlotPoint(0));
  // The element's number, not the slot's: iron is element 2 although it stands in slot 0.
  EXPECT_EQ(gate->GetSelected(), 2);
  EXPECT_TRUE(Object("iron_light")->IsVisible());
  EXPECT_EQ(SoundStarts("gate_select"), 1u);
  // A bare click, because TapGate() would run past the fade and miss kPlacing: 0.2 s falls inside
  // the 0.3 s, 0.4 s beyond it.
  bench->Click(GateSlotPoint(2));
  bench->Run(0.2);
  EXPECT_EQ(gate->GetGateState(), HcCeL1_4Gate::kPlacing) << "the 0.3 s fade runs";
  bench->Run(0.2);
  EXPECT_EQ(gate->GetGateState(), HcCeL1_4Gate::kIdle);
  EXPECT_EQ(SavedText(), "-1,-1,2,-1,-1,");
  EXPECT_TRUE(gate->GetSlots()[0].free);
  EXPECT_FALSE(gate->GetSlots()[2].free);
  EXPECT_EQ(SoundStarts("gate_swap"), 1u);
  EXPECT_FALSE(Object("iron_light")->IsVisible());

  // The first tap selects iron again and the second hits its own slot: that sounds like a swap and
  // drops the selection, but iron stays in slot 2.
  TapGate(GateSlotPoint(2));
  TapGate(GateSlotPoint(2));
  EXPECT_EQ(SoundStarts("gate_swap"), 2u);
  EXPECT_EQ(gate->GetSelected(), -1);
  EXPECT_EQ(SavedText(), "-1,-1,2,-1,-1,");
}

TEST_F(ElementGateTest, TheLockAndTheGateMakeHerSpeak) {
  // Fire and ground stand in each other's slots, so placing water and tree fills the gate without
  // solving it, and the lock can be tried in both stages.
  ASSERT_NE(EnterGate("1,0,2,-1,-1,"), nullptr);
  TapGate(kGateLock);
  ASSERT_EQ(dialogs->added.size(), 1u);
  EXPECT_EQ(dialogs->added[0], "gate_loc/heroine/need_elements");
  TapGate(kGateOnly);
  ASSERT_EQ(dialogs->added.size(), 2u);
  EXPECT_EQ(dialogs->added[1], "gate_loc/heroine/cemetary_gate");

  panel->selected = "ce_water";
  TapGate(kGateLock);
  EXPECT_EQ(gate->GetSkipStage(), cHardcodeLogic::kSkipHidden) << "not every element is placed";
  panel->selected = "ce_tree";
  TapGate(kGateLock);
  EXPECT_NE(gate->GetSkipStage(), cHardcodeLogic::kSkipHidden) << "every element placed: it charges";
  panel->selected.clear();
  TapGate(kGateLock);
  ASSERT_EQ(dialogs->added.size(), 3u);
  EXPECT_EQ(dialogs->added[2], "gate_loc/heroine/minigame_desc");
  dialogs->heroine = true;
  TapGate(kGateLock);
  EXPECT_EQ(dialogs->added.size(), 3u);
  EXPECT_EQ(dialogs->readyToNext, 1);
}

TEST_F(ElementGateTest, TheLastSwapHomeCompletesTheGateOnce) {
  // The location the close-up belongs to was visited first.
  GetCurrentGameProfile()->GetVariable("gate_loc.__hc_ce_l1_4_gate_state") = "h\t1,0,2,3,-1,";
  ASSERT_NE(room = bench->EnterLocation("ce_location_1_4"), nullptr);
  bench->Step();
  ASSERT_NE(GoTo("gate_loc"), nullptr);
  gate = dynamic_cast<HcCeL1_4Gate*>(Find("gate"));
  ASSERT_NE(gate, nullptr);
  bench->Run(0.1);
  EXPECT_EQ(gate->GetGateState(), HcCeL1_4Gate::kIdle);
  // The hint does not wait for the missing tree. It starts at the first element away from home,
  // fire at -450 + 200 = -250, and leads to that element's own slot at -450.
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -250.0f) << "fire, in the ground slot";
  ASSERT_EQ(panel->hint.effects.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.x, -450.0f) << "the fire slot";
  EXPECT_FLOAT_EQ(panel->hint.effects[0].delay, 0.5f);

  // Left unsolved: the location above shows the placed elements.
  ASSERT_NE(GoTo("ce_location_1_4"), nullptr);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false}));
  ASSERT_NE(GoTo("gate_loc"), nullptr);
  gate = dynamic_cast<HcCeL1_4Gate*>(Find("gate"));
  ASSERT_NE(gate, nullptr);
  bench->Run(0.1);
  panel->selected = "ce_tree";
  TapGate(GateSlotPoint(4));
  panel->selected.clear();
  EXPECT_EQ(SavedText(), "1,0,2,3,4,");

  // One swap of fire and ground turns 1,0,2,3,4 into 0,1,2,3,4. The second press is a bare click
  // so that the time before the fades end can be checked.
  TapGate(GateSlotPoint(1));
  bench->Click(GateSlotPoint(0));
  bench->Run(0.2);
  EXPECT_FALSE(HasEvent("gate_complete")) << "not before the fades end";
  bench->Run(0.3);
  EXPECT_TRUE(HasEvent("gate_complete"));
  EXPECT_EQ(SoundStarts("gate_finish"), 1u);
  EXPECT_EQ(gate->GetGateState(), HcCeL1_4Gate::kSolved);
  EXPECT_EQ(gate->GetSkipStage(), cHardcodeLogic::kSkipUsed);
  EXPECT_EQ(SavedText(), "0,1,2,3,4,");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  bench->Run(0.5);
  EXPECT_EQ(SoundStarts("gate_finish"), 1u) << "once";

  ASSERT_NE(GoTo("ce_location_1_4"), nullptr);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false})) << "solved: the gate is open";

  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  // No text is passed, so the solved state has to come from the profile saved above.
  ASSERT_NE(EnterGate(), nullptr);
  EXPECT_EQ(gate->GetGateState(), HcCeL1_4Gate::kSolved) << "completes again at its start";
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

// "e": the skip button saved charged.
TEST_F(ElementGateTest, TheChargedSkipButtonPutsEveryElementHome) {
  // The tree has no slot in this text, yet the skip brings it in as well: its -1 becomes 4 with no
  // item selected.
  GetCurrentGameProfile()->GetVariable("gate_loc.__hc_ce_l1_4_gate_state") = "e\t1,0,2,3,-1,";
  ASSERT_NE(gate = dynamic_cast<HcCeL1_4Gate*>(Enter("gate_loc", "gate")), nullptr);
  bench->Run(0.1);
  ASSERT_EQ(gate->GetSkipStage(), cHardcodeLogic::kSkipCharged);
  Tap(bench->ScreenPointOf("skip_button"));
  bench->Run(0.6);
  EXPECT_TRUE(HasEvent("gate_complete"));
  EXPECT_EQ(SavedText(), "0,1,2,3,4,");
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(ElementGateTest, DamagedSlotsLeaveTheirElementsOut) {
  // 7 and 9 lie outside slots 0..4, so fire and water fall back to -1, while iron's valid 0 in the
  // same text is kept.
  ASSERT_NE(EnterGate("7,-1,0,9,-1,"), nullptr);
  EXPECT_EQ(SavedText(), "-1,-1,0,-1,-1,");
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_FALSE(HasEvent("gate_complete"));
}

}  // namespace
