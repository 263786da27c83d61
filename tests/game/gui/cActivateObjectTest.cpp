// The tab control over the "tabs" fixture: clicks, selections and indices
// outside the tabs, in a started game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "gui/cActivateObject.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"

namespace {

using testsupport::cGameBench;

// Exercises a tab control with three tabs and three pages, by real clicks and by direct selection.
// SetUp loads the scene into an owner form, pairs each tab object with a page, shows the owner and
// selects tab 0 without animation, so every test starts with page 0 working and the others idle. A
// click on another tab plays the "paper" sound and reports the new index through the delegate,
// which fills the shared list of changes; a selection made by code leaves that list alone.
class ActivateObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    owner = new cGameForm("owner", bench.Scene()->GetDefaultCamera());
    ASSERT_TRUE(formtest::LoadFormScene(*owner, "tabs"));
    tabs = new cActivateObject("tabs", owner);
    tabs->SetClickSound("paper");
    tabs->SetOnChanged(MakeDelegate(this, &ActivateObjectTest::OnChanged));
    for (int i = 0; i < 3; ++i) {
      pages[i] = new cGameForm("page" + std::to_string(i), owner);
      tabs->AddTab(owner->FindChild("t" + std::to_string(i)), pages[i]);
    }
    tabs->AddTab(nullptr, pages[0]);  // a tab missing from the scene
    owner->Show();
    tabs->Select(0, false);
    bench.Run(0.5);
  }
  void OnChanged(int index) { changes.push_back(index); }
  void ClickTab(int index) {
    bench.Click(bench.ScreenPointOf("t" + std::to_string(index)));
    bench.Step();
  }
  size_t PaperSounds() const {
    size_t count = 0;
    for (const auto& sound : bench.Sounds()) count += sound.start && sound.name == "paper";
    return count;
  }
  // One state per page in tab order, so a single comparison also shows that no other page moved.
  std::vector<int> States() const { return {pages[0]->GetState(), pages[1]->GetState(), pages[2]->GetState()}; }

  cGameBench bench{formtest::FormBenchOptions("")};
  cGameForm* owner = nullptr;
  cActivateObject* tabs = nullptr;
  cGameForm* pages[3] = {};
  std::vector<int> changes;
};

TEST_F(ActivateObjectTest, ClickOnAnotherTabSwapsThePagesOnce) {
  // SetUp made four AddTab calls, but the one with a null tab is not counted.
  EXPECT_EQ(tabs->GetTabCount(), 3u);
  EXPECT_EQ(States(), (std::vector<int>{gfsWorking, gfsIdle, gfsIdle}));
  ClickTab(1);
  EXPECT_EQ(PaperSounds(), 1u);
  EXPECT_EQ(changes, (std::vector<int>{1}));
  EXPECT_EQ(tabs->GetCurrent(), 1);
  // Checked one frame after the click, while both clips are still running: the old tab closes and
  // the new one opens at the same time, not one after the other.
  EXPECT_TRUE(owner->FindChild("t0")->GetAnimation().IsPlaying("deactivate"));
  EXPECT_TRUE(owner->FindChild("t1")->GetAnimation().IsPlaying("activate"));
  bench.Run(0.5);
  EXPECT_FALSE(pages[0]->IsShowing());
  EXPECT_EQ(pages[1]->GetState(), gfsWorking);
  EXPECT_FALSE(pages[2]->IsShowing());
}

TEST_F(ActivateObjectTest, CurrentOrDisabledTabsIgnoreClicks) {
  // Tab 0 is current and tab 2 gets disabled, so each click fails for its own reason. Neither may
  // play the sound, report a change or move a page.
  ClickTab(0);
  owner->FindChild("t2")->SetEnabled(false);
  ClickTab(2);
  EXPECT_EQ(PaperSounds(), 0u);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(tabs->GetCurrent(), 0);
  EXPECT_EQ(States(), (std::vector<int>{gfsWorking, gfsIdle, gfsIdle}));
}

TEST_F(ActivateObjectTest, SelectingTheCurrentTabDeactivatesThenReactivatesIt) {
  std::vector<int> entered;
  // Each handler notes its own state on entry. The loop variable is captured by value, since a
  // reference to it would dangle by the time Select runs.
  for (int state : {gfsAppear, gfsDisappear})
    pages[0]->SetStateHandler(state, SharedPtr<cObjectHandler>(MakeObjectHandler(
                                         [&entered, state](cGameObject*) { entered.push_back(state); })));
  tabs->Select(0, true);
  // No frame has run since Select, so the page enters both states inside that one call, the
  // disappearing first.
  EXPECT_EQ(entered, (std::vector<int>{gfsDisappear, gfsAppear}));
  EXPECT_EQ(tabs->GetCurrent(), 0);
  EXPECT_TRUE(changes.empty());  // only the player's clicks report
}

TEST_F(ActivateObjectTest, IndicesOutsideTheTabsChangeNothing) {
  // 3 equals the number of tabs and is the first index past the end, 7 lies well beyond it, and -2
  // is below zero.
  for (int index : {7, 3, -2}) {
    tabs->Select(index, false);
    tabs->SetTabState(index, true, false);
    EXPECT_EQ(tabs->GetCurrent(), 0) << index;
    EXPECT_EQ(States(), (std::vector<int>{gfsWorking, gfsIdle, gfsIdle})) << index;
  }
}

TEST_F(ActivateObjectTest, SelectionWithoutAnimationPutsPagesAndClipsAtTheirEnds) {
  tabs->Select(2, false);
  EXPECT_EQ(States(), (std::vector<int>{gfsIdle, gfsIdle, gfsWorking}));
  cGameObject* t0 = owner->FindChild("t0");
  cGameObject* t2 = owner->FindChild("t2");
  // A progress of 1 is the end of a clip. It is reached without a single frame, as are the page
  // states above.
  EXPECT_FLOAT_EQ(GetAnimationProgress(t0, "deactivate"), 1.0f);
  EXPECT_FLOAT_EQ(GetAnimationProgress(t2, "activate"), 1.0f);
}

TEST_F(ActivateObjectTest, TheCurrentTabSurvivesItsOwnerHiddenAndShown) {
  ClickTab(1);
  owner->Hide();
  bench.Run(0.5);
  owner->Show();
  bench.Run(0.5);
  EXPECT_EQ(tabs->GetCurrent(), 1);
  // Tab 1 is still current after the owner's return, so this click must be ignored and the sound
  // count stays at 1. The click on tab 2 then shows that the control still reacts.
  ClickTab(1);
  EXPECT_EQ(PaperSounds(), 1u);
  EXPECT_EQ(changes, (std::vector<int>{1}));
  ClickTab(2);
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

}  // namespace
