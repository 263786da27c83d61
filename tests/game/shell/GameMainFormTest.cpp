// The game screen: who sees it when (the loader thread from its constructor,
// other threads after the hand-over), the input and interaction blocks one
// condition at a time, the panel (cheat key, no-op requests), pausing, the
// dialog guard, the cursor and the bubble.

#include "shell/GameMainForm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "ScreenTestSupport.h"
#include "devtools/CheatMode.h"
#include "foundation/cEvent.h"
#include "gui/PhraseBubbleForm.h"
#include "location/cScreenFade.h"
#include "shell/cSimpleFormList.h"

namespace {

class GameMainFormTest : public screentest::ScreenTest {};

TEST_F(GameMainFormTest, TheLoaderSeesTheScreenFromItsConstructionOthersOnlyAfterTheHandOver) {
  // With false the screen is built on the loader thread, so the main thread can look for it while
  // its constructor is still running.
  cFormLoaderThread::SetBuildOnCallingThread(false);
  std::atomic<GameMainForm*> seenByLoader{nullptr};
  // Starts at a dummy address that is not dereferenced, so the null expected below can only come
  // from the value stored during the build.
  std::atomic<GameMainForm*> seenByMainWhileBuilding{reinterpret_cast<GameMainForm*>(1)};
  // The two events form a handshake: "building" tells the main thread that the constructor has
  // reached its first location, and "checked" holds the constructor there until the main thread
  // has looked.
  cEvent building{false, false}, checked{false, false};
  // The first location is built inside the screen's constructor.
  GameMainForm::SetLocationCreator([&](const std::string& name) -> cGameForm* {
    seenByLoader = GetGameMainForm();
    building.Set();
    // The result is ignored, so if the wait runs out the build simply goes on.
    checked.Wait(5000);
    return new testsupport::FakeLocationForm(name);
  });
  EXPECT_EQ(GetGameMainForm(), nullptr) << "in the menu";
  forms->StartGame("A");
  bool started = false;
  // The loader thread may be slow to start on a busy machine: give it time.
  for (int i = 0; i < 500 && !started; ++i) {
    // The start is carried out by the main loop, so each round steps the bench before it waits a
    // little for the loader's signal.
    bench.Step();
    started = building.Wait(10) == cEvent::kSignalled;
  }
  ASSERT_TRUE(started);
  // Read between the two events, while the loader still waits inside the location creator and the
  // screen is therefore unfinished.
  seenByMainWhileBuilding = GetGameMainForm();
  checked.Set();
  EXPECT_NE(seenByLoader.load(), nullptr);
  EXPECT_EQ(seenByMainWhileBuilding.load(), nullptr);
  GameMainForm* game = nullptr;
  for (int i = 0; i < 500 && !game; ++i) {
    bench.Step();
    game = GetGameMainForm();
    // The pause leaves time for the loader thread to finish; 500 rounds of 2 ms allow it at least
    // a second.
    if (!game) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The pointer published to other threads has to be the object the loader saw from inside the
  // constructor.
  ASSERT_EQ(game, seenByLoader.load());
  EXPECT_EQ(GetGameScreen(), game);

  forms->ShowMainMenu();
  for (int i = 0; i < 30 && GetGameMainForm(); ++i) bench.Step();
  EXPECT_EQ(GetGameMainForm(), nullptr) << "after the destructor";
  EXPECT_EQ(GetGameScreen(), nullptr);
}

TEST_F(GameMainFormTest, EachInputConditionAloneBlocksInputAndNoneLetsItThrough) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  // Made without a parent and deleted at the end of the test; the tutorial condition only lends it
  // to the helper and sets the pointer back to null.
  cGameObject* target = new cGameObject("target", nullptr);
  const struct {
    const char* name;
    // True raises the condition and false takes it back. Each entry has to undo itself completely,
    // because the loop expects free input before it goes on to the next one.
    std::function<void(bool)> set;
  } conditions[] = {
      {"a waiting phrase of another speaker", [&](bool on) { dialogs->pending = dialogs->waiting = on; }},
      {"the in-game menu", [&](bool on) { panel->menuOpen = on; }},
      {"a minigame", [&](bool on) { objects->minigame = on; }},
      {"the diary", [&](bool on) { diary->SelectState(on ? gfsWorking : gfsIdle); }},
      {"a hidden cursor", [&](bool on) { panel->cursor.shown = !on; }},
      {"the misclick penalty", [&](bool on) { panel->cursor.misclick = on ? 1.0f : 0.0f; }},
      {"a simple form", [&](bool on) { game->GetSimpleFormList()->GetMovieForm(true)->SelectState(on ? gfsWorking : gfsIdle); }},
      {"a tutorial target away from the mouse", [&](bool on) { help->active = on, help->target = on ? target : nullptr; }},
      {"the guide over the game",
       [&](bool on) {
         on ? forms->ShowStrategyGuide(true) : forms->SwitchTo(0);
         bench.Step();  // the guide is handed over
       }},
      {"the mascot's artifact", [&](bool on) { panel->artifact = on; }},
  };
  // The baseline matters: if something else already blocked input here, the true checks in the
  // loop would prove nothing.
  EXPECT_FALSE(game->IsInputBlocked());
  for (const auto& condition : conditions) {
    SCOPED_TRACE(condition.name);
    condition.set(true);
    EXPECT_TRUE(game->IsInputBlocked());
    condition.set(false);
    EXPECT_FALSE(game->IsInputBlocked());
  }
  // The heroine's own waiting phrase does not block.
  dialogs->pending = dialogs->waiting = dialogs->heroine = true;
  // The flags are those of the first table entry plus the heroine's, so the speaker alone makes
  // the difference between blocked and free.
  EXPECT_FALSE(game->IsInputBlocked());
  // A requested switch blocks before its fade has started.
  game->GoToLocation("B", "");
  // The heroine's phrase is still waiting but was just shown not to block, so the block comes from
  // the switch. No step runs after the request, which is why the fade is still idle.
  EXPECT_TRUE(game->IsInputBlocked());
  EXPECT_TRUE(GetScreenFade()->IsIdle());
  delete target;
}

TEST_F(GameMainFormTest, EachInteractionConditionAloneBlocksInteraction) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  // A location that is not in its working state blocks interaction by itself, so it first gets
  // time to finish appearing.
  bench.Run(0.5);  // the location is working
  cLocationForm* location = game->GetCurrentLocation();
  ASSERT_EQ(location->GetState(), gfsWorking);
  EXPECT_FALSE(game->IsInteractionBlocked());
  const std::function<void(bool)> conditions[] = {
      [&](bool on) { panel->optionsShown = on; },
      [&](bool on) { location->SelectState(on ? gfsAppear : gfsWorking); },
      [&](bool on) { help->active = on; },
      [&](bool on) { diary->SelectState(on ? gfsAppear : gfsIdle); },
  };
  for (size_t i = 0; i < std::size(conditions); ++i) {
    // These entries have no names, so the index identifies a failure: 0 is the options, 1 the
    // location's state, 2 the help, 3 the diary.
    SCOPED_TRACE(i);
    conditions[i](true);
    EXPECT_TRUE(game->IsInteractionBlocked());
    conditions[i](false);
    EXPECT_FALSE(game->IsInteractionBlocked());
  }
}

