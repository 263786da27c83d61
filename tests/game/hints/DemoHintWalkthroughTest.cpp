// The demo chapter played on the bench from data/demo, as the game mounts it
// ("--from-source"), by clicks: at every stage of the walkthrough the hint
// search of the innermost form (the one the hint button asks) names the next
// step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gamepanel/cInventoryObject.h"
#include "gui/cDialogManager.h"
#include "gui/cDiary.h"
#include "gui/cHelpManager.h"
#include "hints/cGameHintManager.h"
#include "location/cLocationForm.h"
#include "scenario/cHintNode.h"
#include "shell/GameMainForm.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameProfile.h"
#include "shell/cSimpleFormList.h"
#include "support/DemoRoomIntro.h"
#include "support/cGameBench.h"

namespace {

// Plays one chapter from start to exit with real mouse clicks and compares the hint after each
// step with an expected line. A table of stages holds the clicks and the expected text, and the
// test runs them in order on one bench, so each stage starts from the state the one before it
// left. The helpers find objects by name, click their screen points and run game time until
// close-ups have opened or gone. Hint then asks the innermost open form, which is why a close-up
// must be fully gone before the room's hint is read.
class DemoHintWalkthroughTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::EnterDemoStudy(bench, room); }
  void TearDown() override { SetGameScreenCreators(sGameScreenCreators()); }

  // "<form>: <type> object=... item=... target=...", or "none".
  static std::string Hint() {
    cLocationForm* location = GetGameMainForm()->GetInnermostLocation();
    std::vector<cHintAction> answers;
    // A missing location and a search without an answer both read "none". Otherwise only the first
    // answer is described, with empty fields kept, as in "demo_room: hlAction object=chest
    // item=key target=".
    if (!location || !location->GetHintManager().FindNextAction(answers, false)) return "none";
    const cHintAction& answer = answers.at(0);
    return location->GetName() + ": " + GetHintTypeName(answer.type) + " object=" + answer.object +
           " item=" + answer.item + " target=" + answer.target;
  }
  void ClickOn(cGameObject* object) {
    ASSERT_NE(object, nullptr);
    bench.Click(bench.ScreenPointOf(object));
  }
  void ClickIn(cLocationForm* form, const char* name) {
    ASSERT_NE(form, nullptr);
    // A name that is not found arrives as null and fails in ClickOn.
    ClickOn(form->FindChildRecursive(name));
  }
  // Opens the room's close-up behind the object; null when none came up.
  cLocationForm* OpenFromRoom(const char* object) {
    ClickIn(room, object);
    bench.Run(2.0);
    return room->GetOpenCloseUp();
  }
  void RunUntilCloseUpGone() {
    // Waits in half-second steps for at most 10 s and stops as soon as the close-up is gone.
    for (int wait = 0; wait < 20 && room->GetOpenCloseUp(); ++wait) bench.Run(0.5);
    EXPECT_EQ(room->GetOpenCloseUp(), nullptr);
  }

  testsupport::cGameBench bench{testsupport::DemoStudyOptions()};
  cLocationForm* room = nullptr;
  // Keeps its value after the close-up closes: a later stage checks that reopening the desk gives
  // this same form.
  cLocationForm* closeUp = nullptr;
};

struct sWalkStage {
  const char* what;
  std::function<void()> play;  // from the stage before to this one
  const char* hint;
};

