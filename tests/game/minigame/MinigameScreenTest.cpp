/*
 * Runs a minigame inside a game screen whose panel, location and dialogs record what is asked of
 * them. The fixture enters location "A" first, because a minigame started on the bench acts on the
 * current game and location. Each test then starts the minigame, steps frames and compares the
 * recorded calls with the form's state. The order matters throughout: the calls are cleared just
 * before the action under test, and state that depends on a fade is read only after enough frames.
 */
#include "minigame/cMinigameBase.h"

#include "foundation/cLinearCurve.h"
#include "game/shell/ScreenTestSupport.h"
#include "minigame/MinigameStage.h"
#include "minigame/MinigamesParentObject.h"
#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"

namespace {

class MinigameScreenTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    screentest::ScreenTest::SetUp();
    // A failed ASSERT leaves only the function it stands in, so a fatal failure in the base SetUp
    // must be looked for here, before a game is entered on a bench that did not start.
    if (HasFatalFailure()) return;
    game = EnterGame("A");
    ASSERT_NE(game, nullptr);
    location = Location(game);
    ASSERT_NE(location, nullptr);
    // The curve is shared state and one test below replaces its points. Setting it here gives each
    // test the straight one, whose value equals the time up to 0.2.
    GetSharedFadeCurve().SetPoints({{0, 0}, {0.2f, 0.2f}});
  }
  // Starts the minigame and steps it past its fade-in, 60 frames at most. A form that never works
  // is a non-fatal failure and is still returned, so callers assert only against null.
  cMinigameBase* StartWorking() {
    cMinigameBase* minigame = bench.StartMinigame("l1_1_minigame");
    for (int i = 0; minigame && i < 60 && minigame->GetState() != gfsWorking; ++i) bench.Step();
    EXPECT_TRUE(minigame && minigame->GetState() == gfsWorking);
    return minigame;
  }
  // Counts the log lines, so that a second removal of the same minigame would show as 2.
  int Removed() { return bench.LogCount("Minigame \"l1_1_minigame\" removed from GameObjectManager"); }
  bool Has(const std::string& call) {
    return std::find(panel->calls.begin(), panel->calls.end(), call) != panel->calls.end();
  }

  GameMainForm* game = nullptr;
  testsupport::FakeLocationForm* location = nullptr;
};

TEST_F(MinigameScreenTest, ShowSwitchesThePanelToTheMinigamePanelInOrder) {
  // Hidden first, so that the visible panel at the end is the work of the starting minigame; the
  // calls are cleared afterwards to keep this step out of the list.
  game->SetPanelVisible(false, true);
  panel->calls.clear();
  cMinigameBase* minigame = bench.StartMinigame("l1_1_minigame");
  ASSERT_NE(minigame, nullptr);
  EXPECT_EQ(minigame->GetParent()->GetName(), MinigamesParentObject::kName);
  // Comparing the whole vector fixes the order and rules out extra calls. The title key is the
  // fallback one with "ce" in front, while the tests that load the title table get
  // "minigames\l1_1_minigame" for the same id.
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"SetPanelType 1 0.5 0", "SetMinigameTitle ce\\minigames\\l1_1_minigame",
                                                     "StartRecharge", "RestartHintCharge",
                                                     "SetHouseAndDiaryVisible false"}));
  EXPECT_TRUE(game->IsPanelVisible());
  EXPECT_TRUE(objects->IsMinigameActive());
}

TEST_F(MinigameScreenTest, AWonMinigameWaitsForThePanelEffectThenGivesThePanelBack) {
  cMinigameBase* minigame = StartWorking();
  ASSERT_NE(minigame, nullptr);
  panel->calls.clear();
  const int resets = location->cameraResets;  // the location's own Show resets it too
  panel->effectPlaying = true;
  // The win waits for the effect's progress to reach 0.3, not for its end: half a second at 0.29
  // leaves the form working, and one frame at 0.3 closes it although the effect is still marked as
  // playing.
  panel->effectProgress = 0.29f;
  minigame->Win();
  EXPECT_EQ(panel->calls, std::vector<std::string>{"PlayEndEffect"});
  bench.Run(0.5);
  EXPECT_EQ(minigame->GetState(), gfsWorking);
  panel->effectProgress = 0.3f;
  bench.Step();
  EXPECT_EQ(minigame->GetState(), gfsDisappear);
  EXPECT_EQ(location->cameraResets, resets + 1);
  // PlayEndEffect is still the first entry because the calls were last cleared before Win.
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"PlayEndEffect", "SetPanelType 0 0.5 0", "SetHouseAndDiaryVisible true",
                                                     "CompleteHintCharge"}));
  // The global is already null while the form fades out, well before its deletion.
  EXPECT_EQ(g_activeMinigame, nullptr);
  bench.Run(0.5);
  EXPECT_TRUE(Has("hint enabled"));
  EXPECT_EQ(Removed(), 1);
  EXPECT_EQ(objects->minigames.count("l1_1_minigame"), 0u);
}

TEST_F(MinigameScreenTest, ClosingAnUnwonMinigameKeepsThePanelTypeButGivesTheButtonsBack) {
  cMinigameBase* minigame = StartWorking();
  ASSERT_NE(minigame, nullptr);
  panel->calls.clear();
  // Closing without a win makes no SetPanelType call, unlike the won case above. The removal is
  // logged within Hide itself, and the second count, after the fade-out, shows that it does not
  // happen again.
  minigame->Hide();
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"SetHouseAndDiaryVisible true", "CompleteHintCharge"}));
  EXPECT_EQ(Removed(), 1);
  bench.Run(0.5);
  EXPECT_EQ(Removed(), 1);
}

