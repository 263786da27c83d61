// Tutorial messages on the game screen: the window at its target, the input
// lock, the once-per-profile rules and the skip box (tests/fixtures/gui).
#include <gtest/gtest.h>

#include <string>

#include "game/gui/FormTestSupport.h"
#include "game/gui/HelpMenuTestSupport.h"
#include "gamepanel/cCursorManager.h"
#include "location/cGameLogic.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"

namespace {

using helpmenutest::HelpMenuTest;

// Exercises the help manager through ShowTutorial, Update, presses and resets, and reads the
// outcome from the arrows, the help form, the modal state and the profile's list of shown
// tutorials. A request takes a direction key, an id, a target, an optional lock object and a force
// flag. A press is ignored during a short guard time, so tests that close a tutorial by a press
// run the bench for at least 0.4 s first. The alpha read here is the object's own, which carries
// the lock's pulse.
float HelpAlphaOf(cGameObject* object) { return object->GetTransform().m_color.a; }

TEST_F(HelpMenuTest, ATutorialShowsItsArrowAtTheTargetAndLightsItsChildren) {
  cGameObject* near = Object("near");
  // Gives the cursor a text first, so the empty tooltip below shows that opening a tutorial clears
  // it.
  GetGameMainForm()->SetCursorText(u"Chest");
  help->ShowTutorial("rt", "3", near, Object("lock"), false);
  EXPECT_TRUE(FindGamePanel()->GetGameCursor()->GetTooltip().GetText().empty());
  EXPECT_TRUE(bench.LogHas("Tutorial message \"3\" on\"near\""));
  ASSERT_TRUE(help->IsActive());
  EXPECT_TRUE(help->GetArrow("rt")->IsVisible());
  for (const char* other : {"d", "lt", "dr"}) EXPECT_FALSE(help->GetArrow(other)->IsVisible()) << other;
  // The text id is built from the tutorial id: "3" becomes help_3 behind the help prefix, with a
  // single backslash once the literal is read.
  EXPECT_EQ(formtest::TextIdOf(help->GetArrow("rt")->FindChildByPath("help_window/text_help")), "help\\help_3");
  for (cGameObject* child : near->GetChildren()) EXPECT_EQ(GetStringProperty(child, "light"), "true");
  EXPECT_EQ(GetStringProperty(Object("far/f1"), "light"), "");
  bench.Step();
  const cVector3 nearAt = near->GetTransform().m_world.GetTranslation();
  ASSERT_NEAR(nearAt.z, -500.0f, 1.0f);
  const cVector3 at = help->GetHelpForm()->GetTransform().m_world.GetTranslation();
  EXPECT_FLOAT_EQ(at.x, nearAt.x);
  EXPECT_FLOAT_EQ(at.y, nearAt.y);
  // The window takes x and y from the target but not its depth: a target at about -500 gives
  // -1000, while the one at about -1200 below gives about -1300.
  EXPECT_FLOAT_EQ(at.z, -1000.0f);
  EXPECT_TRUE(help->IsTargetInLocation());
  EXPECT_EQ(SoundStarts("tutor"), 1);
  EXPECT_EQ(GetSceneManager()->GetModalTop(), help);

  // A target behind the front depth: the window goes 100 in front of it.
  help->ResetTutorial();
  help->ShowTutorial("d", "4", Object("far"), nullptr, false);
  bench.Step();
  const float farZ = Object("far")->GetTransform().m_world.GetTranslation().z;
  ASSERT_NEAR(farZ, -1200.0f, 1.0f);
  EXPECT_FLOAT_EQ(help->GetHelpForm()->GetTransform().m_world.GetTranslation().z, farZ - 100.0f);
  // The count runs from the start of the test, so 2 means the second request added one start and
  // the reset added none.
  EXPECT_EQ(SoundStarts("tutor"), 2);
}

TEST_F(HelpMenuTest, ATutorialWithoutTargetLogsNullAndShowsNoArrow) {
  help->ShowTutorial("rt", "5", nullptr, nullptr, false);
  EXPECT_TRUE(bench.LogHas("Tutorial message \"5\" on\"<NULL>\""));
  // A missing target doesn't cancel the request: the tutorial is active and only what depends on
  // the target stays off.
  EXPECT_TRUE(help->IsActive());
  EXPECT_FALSE(help->GetArrow("rt")->IsVisible());
  EXPECT_FALSE(help->IsTargetInLocation());
}

TEST_F(HelpMenuTest, OnlyAPressOnTheLockAfterTheGuardClosesAndTheClickGoesOn) {
  cGameObject* lock = Object("lock");
  help->ShowTutorial("rt", "3", Object("near"), lock, false);
  ClickOn(lock);  // within 0.3 s: ignored
  EXPECT_TRUE(help->IsActive());
  // Lets the guard run out, so that the next press is refused because of the lock and not because
  // of the guard.
  bench.Run(0.4);

  ClickOn(Object("other"));
  EXPECT_TRUE(bench.LogHas("Tutorial \"3\" is active now, input locked on object \"lock\""));
  EXPECT_TRUE(help->IsActive());
  EXPECT_EQ(room->GetLogic().GetLastClicked(), nullptr);
  EXPECT_LT(HelpAlphaOf(lock), 1.0f);  // it pulses meanwhile

  bench.MoveMouse(LabelPoint(lock));
  bench.Step();
  // No release is sent before the checks, so the closing and the click in the location both come
  // from the press alone.
  bench.Press();
  bench.Step();
  EXPECT_FALSE(help->IsActive());
  EXPECT_TRUE(IsAnimationPlaying(help->GetHelpForm(), "disappear2"));
  // The alpha was below 1 while the tutorial ran; closing it undoes the pulse.
  EXPECT_FLOAT_EQ(HelpAlphaOf(lock), 1.0f);
  EXPECT_EQ(help->GetTutorialTarget(), nullptr);
  EXPECT_EQ(room->GetLogic().GetLastClicked(), lock);  // the same pass reached the location
  EXPECT_NE(GetSceneManager()->GetModalTop(), help);
  EXPECT_TRUE(profile->GetShownTutorials()["3"]);
}

TEST_F(HelpMenuTest, TheCursorOverTheWindowIsTheArrowAndHeld) {
  help->ShowTutorial("rt", "3", Object("near"), Object("lock"), false);
  bench.Step();
  const cVector3 at = help->GetArrow("rt")->FindChild("help_window")->GetTransform().m_world.GetTranslation();
  // The offset moves the pointer from the window's origin onto its surface.
  bench.MoveMouse(bench.ScreenPointOfWorld(cVector3(at.x + 50.0f, at.y + 25.0f, at.z)));
  bench.Step();
  cCursorManager* cursor = FindGamePanel()->GetGameCursor();
  // Called directly so that the cursor lock can be checked before another frame. That lock must
  // then hold against the "hand" request, which leaves the cursor unchanged after a step.
  help->OnInput();
  EXPECT_TRUE(cursor->IsLocked());
  cursor->RequestCursorName("hand");
  bench.Step();
  EXPECT_EQ(cCursorSystem::Existing()->GetCurrentName(), "cursor");
}

// The rules that decide whether a request shows.
TEST_F(HelpMenuTest, ShowRules) {
  // Each request ends with a reset, so no active tutorial is left to disturb the next one and the
  // profile's settings decide the result.
  auto request = [&](const std::string& id, bool force) {
    help->ShowTutorial("d", id, Object("near"), nullptr, force);
    const bool shown = help->IsActive();
    help->ResetTutorial();
    return shown;
  };
  profile->SetExpertMode(true);
  EXPECT_FALSE(request("1", false));
  EXPECT_FALSE(request("1", true)) << "expert mode even when forced";
  profile->SetExpertMode(false);
  profile->SetTutorialsEnabled(false);
  EXPECT_FALSE(request("1", false));
  EXPECT_TRUE(request("1", true)) << "switched off, forced";
  profile->SetTutorialsEnabled(true);
  EXPECT_TRUE(request("1", false));
  EXPECT_TRUE(request("1", false)) << "a reset is no close by the player";
  EXPECT_TRUE(request("", false));
  EXPECT_TRUE(request("", false)) << "an empty id every time";
  // Uses count because indexing with the empty id would add the very entry whose absence is
  // checked.
  EXPECT_EQ(profile->GetShownTutorials().count(""), 0u);
}

TEST_F(HelpMenuTest, ATutorialClosedByAPressStaysClosedAfterTheProfileIsReloaded) {
  help->ShowTutorial("d", "7", Object("near"), nullptr, false);
  bench.Run(0.4);
  ClickOn(Object("other"));
  ASSERT_FALSE(help->IsActive());
  help->ShowTutorial("d", "7", Object("near"), nullptr, false);
  EXPECT_FALSE(help->IsActive());

  ASSERT_TRUE(bench.SaveProfiles());
  ASSERT_NE(bench.RestartManager(), nullptr);
  ASSERT_NE(GetCurrentGameProfile(), nullptr);
  // The restart makes the fixture's earlier pointers useless, so both room and help are set again
  // before Object and ShowTutorial are used.
  room = bench.EnterLocation("tutorial_room");
  ASSERT_NE(room, nullptr);
  help = FindHelpManager();
  ASSERT_NE(help, nullptr);
  help->ShowTutorial("d", "7", Object("near"), nullptr, false);
  EXPECT_FALSE(help->IsActive());
  // The control case: an id that was not closed before still shows, so the refusal of "7" comes
  // from the stored list.
  help->ShowTutorial("d", "8", Object("near"), nullptr, false);
  EXPECT_TRUE(help->IsActive());
}

TEST_F(HelpMenuTest, AnInvisibleOrTransparentLockNoLongerLocks) {
  for (bool hide : {true, false}) {
    cGameObject* lock = Object("lock");
    // The empty id can show again after a close by a press, which lets the second pass of the loop
    // open its tutorial too.
    help->ShowTutorial("d", "", Object("near"), lock, false);
    bench.Run(0.4);
    // Transparent through its parent: its own alpha pulses.
    if (hide)
      lock->SetVisible(false);
    else
      lock->GetParent()->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    bench.Step();
    ClickOn(Object("other"));
    EXPECT_FALSE(help->IsActive()) << (hide ? "hidden" : "transparent");
    // Both properties are restored whichever was changed, because the second pass needs a lock
    // that works again.
    lock->SetVisible(true);
    lock->GetParent()->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

TEST_F(HelpMenuTest, AnUnknownDirectionShowsNoArrowAndClosesOnTheNextPress) {
  help->ShowTutorial("up", "3", Object("near"), nullptr, false);
  for (const char* key : {"d", "lt", "rt", "dr"}) EXPECT_FALSE(help->GetArrow(key)->IsVisible());
  // A full second passes without closing it. It takes a press, and with no lock a press on "other"
  // is enough.
  bench.Run(1.0);
  EXPECT_TRUE(help->IsActive());
  ClickOn(Object("other"));
  EXPECT_FALSE(help->IsActive());
}

TEST_F(HelpMenuTest, TheSkipBoxSwitchesTutorialsOffAndOn) {
  help->ShowTutorial("rt", "3", Object("near"), Object("lock"), false);
  cGameObject* box = help->GetArrow("rt")->FindChild("skiptutor");
  EXPECT_EQ(GetStringProperty(box, "checked"), "false");
  // FireEvent doesn't toggle the box, so the property is set by hand first. Ticked means skip,
  // hence the enabled flag becomes false.
  SetStringPropertyFromCString(box, "checked", "true");
  box->FireEvent("on_click");
  EXPECT_FALSE(help->IsActive());
  EXPECT_FALSE(help->GetHelpForm()->IsVisible());
  EXPECT_FALSE(profile->IsTutorialsEnabled());
  EXPECT_EQ(profile->GetVariable("global.show_help"), "false");
  // Skipping is not the same as closing by a press: the id stays unmarked.
  EXPECT_FALSE(profile->GetShownTutorials()["3"]);
  SetStringPropertyFromCString(box, "checked", "false");
  box->FireEvent("on_click");
  EXPECT_TRUE(profile->IsTutorialsEnabled());
  EXPECT_EQ(profile->GetVariable("global.show_help"), "true");
}

TEST_F(HelpMenuTest, TheLocationLogicNeverListsTheManager) {
  EXPECT_EQ(GetStringProperty(help, "ignore"), "true");
}

// Passes false to the shared fixture, which leaves the manager without its help window.
// GetArrow("rt") is null here, so what remains to be tested is the lock and the guard.
class HelpWithoutWindowTest : public HelpMenuTest {
 protected:
  HelpWithoutWindowTest() : HelpMenuTest(false) {}
};

TEST_F(HelpWithoutWindowTest, WithoutTheWindowTheLockStillHolds) {
  help->ShowTutorial("rt", "3", Object("near"), Object("lock"), false);
  EXPECT_EQ(help->GetArrow("rt"), nullptr);
  bench.Run(0.4);
  ClickOn(Object("other"));
  EXPECT_TRUE(help->IsActive());
  ClickOn(Object("lock"));
  EXPECT_FALSE(help->IsActive());
}

}  // namespace

namespace {

// The lock object breathes between 0.4 and 1.0 at one unit a second, keeping
// its red, green and blue.
TEST_F(HelpMenuTest, TheLockObjectPulsesWithTheFrameTime) {
  cGameObject* lock = Object("lock");
  lock->GetTransform().SetColor(0.2f, 0.3f, 0.5f, 1.0f);
  help->ShowTutorial("d", "6", Object("near"), lock, false);
  const float guard = help->GetInputGuard();
  // Each update of 0.1 s moves the alpha by 0.1: from 1.0 it falls to 0.4 in six updates, climbs
  // back to 1.0 in six more, and the thirteenth gives 0.9.
  const float expected[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.9f};
  for (float alpha : expected) {
    help->Update(0.1f);
    EXPECT_NEAR(HelpAlphaOf(lock), alpha, 1e-4f);
  }
  // Thirteen updates take off the full 1.3, so the guard keeps counting down past zero and is not
  // stopped there.
  EXPECT_NEAR(help->GetInputGuard(), guard - 1.3f, 1e-4f);
  const cColorRGBA color = lock->GetTransform().m_color;
  EXPECT_FLOAT_EQ(color.r, 0.2f);
  EXPECT_FLOAT_EQ(color.g, 0.3f);
  EXPECT_FLOAT_EQ(color.b, 0.5f);

  // Rising from 0.7, a long frame stops at 1.0 and turns the pulse down.
  for (int i = 0; i < 5; ++i) help->Update(0.1f);  // 0.8 .. 0.4, rising
  help->Update(0.3f);
  ASSERT_NEAR(HelpAlphaOf(lock), 0.7f, 1e-4f);
  // 0.7 + 0.5 would be 1.2. The excess is dropped and not reflected, so the next 0.1 s gives 0.9
  // instead of 0.7.
  help->Update(0.5f);
  EXPECT_FLOAT_EQ(HelpAlphaOf(lock), 1.0f);
  help->Update(0.1f);
  EXPECT_NEAR(HelpAlphaOf(lock), 0.9f, 1e-4f);
}

TEST_F(HelpMenuTest, WithoutALockNothingPulses) {
  cGameObject* near = Object("near");
  near->GetTransform().SetColor(0.5f, 0.5f, 0.5f, 0.8f);
  help->ShowTutorial("d", "6", near, nullptr, false);
  help->Update(0.1f);
  // The target keeps its own alpha of 0.8: the pulse belongs to the lock, never to the target.
  EXPECT_FLOAT_EQ(HelpAlphaOf(near), 0.8f);
  EXPECT_FLOAT_EQ(HelpAlphaOf(Object("lock")), 1.0f);
}

TEST_F(HelpMenuTest, HideWhitensTheLockAndTheManagerDisappears) {
  cGameObject* lock = Object("lock");
  lock->GetTransform().SetColor(0.2f, 0.3f, 0.5f, 0.6f);
  help->ShowTutorial("d", "6", Object("near"), lock, false);
  ASSERT_EQ(GetSceneManager()->GetModalTop(), help);
  help->Hide();
  const cColorRGBA color = lock->GetTransform().m_color;
  // White is written, not the earlier color: 0.2, 0.3, 0.5 and 0.6 are not brought back.
  EXPECT_EQ(color.r + color.g + color.b + color.a, 4.0f) << "opaque white";
  EXPECT_EQ(help->GetTutorialTarget(), nullptr);
  EXPECT_EQ(help->GetHelpForm()->GetState(), gfsDisappear);
  EXPECT_FALSE(GetSceneManager()->IsModal(help));
  // Hide moves the manager itself to gfsDisappear, unlike the resets in the next test, which leave
  // its state alone.
  EXPECT_EQ(help->GetState(), gfsDisappear);
}

TEST_F(HelpMenuTest, AResetEndsTheTutorialAtOnceAndKeepsTheManagersState) {
  cGameObject* lock = Object("lock");
  lock->GetTransform().SetColor(0.2f, 0.3f, 0.5f, 0.6f);
  help->ShowTutorial("d", "8", Object("near"), lock, false);
  const int state = help->GetState();
  // The id acts as a filter: "9" doesn't match the running "8", so the tutorial and its lock stay.
  help->ResetTutorialFor("9");
  EXPECT_TRUE(help->IsActive()) << "another tutorial's reset";
  EXPECT_EQ(help->GetTutorialTarget(), lock);

  help->ResetTutorialFor("8");
  EXPECT_FALSE(help->IsActive());
  EXPECT_FALSE(help->IsTargetInLocation());
  EXPECT_FALSE(help->GetHelpForm()->IsVisible()) << "at once, not after its clip";
  EXPECT_EQ(HelpAlphaOf(lock), 1.0f);
  EXPECT_EQ(lock->GetTransform().m_color.r, 1.0f);
  EXPECT_EQ(help->GetTutorialTarget(), nullptr);
  EXPECT_FALSE(GetSceneManager()->IsModal(help));
  EXPECT_EQ(help->GetState(), state);

  // Without a tutorial: the window stays hidden, the input free.
  GetSceneManager()->SetModal(help, true);
  // The manager was made modal by hand, so this shows that a reset frees the input even when there
  // is no tutorial to end.
  help->ResetTutorial();
  EXPECT_FALSE(GetSceneManager()->IsModal(help));
  EXPECT_FALSE(help->GetHelpForm()->IsVisible());
  EXPECT_EQ(help->GetState(), state);
}

}  // namespace