TEST_F(DemoHintWalkthroughTest, EveryStageOfTheChapterHintsItsNextStep) {
  ASSERT_FALSE(HasFatalFailure());
  // The order is part of the test, and a stage cannot be moved or left out without breaking those
  // after it.
  const sWalkStage stages[] = {
      {"the lock tried before the note leads nowhere yet: the desk's lens",
       [&] {
         closeUp = OpenFromRoom("door");
         ASSERT_NE(closeUp, nullptr);
         EXPECT_EQ(closeUp->GetName(), "demo_lock");
         ClickIn(closeUp, "close");
         RunUntilCloseUpGone();
       },
       "demo_room: hlOpenSubLocAny object=desk item= target=demo_ispy_desk"},
      {"inside the desk: its hidden-object list",
       [&] {
         closeUp = OpenFromRoom("desk");
         ASSERT_NE(closeUp, nullptr);
       },
       "demo_ispy_desk: hlIspy object= item= target="},
      {"the finished list closes the desk before the key shows: back to the desk",
       [&] {
         for (const char* name : {"pen", "cup", "book", "coin", "glasses"}) {
           ClickIn(closeUp, name);
           bench.Run(0.5);
         }
         // Nothing clicks "close" here: the fifth object found finishes the list, and the desk
         // closes by itself.
         RunUntilCloseUpGone();
       },
       "demo_room: hlOpenSubLocAny object=desk item= target=demo_ispy_desk"},
      {"the key in the drawer", [&] { ASSERT_EQ(OpenFromRoom("desk"), closeUp); },
       "demo_ispy_desk: hlAction object=key item= target="},
      {"the key's target, the chest",
       [&] {
         ClickIn(closeUp, "key");
         RunUntilCloseUpGone();
       },
       "demo_room: hlAction object=chest item=key target="},
      {"the note the chest showed",
       [&] {
         auto* panel = static_cast<cGamePanel*>(GetGameMainForm()->GetPanel());
         ASSERT_NE(panel, nullptr);
         // The key is picked up from the inventory first, so that the following click on the chest
         // applies it.
         ClickOn(panel->GetActiveInventory()->FindItem("key"));
         bench.Run(0.5);
         ClickIn(room, "chest");
         bench.Run(3.0);
       },
       "demo_room: hlAction object=note item= target="},
      {"while the keeper's story runs: wait",
       [&] {
         ClickIn(room, "note");
         // One second is short enough for the story to be still running, which the expected hlWait
         // depends on.
         bench.Run(1.0);
       },
       "demo_room: hlWait object= item= target="},
      {"the story over and the note read close: the door's lock",
       [&] {
         // The phrases, the movie, then the note's sheet after it: the last
         // clicks put the sheet away.
         cSimpleFormList* forms = GetGameMainSimpleForms();
         ASSERT_NE(forms, nullptr);
         bool sheetShown = false;
         for (int phrase = 0; phrase < 10; ++phrase) {
           // Looked at before each click and remembered, because a click may put the sheet away.
           // The two checks after the loop then prove that it was shown and that it has gone.
           sheetShown = sheetShown || forms->IsFormActive("note");
           bench.Click(512, 384);
           bench.Run(1.0);
         }
         EXPECT_TRUE(sheetShown);
         EXPECT_FALSE(forms->IsFormActive("note"));
       },
       "demo_room: hlOpenSubLocAny object=door item= target=demo_lock"},
      {"inside the lock: its code", [&] { ASSERT_NE(closeUp = OpenFromRoom("door"), nullptr); },
       "demo_lock: hlAction object=lock_panel.lock item= target="},
      {"the lock open: the exit to the hall",
       [&] {
         // The buttons are pressed in the order of the code, 3, 1, 5, 2, with time to react
         // between presses.
         for (const char* button : {"button3", "button1", "button5", "button2"}) {
           ClickIn(closeUp, button);
           bench.Run(0.4);
         }
         RunUntilCloseUpGone();
       },
       "demo_room: hlSwitchLocation object=door item= target=demo_hall"},
  };
  for (const sWalkStage& stage : stages) {
    SCOPED_TRACE(stage.what);
    stage.play();
    // A failed ASSERT leaves only the helper or lambda it stands in, so the walk has to be stopped
    // here. A wrong hint does not stop it, since the clicks do not depend on the hints.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Hint(), stage.hint);
  }
  // Follows the last hint to show that it was true: the door, which opened the lock before, now
  // leads to the hall.
  ClickIn(room, "door");
  bench.Run(3.0);
  ASSERT_NE(GetGameMainForm()->GetCurrentLocation(), nullptr);
  EXPECT_EQ(GetGameMainForm()->GetCurrentLocation()->GetName(), "demo_hall");
}

}  // namespace