TEST_F(MinigameScreenTest, TheMinigameFollowsTheLocationCameraEveryFrame) {
  cMinigameBase* minigame = bench.StartMinigame("l1_1_minigame");
  ASSERT_NE(minigame, nullptr);
  // Two positions catch a transform that is taken once at the start or added up: after the second
  // step x has to come from -30, not from 10 - 30 = -20.
  for (float x : {10.0f, -30.0f}) {
    location->cameraMatrix.SetTranslation(x, 5.0f, 0.0f);
    bench.Step();
    EXPECT_EQ(minigame->GetTransform().m_local, location->cameraMatrix * minigame->GetBaseTransform());
  }
}

TEST_F(MinigameScreenTest, TheFadeInFollowsTheSharedCurve) {
  // The normal curve fades linearly; the zoom curve keeps the form clear
  // until it works.
  cMinigameBase* minigame = bench.StartMinigame("l1_1_minigame");
  ASSERT_NE(minigame, nullptr);
  bench.Run(0.1);
  // The elapsed time is taken from the form, since whole frames need not add up to exactly 0.1.
  // That allows the narrow tolerance on the alpha below.
  const float elapsed = cFadingForm::kFadeTime - minigame->GetFadeLeft();
  EXPECT_NEAR(elapsed, 0.1f, 0.02f);
  EXPECT_NEAR(minigame->GetTarget().GetColour().a, elapsed / cFadingForm::kFadeTime, 1e-4f);
  // Half a second lets the first form fade out before another with the same id is started.
  minigame->Hide();
  bench.Run(0.5);

  // The value is 0 up to 0.8, so the alpha must be exactly 0 for the whole fade-in.
  GetSharedFadeCurve().SetPoints({{0, 0}, {0.8f, 0}, {1.5f, 1.5f}});
  minigame = bench.StartMinigame("l1_1_minigame");
  ASSERT_NE(minigame, nullptr);
  for (int i = 0; i < 60 && minigame->GetState() == gfsAppear; ++i) {
    bench.Step();
    // The step just made may have ended the fade-in, so the state is read again before a clear
    // form is demanded.
    if (minigame->GetState() == gfsAppear) EXPECT_EQ(minigame->GetTarget().GetColour().a, 0.0f);
  }
  EXPECT_EQ(minigame->GetState(), gfsWorking);
}

TEST_F(MinigameScreenTest, AFullscreenMinigameHidesTheHostsObjectsWhileItWorks) {
  cMinigameBase* minigame = GetMinigameFactory()->Create("l1_1_minigame", GetSceneManager()->GetDefaultCamera());
  ASSERT_NE(minigame, nullptr);
  // Made by the factory directly under the camera, the minigame gets its host by hand, and before
  // Show.
  minigame->SetHostLocation(location);
  minigame->Show();
  // The host's objects stay up during the fade-in and are hidden once, on reaching the working
  // state, with the minigame itself as the one exception. Hide brings them back at once.
  EXPECT_TRUE(location->hideCalls.empty());
  for (int i = 0; i < 60 && minigame->GetState() != gfsWorking; ++i) bench.Step();
  ASSERT_EQ(location->hideCalls.size(), 1u);
  EXPECT_TRUE(location->hideCalls[0].hide);
  EXPECT_EQ(location->hideCalls[0].exceptions, std::vector<cGameObject*>{minigame});
  minigame->Hide();
  ASSERT_EQ(location->hideCalls.size(), 2u);
  EXPECT_FALSE(location->hideCalls[1].hide);
  EXPECT_TRUE(location->hideCalls[1].exceptions.empty());
}

TEST_F(MinigameScreenTest, CursorRequestsAndDialogsGoThroughTheGameScreen) {
  cMinigameBase* minigame = StartWorking();
  ASSERT_NE(minigame, nullptr);
  ASSERT_EQ(game->GetState(), gfsWorking);
  // The marker shows whether the name was written at all: an empty request must leave it alone.
  panel->cursor.cursorName = "unset";
  minigame->SetCursor("");
  EXPECT_EQ(panel->cursor.cursorName, "unset");
  minigame->SetCursor("finger");
  EXPECT_EQ(panel->cursor.cursorName, "finger");
  // Over the panel the panel's own cursor stands.
  ASSERT_NE(bench.LoadScene("panel_strip", panel), nullptr);
  bench.MoveMouse(bench.ScreenPointOf("strip"));
  // The frame lets the scene notice the mouse over the strip; the request after it must then be
  // dropped.
  bench.Step();
  panel->cursor.cursorName = "unset";
  minigame->SetCursor("finger");
  EXPECT_EQ(panel->cursor.cursorName, "unset");

  // Made modal on purpose, so that the last check shows ShowDialog taking this off as well as
  // disabling the form.
  GetSceneManager()->SetModal(minigame, true);
  minigame->ShowDialog("A", "intro");
  EXPECT_EQ(dialogs->shown, std::vector<std::string>{"A/intro"});
  EXPECT_FALSE(minigame->IsEnabled());
  EXPECT_FALSE(GetSceneManager()->IsModal(minigame));
}

TEST_F(MinigameScreenTest, APausedManagerFreezesItsMinigames) {
  cMinigameBase* minigame = bench.StartMinigame("l1_1_minigame");
  ASSERT_NE(minigame, nullptr);
  objects->SetPaused(true);
  // A second is twice the time that suffices after the pause, so only the pause can keep the form
  // appearing.
  bench.Run(1.0);
  EXPECT_EQ(minigame->GetState(), gfsAppear);
  objects->SetPaused(false);
  bench.Run(0.5);
  EXPECT_EQ(minigame->GetState(), gfsWorking);
}

}  // namespace
