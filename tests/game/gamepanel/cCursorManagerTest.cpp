// The game cursor of the real panel on the screen tests' world: the clamp of
// the mouse point, the carried picture, the cursor request of the frame and
// the misclick penalty with its animation and mouse speed.

#include <gtest/gtest.h>

#include "game/gamepanel/PanelTestSupport.h"
#include "graphics/cDeviceModel.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"

namespace {

using paneltest::PanelTest;

// Enters the game with the real panel and drives its cursor manager by mouse moves, cursor
// requests and direct calls, stepping frames in between. Results are read from the manager, from
// the engine cursor and from the application's mouse speed, which outlives the manager and so must
// be restored at each end of a penalty. Cursor names are requests for a frame, so most effects
// show after a step, while the mouse speed changes at once. The last fixture does without the
// panel and its cursor model.
class CursorManagerTest : public PanelTest {
 protected:
  // The base set-up comes first: it sets the scene rectangle and installs the panel creator, both
  // needed before Enter builds the panel.
  void SetUp() override {
    PanelTest::SetUp();
    panel = Enter();
    ASSERT_NE(panel, nullptr);
    cursor = panel->GetGameCursor();
    ASSERT_NE(cursor, nullptr);
  }

  int PenaltySoundStarts() const { return SoundStarts("click_penalty"); }