TEST_F(GameMainFormTest, TheCheatKeyTogglesThePanelAndAnAgreeingRequestDoesNothing) {
  // Set before the game is entered, so that bringing the panel back later has a carried object to
  // hand to the location.
  profile->GetCursorState().objectPaths = {"A.key"};
  profile->SetSysPanel(true);
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  testsupport::FakeLocationForm* location = Location(game);
  ASSERT_TRUE(game->IsPanelVisible());
  EXPECT_TRUE(profile->GetSysPanel());
  // Entering the game may already have detached or attached objects, so the later checks compare
  // with these readings and not with fixed numbers.
  const int detachesBefore = panel->cursor.detachAll;
  const size_t cursorBefore = location->cursorObjects.size();

  game->SetPanelVisible(true, false);  // agrees with the flag: nothing
  EXPECT_EQ(panel->cursor.detachAll, detachesBefore);
  EXPECT_EQ(location->cursorObjects.size(), cursorBefore);

  bench.Tap(GameMainForm::kKeyP);  // not in cheat mode
  EXPECT_TRUE(game->IsPanelVisible());
  SetCheatMode(true);
  bench.Tap(GameMainForm::kKeyP);
  EXPECT_FALSE(game->IsPanelVisible());
  EXPECT_FALSE(profile->GetSysPanel());
  EXPECT_FALSE(panel->IsEnabled());
  bench.Tap(GameMainForm::kKeyP);
  EXPECT_TRUE(game->IsPanelVisible());
  EXPECT_TRUE(profile->GetSysPanel());
  EXPECT_TRUE(panel->IsEnabled());
  // Hiding and showing the panel again makes one detach in total, not one for each tap.
  EXPECT_EQ(panel->cursor.detachAll, detachesBefore + 1);
  EXPECT_EQ(location->cursorObjects.back(), "A.key") << "the carried objects come back";
}

TEST_F(GameMainFormTest, PausingTwicePausesOnceAndWithoutALocationNever) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  bench.Step();
  game->SetPaused(true);
  // The repeated call must not add a second level of pausing, since the single SetPaused(false)
  // below has to be enough to resume.
  game->SetPaused(true);
  EXPECT_TRUE(game->IsPaused());
  // A paused screen does not advance its switch.
  game->GoToLocation("B", "");
  bench.Run(0.1);
  EXPECT_EQ(game->GetPhase(), GameMainForm::kPhaseIdle);
  game->SetPaused(false);
  bench.Step();
  // The request made during the pause is kept, and the first step after it starts the fade.
  EXPECT_EQ(game->GetPhase(), GameMainForm::kPhaseFading);
}

TEST_F(GameMainFormTest, DialogsCursorAndBubbleGoToTheirMembers) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  game->SetCursorText(u"door");
  EXPECT_EQ(panel->cursor.tooltip, u"door");
  game->SetCursorName("finger");
  EXPECT_EQ(panel->cursor.cursorName, "finger");

  dialogs->pending = true;  // another speaker's phrases wait
  game->ShowDialog("d1", "p1");
  // With another speaker's phrases waiting the request is dropped whole: no dialog is shown and
  // the tooltip "door" stays.
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(panel->cursor.tooltip, u"door");
  // Now the waiting phrase is a one-liner of the heroine, which may be cut short: it is finished
  // once, the new dialog shows and the tooltip is cleared.
  dialogs->oneLiner = dialogs->heroine = true;
  game->ShowDialog("d1", "p2");
  EXPECT_EQ(dialogs->finished, 1);
  EXPECT_EQ(dialogs->shown, std::vector<std::string>{"d1/p2"});
  EXPECT_EQ(panel->cursor.tooltip, u"");
  dialogs->current = "p2";  // the dialog of that name runs already
  game->ShowDialog("d1", "p2");
  // Asking for the running dialog neither finishes nor restarts it, so both counts stay at 1.
  EXPECT_EQ(dialogs->finished, 1);
  EXPECT_EQ(dialogs->shown.size(), 1u);

  bench.Step();
  game->ShowPhraseBubble("anna", "demo_room_enter");
  EXPECT_TRUE(game->GetPhraseBubble()->IsOpen());
}

}  // namespace