  cGamePanel* panel = nullptr;
  cCursorManager* cursor = nullptr;
};

TEST_F(CursorManagerTest, FollowersAndTheHotAnimationClampToTheNearestEdge) {
  cGameObject* follower = new cGameObject("follower", GetSceneManager()->GetRoot());
  cursor->AttachObject(cMatrix4(), follower);
  // Attached twice on purpose: the single delete at the end must leave no second entry that the
  // next frame would touch.
  cursor->AttachObject(cMatrix4(), follower);
  // Scene x is screen x - 512 and scene y is 384 - screen y, so (612, 284) gives (100, 100). For
  // 1100 the result would be 588, which is clamped to 512; (-80, 900) would give (-592, -516) and
  // ends in the corner (-512, -384).
  const struct {
    int x, y;
    float sceneX, sceneY;
  } cases[] = {{1100, 0, 512.0f, 384.0f}, {612, 284, 100.0f, 100.0f}, {-80, 900, -512.0f, -384.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    bench.MoveMouse(c.x, c.y);
    bench.Step();
    bench.Step();
    EXPECT_NEAR(cursor->GetMousePoint().x, c.sceneX, 1.0f);
    EXPECT_NEAR(cursor->GetMousePoint().y, c.sceneY, 1.0f);
    const cVector3 at = follower->GetTransform().m_world.GetTranslation();
    EXPECT_NEAR(at.x, c.sceneX, 1.0f);
    EXPECT_NEAR(at.y, c.sceneY, 1.0f);
  }
  // The penalty's animation sits on the last point (the slow mouse stays).
  cursor->StartClickPenalty();
  bench.Step();
  const cVector3 hot = cursor->GetHotAnimation()->GetTransform().m_world.GetTranslation();
  EXPECT_NEAR(hot.x, -512.0f, 1.0f);
  EXPECT_NEAR(hot.y, -384.0f, 1.0f);
  // A deleted follower drops out.
  delete follower;
  bench.Step();
}

TEST_F(CursorManagerTest, ADetachedFollowerStaysAndNullDropsTheCarriedPictureToo) {
  cGameObject* follower = new cGameObject("follower", GetSceneManager()->GetRoot());
  cursor->AttachObject(cMatrix4(), follower);
  cursor->SetCursorItem(new cDeviceModel(), false, false);
  // Null stands for everything: the followers are let go and the carried picture is dropped in the
  // same call.
  cursor->DetachObject(nullptr);
  EXPECT_EQ(cursor->GetCursorItem(), nullptr);
  bench.MoveMouse(612, 284);
  bench.Step();
  bench.Step();
  // The pointer is now at scene x 100, but the follower was detached before any frame ran, so it
  // keeps its starting x of 0.
  EXPECT_NEAR(follower->GetTransform().m_world.GetTranslation().x, 0.0f, 1e-3f);
  // Detaching does not delete the follower, so the test does.
  delete follower;
}

TEST_F(CursorManagerTest, ACarriedPictureHidesTheEngineCursorAndIsHalfSizeOnlyInTheLocationView) {
  cursor->SetCursorItem(new cDeviceModel(), true, true);
  EXPECT_FALSE(Engine()->IsVisible());
  EXPECT_EQ(cursor->GetItemOffset().x, 30.0f);
  EXPECT_EQ(cursor->GetItemOffset().y, -40.0f);
  // In the plain location view the picture is drawn at 0.4, half of the 0.8 used while a close-up
  // is in its working state. A disappearing close-up already counts as the location view again.
  EXPECT_FLOAT_EQ(cursor->GetItemDrawScale(), 0.4f);
  testsupport::FakeLocationForm closeUp("closeup");
  Location(game)->closeUp = &closeUp;
  closeUp.SelectState(gfsWorking);
  EXPECT_FLOAT_EQ(cursor->GetItemDrawScale(), 0.8f);
  closeUp.SelectState(gfsDisappear);
  EXPECT_FLOAT_EQ(cursor->GetItemDrawScale(), 0.4f);
  // The location must let go of the close-up here, because it is a local object and the game
  // outlives this test body.
  Location(game)->closeUp = nullptr;
  cursor->SetCursorItem(new cDeviceModel(), false, false);
  EXPECT_FLOAT_EQ(cursor->GetItemDrawScale(), 1.0f);
  EXPECT_EQ(cursor->GetItemOffset().x, 0.0f);
  cursor->ClearCursorItem();
  EXPECT_TRUE(Engine()->IsVisible());
  EXPECT_EQ(cursor->GetCursorItem(), nullptr);
}

TEST_F(CursorManagerTest, HidingTheSystemCursorHidesTheEngineCursorAndAModalClearsTheTooltip) {
  cursor->ShowSystemCursor(false);
  EXPECT_FALSE(cursor->IsCursorShown());
  EXPECT_FALSE(Engine()->IsVisible());
  cursor->ShowSystemCursor(true);
  EXPECT_TRUE(Engine()->IsVisible());

  cursor->SetTooltip(u"Key");
  // A frame without a modal keeps the tooltip, which shows that the modal set below is what clears
  // it.
  bench.Step();
  EXPECT_FALSE(cursor->GetTooltip().IsEmpty());
  cGameObject modal("modal", nullptr);
  GetSceneManager()->SetModal(&modal, true);
  bench.Step();
  EXPECT_TRUE(cursor->GetTooltip().IsEmpty());
  // The modal is a local object, so it is withdrawn before it goes out of scope.
  GetSceneManager()->SetModal(&modal, false);
}

TEST_F(CursorManagerTest, TheFramesRequestWinsUnlessLockedAndNoRequestGivesTheArrow) {
  bench.MoveMouse(512, 100);
  game->SetCursorName("hand");
  bench.Step();
  EXPECT_EQ(Engine()->GetCurrentName(), "hand");
  // The request lasted one frame; with no new one the engine falls back to "cursor".
  bench.Step();
  EXPECT_EQ(Engine()->GetCurrentName(), "cursor");
  cursor->RequestCursorName("hand");
  // After the lock the earlier "hand" stands and the later "finger" is ignored. The lock holds for
  // one frame, and the step below releases it.
  cursor->LockRequests();
  cursor->RequestCursorName("finger");
  EXPECT_TRUE(cursor->IsLocked());
  bench.Step();
  EXPECT_EQ(Engine()->GetCurrentName(), "hand");
  EXPECT_FALSE(cursor->IsLocked());
}

// ---- Misclick penalty -------------------------------------------------------

TEST_F(CursorManagerTest, ThePenaltySlowsTheMouseShowsTheAnimationAndEndsAfterItsTime) {
  cursor->StartClickPenalty();
  EXPECT_EQ(PenaltySoundStarts(), 1);
  EXPECT_FLOAT_EQ(MouseSpeed(), 0.1f);
  EXPECT_EQ(panel->GetPanelEffectCount(), 1u);
  EXPECT_TRUE(cursor->GetHotAnimation()->IsVisible());
  EXPECT_TRUE(IsAnimationPlaying(cursor->GetHotAnimation(), "cursor_animation"));
  bench.Step();
  EXPECT_EQ(Engine()->GetCurrentName(), "empty");
  bench.Run(1.0);
  // A start during a running penalty changes nothing: no second sound, and the time is not set
  // back to 3.3 s.
  cursor->StartClickPenalty();
  EXPECT_EQ(PenaltySoundStarts(), 1);
  // One step and one second have passed, so about 2.28 s of the 3.3 s remain.
  EXPECT_NEAR(cursor->GetMisclickTime(), 3.3f - 1.0f - 1.0f / 60.0f, 0.02f);
  // This leaves roughly 0.03 s, so the penalty still holds; the further 0.1 s below carries it
  // past the end.
  bench.Run(2.25);
  EXPECT_FLOAT_EQ(MouseSpeed(), 0.1f);
  EXPECT_TRUE(cursor->IsPenaltyRunning());
  bench.Run(0.1);
  EXPECT_FLOAT_EQ(MouseSpeed(), 1.0f);
  EXPECT_FALSE(cursor->IsPenaltyRunning());
  EXPECT_FALSE(cursor->GetHotAnimation()->IsVisible());
  bench.Step();
  EXPECT_EQ(Engine()->GetCurrentName(), "cursor");
  EXPECT_TRUE(Engine()->IsVisible());
}

TEST_F(CursorManagerTest, AnEarlyEndInterruptsTheAnimationAndRestoresTheCursorOneUpdateLater) {
  game->SetCursorName("hand");
  bench.Step();
  bench.Step();
  cursor->StartClickPenalty();
  bench.Step();
  game->SetCursorName("finger");
  bench.Step();
  // Ending early gives the mouse speed back immediately, but the animation only stops looping and
  // the penalty still counts as running until the next update.
  cursor->EndClickPenalty();
  EXPECT_FLOAT_EQ(MouseSpeed(), 1.0f);
  EXPECT_TRUE(IsAnimationPlaying(cursor->GetHotAnimation(), "cursor_animation"));
  EXPECT_FALSE(cursor->GetHotAnimation()->GetAnimation().IsLooping("cursor_animation"));
  EXPECT_TRUE(cursor->IsPenaltyRunning());
  // Zero elapsed time is enough: the update itself finishes the penalty, not the passing of time.
  cursor->Update(0.0f);
  EXPECT_FALSE(cursor->IsPenaltyRunning());
  EXPECT_FALSE(cursor->GetHotAnimation()->IsVisible());
  EXPECT_TRUE(Engine()->IsVisible());
}

TEST_F(CursorManagerTest, ARequestDuringThePenaltyShowsOnlyAfterIt) {
  cursor->StartClickPenalty();
  // Sixty frames are about one second, well inside the 3.3 s, and the name is requested anew in
  // each because a request does not last.
  for (int frame = 0; frame < 60; ++frame) {
    game->SetCursorName("hand");
    bench.Step();
  }
  EXPECT_EQ(Engine()->GetCurrentName(), "empty");
  cursor->EndClickPenalty();
  game->SetCursorName("hand");
  bench.Step();
  EXPECT_FALSE(cursor->IsPenaltyRunning());
  EXPECT_EQ(Engine()->GetCurrentName(), "hand");
}

TEST_F(CursorManagerTest, WithAWindowCursorThePenaltyShowsNoAnimationAndKeepsTheCursor) {
  // Both kinds of window cursor are tried in turn, each with its own penalty from start to end.
  for (bool hardware : {true, false}) {
    SCOPED_TRACE(hardware);
    if (hardware)
      Engine()->SetHardwareCursor(true);
    else
      Engine()->SetSystemCursor(true);
    cursor->StartClickPenalty();
    bench.Step();
    EXPECT_FALSE(cursor->GetHotAnimation()->IsVisible());
    EXPECT_NE(Engine()->GetCurrentName(), "empty");
    EXPECT_FLOAT_EQ(MouseSpeed(), 0.1f);
    cursor->EndClickPenalty();
    EXPECT_FLOAT_EQ(MouseSpeed(), 1.0f);
    // No animation is shown, so the penalty is over at once, without the extra update that an
    // early end otherwise needs.
    EXPECT_FALSE(cursor->IsPenaltyRunning());
    // Both modes are switched off whichever was set, so the next pass starts with a single mode
    // on.
    Engine()->SetHardwareCursor(false);
    Engine()->SetSystemCursor(false);
  }
}

TEST_F(CursorManagerTest, EveryEndRestoresTheMouseSpeed) {
  // A penalty started before any cursor name was set.
  Engine()->SetCursor("");
  bench.Step();
  cursor->StartClickPenalty();
  // Longer than the 3.3 s penalty, so it ends by its own time.
  bench.Run(3.5);
  EXPECT_FLOAT_EQ(MouseSpeed(), 1.0f);
  EXPECT_FALSE(cursor->IsPenaltyRunning());
  // Destruction ends a running penalty.
  cursor->StartClickPenalty();
  EXPECT_FLOAT_EQ(MouseSpeed(), 0.1f);
  // Leaving for the main menu destroys the game form and the cursor manager with it. The fixture's
  // panel and cursor pointers are dead from then on, so the checks use the engine cursor and the
  // mouse speed.
  forms->ShowMainMenu();
  bench.Run(2.0);
  EXPECT_EQ(GetGameMainForm(), nullptr);
  EXPECT_FLOAT_EQ(MouseSpeed(), 1.0f);
  EXPECT_NE(Engine()->GetCurrentName(), "empty");
}

// Based on the plain screen test, which does not add the panel fixtures that hold the cursors
// scene.
class CursorManagerWithoutModelTest : public screentest::ScreenTest {};

TEST_F(CursorManagerWithoutModelTest, WithoutTheCursorsModelThePenaltyStillSlowsTheMouse) {
  cCursorManager cursor(nullptr, nullptr);
  EXPECT_TRUE(bench.LogHas("CursorManager: cursors model not found!"));
  // The penalty has no animation object to work with here, so start and end must manage with null
  // and still change the speed.
  EXPECT_EQ(cursor.GetHotAnimation(), nullptr);
  cursor.StartClickPenalty();
  EXPECT_FLOAT_EQ(cWin32Application::Existing()->GetMouseSpeed(), 0.1f);
  cursor.EndClickPenalty();
  EXPECT_FLOAT_EQ(cWin32Application::Existing()->GetMouseSpeed(), 1.0f);
}

}  // namespace
