// The running life of location forms on the game bench: close-up
// transitions, frames, the input gate, show, hide, save and resume
// (tests/fixtures/location: "studio" with its clips, close-ups of "room").
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/CheatMode.h"
#include "game/scenario/FakeScriptProfile.h"
#include "game/scenario/RunnerTestSupport.h"
#include "game/shell/ScreenTestSupport.h"
#include "location/cCloseUpCloser.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cSelectableItems.h"
#include "location/cSublocationList.h"
#include "minigame/cMinigameBase.h"
#include "scenario/cDelayManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

// Frame step of these tests. The plain close-up fade takes 0.2 s, so a step moves its alpha by
// 0.05 / 0.2 = 0.25, and twenty steps make a second.
constexpr float kLifecycleDt = 0.05f;

// Turns scene coordinates, with the origin in the middle of the screen and y upwards, into pixels
// counted down from the top left: (30, 25) becomes (542, 359).
testsupport::sScreenPoint LifecyclePixelOf(int x, int y) { return {512 + x, 384 - y}; }

// The profile creator gives the bench the game's own profile, which the tests then read through
// GetCurrentGameProfile() for location records and variables.
testsupport::sBenchOptions LifecycleBenchOptions() {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/location/data"};
  options.profileCreator = &CreateGameProfile;
  return options;
}

// The fade is carried by the colour of the render target, not by the form's own, so this is the
// value to watch during a transition.
float TargetAlpha(cLocationForm* form) { return form->GetRenderTarget()->GetTransform().m_color.a; }

// Gives up after 60 frames (3 s), so a form that stays in its transition fails an expectation
// instead of hanging the test. The step after the loop lets a full frame pass in the working state
// before pixels are read.
void RunUntilWorkingFor(testsupport::cGameBench& bench, cLocationForm* form) {
  for (int frame = 0; frame < 60 && form->GetState() != gfsWorking; ++frame) bench.Step(kLifecycleDt);
  bench.Step(kLifecycleDt);
}

class LocationLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    studio = bench.EnterLocation("studio");
    ASSERT_NE(studio, nullptr);
    bench.Step(kLifecycleDt);  // the frame timer restarted after the load
  }
  // The connector is a local of the test that sets it and is gone by now, so the global pointer
  // must be cleared before the bench goes down or another test runs.
  void TearDown() override { SetAutoPlayerConnector(nullptr); }
  // A close-up of the studio, made before it opens: the frame after its load
  // (the frame timer restarted) and its own second frame of dt 0 are behind
  // it, so its transition starts at once.
  cLocationForm* Open(const std::string& name, cLocationForm* parent = nullptr) {
    // Without a parent the close-up belongs to the studio; a nested one needs the form it opens
    // from, since each form keeps its own sublocation list.
    cLocationForm* owner = parent ? parent : studio;
    cLocationForm* closeUp = owner->GetSublocations().GetOrCreate(name);
    // Null goes back to the caller, so each test that goes on to use the form asserts on it first.
    if (!closeUp) return nullptr;
    bench.Step(kLifecycleDt);
    closeUp->Update(0.0f);
    closeUp->Update(0.0f);
    owner->GetSublocations().Open(closeUp);
    return closeUp;
  }
  // Returns without a word after 60 frames (3 s) even if the form is still in transition, so a
  // test that depends on the state has to check it afterwards.
  void RunUntilWorking(cLocationForm* form) {
    for (int frame = 0; frame < 60 && form->GetState() != gfsWorking; ++frame) bench.Step(kLifecycleDt);
  }
  // Hands out a reference into the current profile's record, so the text is what the location
  // itself stored and not a copy taken earlier.
  std::string& Variable(const std::string& location, const std::string& name) {
    return GetCurrentGameProfile()->GetLocationRecord(location).m_variables[name];
  }

  testsupport::cGameBench bench{LifecycleBenchOptions()};
  // Valid while the studio is the current location. After a trip elsewhere and back it has to be
  // fetched from the screen again.
  cLocationForm* studio = nullptr;
};

TEST_F(LocationLifecycleTest, ACloseUpFadesInThroughItsRenderTargetAndBackOut) {
  cLocationForm* closeUp = Open("room_bare");
  ASSERT_NE(closeUp, nullptr);
  cGameObject* target = closeUp->GetRenderTarget();
  EXPECT_EQ(closeUp->GetParent(), target);
  EXPECT_TRUE(target->IsVisible());
  EXPECT_FLOAT_EQ(TargetAlpha(closeUp), 0.0f);
  // Four steps bring the alpha from 0 to 1. The form still hangs under the target at 1.0, because
  // the move to its own parent comes in a later frame.
  for (float alpha : {0.25f, 0.5f, 0.75f, 1.0f}) {
    bench.Step(kLifecycleDt);
    EXPECT_NEAR(TargetAlpha(closeUp), alpha, 1e-4f);
    EXPECT_EQ(closeUp->GetParent(), target);
  }
  RunUntilWorking(closeUp);
  ASSERT_EQ(closeUp->GetState(), gfsWorking);
  // Once working, the form is drawn directly from its regular parent and the target is hidden, so
  // the picture is not shown twice.
  EXPECT_EQ(closeUp->GetParent()->GetName(), "rt_parent for room_bare");
  EXPECT_FALSE(target->IsVisible());

  // Hide() moves the form back under the target within the call; no frame is needed before the
  // parent is checked.
  closeUp->Hide();
  EXPECT_EQ(closeUp->GetParent(), target);
  for (float alpha : {0.75f, 0.5f, 0.25f}) {
    bench.Step(kLifecycleDt);
    EXPECT_NEAR(TargetAlpha(closeUp), alpha, 1e-4f);
  }
  // Four more frames cover the last quarter of the fade and the stop that follows it, which also
  // returns the form to its regular parent.
  bench.Run(0.2, kLifecycleDt);
  EXPECT_NE(closeUp->GetState(), gfsDisappear);
  EXPECT_EQ(closeUp->GetParent()->GetName(), "rt_parent for room_bare");
  EXPECT_FALSE(target->IsVisible());
  EXPECT_TRUE(bench.LogHas("Stopping location \"room_bare\""));
}

TEST_F(LocationLifecycleTest, SkipFadeShowsTheCloseUpWholeAtOnce) {
  cLocationForm* closeUp = studio->GetSublocations().GetOrCreate("room_bare");
  ASSERT_NE(closeUp, nullptr);
  // The property has to be set between creation and opening, which is why this test doesn't use
  // the Open() helper. The alpha is then read with no frame in between: it must be 1 from the
  // start.
  SetStringPropertyFromCString(closeUp, "skip_fade", "true");
  studio->GetSublocations().Open(closeUp);
  EXPECT_FLOAT_EQ(TargetAlpha(closeUp), 1.0f);
}

// The zoom's alpha curve holds the close-up back until 0.8 s.
TEST_F(LocationLifecycleTest, AnIspyCloseUpFollowsTheParentsZoom) {
  bench.Click(LifecyclePixelOf(30, 25));  // the door: the zoom's target
  bench.Step(kLifecycleDt);
  ASSERT_NE(studio->GetLogic().GetLastClicked(), nullptr);
  cLocationForm* closeUp = Open("room_ispy_desk");
  ASSERT_NE(closeUp, nullptr);
  // A zooming close-up takes 1.5 s instead of the 0.2 s of a plain one. The checks fall at 0.75 s,
  // just before the curve lets go at 0.8 s, and at the end.
  EXPECT_FLOAT_EQ(GetLocationTransition().duration, 1.5f);
  EXPECT_TRUE(studio->GetCamera().IsMoving());
  bench.Run(0.75, kLifecycleDt);
  EXPECT_FLOAT_EQ(TargetAlpha(closeUp), 0.0f);
  bench.Run(0.75, kLifecycleDt);
  EXPECT_NEAR(TargetAlpha(closeUp), 1.0f, 1e-4f);
}

TEST_F(LocationLifecycleTest, AMainLocationDisappearsOneSecondWithoutTheScreenFormsClip) {
  studio->Hide();
  EXPECT_EQ(studio->GetState(), gfsDisappear);
  // The two runs bracket the one second: after 0.9 s the form is still disappearing, after 1.1 s
  // it has stopped. The margin keeps the test free of rounding at the exact frame.
  bench.Run(0.9, kLifecycleDt);
  EXPECT_EQ(studio->GetState(), gfsDisappear);
  bench.Run(0.2, kLifecycleDt);
  EXPECT_NE(studio->GetState(), gfsDisappear);
  EXPECT_TRUE(bench.LogHas("Stopping location \"studio\""));
}

TEST_F(LocationLifecycleTest, RunningTimeGrowsOnlyUntilTheFormDisappearsAndNotWhilePaused) {
  const float start = studio->GetTime();
  bench.Run(0.5, kLifecycleDt);
  EXPECT_NEAR(studio->GetTime() - start, 0.5f, 1e-3f);
  GetGameMainForm()->SetPaused(true);
  // Updating directly with a whole second makes a leak through the pause plain: the time would
  // jump from 0.5 to 1.5.
  studio->Update(1.0f);
  EXPECT_NEAR(studio->GetTime() - start, 0.5f, 1e-3f);
  GetGameMainForm()->SetPaused(false);
  studio->Hide();
  const float hidden = studio->GetTime();
  // Half a second is less than the one second a main location takes to disappear, so the form is
  // still in that state while its time stands still.
  bench.Run(0.5, kLifecycleDt);
  EXPECT_FLOAT_EQ(studio->GetTime(), hidden);
}

TEST_F(LocationLifecycleTest, TheLogicSeesInputOnlyWhileTheFormWorks) {
  cLocationForm* closeUp = Open("room_frame");
  ASSERT_NE(closeUp, nullptr);
  ASSERT_EQ(closeUp->GetState(), gfsAppear);
  bench.Click(LifecyclePixelOf(30, 25));  // the note, while appearing
  bench.Step(kLifecycleDt);
  EXPECT_EQ(closeUp->GetLogic().GetLastClicked(), nullptr);
  RunUntilWorking(closeUp);
  // The same pixel as before, so the form's state is what decides whether the click reaches the
  // logic.
  bench.Click(LifecyclePixelOf(30, 25));
  bench.Step(kLifecycleDt);
  ASSERT_NE(closeUp->GetLogic().GetLastClicked(), nullptr);
  EXPECT_EQ(closeUp->GetLogic().GetLastClicked()->GetName(), "note");
}

TEST_F(LocationLifecycleTest, CheatKeysResetTheCameraAndOpenTheMap) {
  // A zoom of 2 makes the first element of the view matrix differ from 1, which lets the checks
  // below tell a moved camera from a reset one.
  studio->GetCamera().MoveTo(cVector3(100.0f, 0.0f, 0.0f), 2.0f, false);
  bench.Tap(0x41);  // F7 outside cheat mode: nothing
  bench.Tap(0x32);
  bench.Step(kLifecycleDt);
  EXPECT_NE(studio->GetCamera().GetViewMatrix()(0, 0), 1.0f);
  EXPECT_NE(GetCurrentGameProfile()->GetVariable("global.map_enabled"), "true");
  // The same two keys are tapped again, so cheat mode is the one thing that differs from the first
  // half.
  SetCheatMode(true);
  bench.Tap(0x41);
  bench.Tap(0x32);
  bench.Step(kLifecycleDt);
  EXPECT_FLOAT_EQ(studio->GetCamera().GetViewMatrix()(0, 0), 1.0f);
  EXPECT_EQ(GetCurrentGameProfile()->GetVariable("global.map_enabled"), "true");
}

TEST_F(LocationLifecycleTest, ShowMarksTheVisitPlaysStartAndHandsTheCloseButtonOver) {
  EXPECT_EQ(Variable("studio", "__visited"), "true");
  for (const char* clip : {"main", "start", "main_not_looped"}) EXPECT_TRUE(IsAnimationPlaying(studio, clip)) << clip;
  // Long enough for "start" to run out, while "main" goes on. The first check needs the clips
  // fresh, so it comes before any further frames.
  bench.Run(2.5, kLifecycleDt);
  EXPECT_TRUE(IsAnimationPlaying(studio, "main"));
  EXPECT_FALSE(IsAnimationPlaying(studio, "start"));

  cLocationForm* frame = Open("room_frame");
  ASSERT_NE(frame, nullptr);
  RunUntilWorking(frame);
  cGameObject* close = frame->FindObject("frame.close");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->IsEnabled());
  cLocationForm* inner = Open("room_inner", frame);
  ASSERT_NE(inner, nullptr);
  // Opening the inner close-up disables the outer one's button at once, and inner->Hide() enables
  // it again within the call, before the inner form has faded out.
  EXPECT_FALSE(close->IsEnabled());
  RunUntilWorking(inner);
  inner->Hide();
  EXPECT_TRUE(close->IsEnabled());
}

TEST_F(LocationLifecycleTest, AnIspyLocationHidesItsFoundItemPictures) {
  cLocationForm* ispy = Open("room_ispy_desk");
  ASSERT_NE(ispy, nullptr);
  // The picture inside the item is hidden, not the item itself, which must stay visible to be
  // found.
  EXPECT_FALSE(ispy->FindObjectByPath("pen.pen_inv")->IsVisible());
  EXPECT_TRUE(ispy->FindObjectByPath("pen")->IsVisible());
  EXPECT_TRUE(studio->FindObjectByPath("door.door_inv")->IsVisible());  // not an i-spy location
}

TEST_F(LocationLifecycleTest, TheDriverHearsOfTheLocationOnlyWhileConnected) {
  screentest::RecordingConnector connector;
  // Must be set before the first close-up opens, since that opening is the one that should go
  // unreported.
  connector.connected = false;
  SetAutoPlayerConnector(&connector);
  cLocationForm* frame = Open("room_frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(connector.sent.empty());
  connector.connected = true;
  RunUntilWorking(frame);
  frame->Hide();
  // Lets the 0.2 s fade-out finish, so that room_frame is gone before the next close-up opens.
  bench.Run(0.3, kLifecycleDt);
  Open("room_bare");
  // Comparing the whole list also shows that neither the unconnected opening nor the hiding of
  // room_frame sent a message.
  EXPECT_EQ(connector.sent, std::vector<std::string>{"change_location room_bare"});
}

// A minigame running over the location goes with it.
TEST(LocationMinigameTest, HidingTheLocationHidesAndDeletesTheRunningMinigame) {
  testsupport::sBenchOptions options = LifecycleBenchOptions();
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/minigames");
  testsupport::cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  cLocationForm* studio = bench.EnterLocation("studio");
  ASSERT_NE(studio, nullptr);
  cMinigameBase* minigame = bench.StartClickToWinMinigame("frame_test");
  ASSERT_NE(minigame, nullptr);
  ASSERT_EQ(g_activeMinigame, minigame);
  // The minigame is deleted during the run below, so a raw pointer could not be tested afterwards;
  // the handle turns null instead.
  const cGameObjectHandle handle = minigame->GetHandle();
  studio->Hide();
  EXPECT_EQ(g_activeMinigame, nullptr);
  // Hide() just marks the minigame for deletion. The object still exists here because no frame has
  // run yet.
  EXPECT_TRUE(minigame->IsDeleteLater());
  bench.Run(0.5, kLifecycleDt);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(LocationLifecycleTest, HideStoresTheMainPositionAndEndsTheFades) {
  bench.Run(0.5, kLifecycleDt);
  cGameObject* door = studio->FindObjectByPath("door");
  // Five seconds is far longer than the test waits, so the door can be invisible below only
  // because Hide() carries the fade to its end, and the profile must record that end state.
  studio->GetDelays().AddFade(door, false, false, 5.0f);
  studio->Hide();
  EXPECT_EQ(studio->GetDelays().GetFadeCount(), 0u);
  EXPECT_FALSE(door->IsVisible());
  EXPECT_FALSE(GetCurrentGameProfile()->GetLocationRecord("studio").GetLastVisibility("door"));
  // About half a second of frames has run, hence the loose bounds. std::stof throws on an empty
  // string, so a position that was not stored fails the test as well.
  const float main = std::stof(Variable("studio", "__sys_main_pos"));
  EXPECT_GT(main, 0.4f);
  EXPECT_LT(main, 2.0f);
}

TEST_F(LocationLifecycleTest, ExitToRootClosesTheWholeChain) {
  cLocationForm* frame = Open("room_frame");
  ASSERT_NE(frame, nullptr);
  RunUntilWorking(frame);
  cLocationForm* inner = Open("room_inner", frame);
  ASSERT_NE(inner, nullptr);
  RunUntilWorking(inner);
  // The flag must be set before Hide(), which passes the closing on: the outer close-up is already
  // disappearing when the call returns.
  inner->SetExitToRoot(true);
  inner->Hide();
  EXPECT_EQ(frame->GetState(), gfsDisappear);
  bench.Run(0.5, kLifecycleDt);
  EXPECT_EQ(studio->GetOpenCloseUp(), nullptr);
}

// Leave with a close-up open and a thread waiting, come back: the threads
// go on where they waited and the close-up is open before the show.
TEST_F(LocationLifecycleTest, ALaterVisitResumesTheSavedThreadsAndTheOpenCloseUp) {
  bench.Run(1.0, kLifecycleDt);
  cLocationForm* frame = Open("room_frame");
  ASSERT_NE(frame, nullptr);
  RunUntilWorking(frame);
  GameMainForm* screen = GetGameMainForm();
  screen->GoToLocation("hall", "");
  // Both conditions are needed: the name shows that the new location is current, phase 0 that the
  // change is over. The limit of 120 frames is 6 s.
  for (int frame = 0; frame < 120 && !(screen->GetPhase() == 0 && screen->GetCurrentLocation()->GetName() == "hall");
       ++frame)
    bench.Step(kLifecycleDt);
  ASSERT_EQ(screen->GetCurrentLocation()->GetName(), "hall");
  LocationFormProfile& record = GetCurrentGameProfile()->GetLocationRecord("studio");
  EXPECT_EQ(record.m_openWindow, "room_frame");
  // Still empty, so the thread was saved in the middle of its wait and had not gone past it.
  EXPECT_TRUE(Variable("studio", "waited").empty());

  screen->GoToLocation("studio", "");
  for (int frame = 0; frame < 120 && !(screen->GetPhase() == 0 && screen->GetCurrentLocation()->GetName() == "studio");
       ++frame)
    bench.Step(kLifecycleDt);
  // The form made for this visit replaces the pointer from SetUp().
  studio = screen->GetCurrentLocation();
  ASSERT_EQ(studio->GetName(), "studio");
  ASSERT_NE(studio->GetOpenCloseUp(), nullptr);
  EXPECT_EQ(studio->GetOpenCloseUp()->GetName(), "room_frame");
  EXPECT_TRUE(studio->GetOpenCloseUp()->IsVisible());
  EXPECT_FALSE(bench.LogHas("Can not load script state"));
}

// Forms built directly with the script profile double.
class LocationFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::sBenchOptions options;
    options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/location/data"};
    bench = std::make_unique<testsupport::cGameBench>(options);
    ASSERT_TRUE(bench->Start());
  }
  // The order matters: the fake screen lets go of the form first, then the form is deleted, and
  // the bench goes last because the form hangs in its scene.
  void TearDown() override {
    screen.current = nullptr;
    form.reset();
    bench.reset();
  }

  std::unique_ptr<testsupport::cGameBench> bench;
  scripttest::FakeScriptProfile profile;
  scripttest::FakeGameScreen screen;
  std::unique_ptr<cLocationForm> form;
};

TEST_F(LocationFrameTest, TheSecondUpdateAfterLoadingRunsWithDtZero) {
  form.reset(new cLocationForm("studio"));
  form->SetParent(bench->Scene()->GetRoot(), false);
  screen.current = form.get();
  ASSERT_TRUE(form->LoadScenario());
  // The three calls count 0.5, 0 and 0.25, which gives 0.75; the second call's own 0.5 is dropped.
  form->Update(0.5f);
  form->Update(0.5f);
  form->Update(0.25f);
  EXPECT_FLOAT_EQ(form->GetTime(), 0.75f);
}

}  // namespace

// The offscreen OpenGL device draws a close-up through its render target:
// half way through its fade it is half over the location.
TEST(LocationFadePictureTest, AMidFadeFrameBlendsTheCloseUpOverTheLocation) {
  testsupport::sBenchOptions options = LifecycleBenchOptions();
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/forms/shared");
  options.pixels = true;
  testsupport::cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  cLocationForm* room = bench.EnterLocation("tint_room");
  ASSERT_NE(room, nullptr);
  cLocationForm* closeUp = room->GetSublocations().GetOrCreate("tint_closeup");
  ASSERT_NE(closeUp, nullptr);
  // The same steps as the fixture's Open(): they use up the restarted frame timer and the form's
  // frame of dt 0, so that the two steps after opening give exactly 2 * 0.25 = 0.5.
  bench.Step(kLifecycleDt);
  closeUp->Update(0.0f);
  closeUp->Update(0.0f);
  room->GetSublocations().Open(closeUp);
  bench.Step(kLifecycleDt);
  bench.Step(kLifecycleDt);
  ASSERT_NEAR(TargetAlpha(closeUp), 0.5f, 1e-4f);
  const testsupport::sRgb middle = bench.Pixel(512, 384);
  // A point the close-up doesn't cover, so it keeps the location's red during the fade.
  const testsupport::sRgb outside = bench.Pixel(100, 100);
  // Half of the green close-up over the red location gives about 128 in both channels. The
  // tolerance is wider here than for the unmixed colours.
  EXPECT_NEAR(middle.r, 128, 24);
  EXPECT_NEAR(middle.g, 128, 24);
  EXPECT_NEAR(outside.r, 255, 8);
  EXPECT_NEAR(outside.g, 0, 8);
  RunUntilWorkingFor(bench, closeUp);
  const testsupport::sRgb whole = bench.Pixel(512, 384);
  EXPECT_NEAR(whole.r, 0, 8);
  EXPECT_NEAR(whole.g, 255, 8);
}

// The heroine's home puts an open diary away and gives it back when left.
TEST(LocationHomeTest, TheHomeKeepsTheDiaryAwayUntilItIsLeft) {
  testsupport::cGameBench bench(LifecycleBenchOptions());
  ASSERT_TRUE(bench.Start());
  cDiaryBase* diary = nullptr;
  sGameScreenCreators creators;
  // The creator writes to a local variable through its capture, so it must not outlive this test;
  // the creators are reset at the end for that reason.
  creators.diary = [&diary](cGameObject* layer) {
    diary = new cDiaryBase("diary", nullptr);
    GetSceneManager()->PostDeferred(diary, layer, SharedPtr<cObjectHandler>());
    return diary;
  };
  // Has to come before the location is entered, as the diary is created on the way in.
  SetGameScreenCreators(creators);
  ASSERT_NE(bench.EnterLocation("studio"), nullptr);
  ASSERT_NE(diary, nullptr);
  diary->Show();
  // Kept over the trip (as from its map): a diary that closes with the
  // location would be gone before the home is shown.
  diary->SetCloseWithLocation(false);
  GameMainForm* screen = GetGameMainForm();
  // A reference, so both visits read the current value: "1" while the home holds the diary back,
  // "0" once it has been left.
  std::string& wasVisible = GetCurrentGameProfile()->GetVariable("pellacorn.__diary_was_visible");
  for (const char* location : {"pellacorn", "studio"}) {
    screen->GoToLocation(location, "");
    for (int frame = 0; frame < 120 && !(screen->GetPhase() == 0 && screen->GetCurrentLocation()->GetName() == location);
         ++frame)
      bench.Step(kLifecycleDt);
    ASSERT_EQ(screen->GetCurrentLocation()->GetName(), location);
    if (std::string(location) == "pellacorn") {
      EXPECT_EQ(wasVisible, "1");
      EXPECT_FALSE(diary->IsOpen());
    }
  }
  EXPECT_EQ(wasVisible, "0");
  SetGameScreenCreators(sGameScreenCreators());
}

// A carried scene object is dropped first when its location hides.
TEST(LocationDropTest, HidingWithASelectedObjectRaisesItsDropEventsAndLetsItGo) {
  testsupport::cGameBench bench(LifecycleBenchOptions());
  ASSERT_TRUE(bench.Start());
  cLocationForm* room = bench.EnterLocation("room");
  ASSERT_NE(room, nullptr);
  room->GetSelectableItems().Select("vase");
  ASSERT_EQ(room->GetSelectableItems().GetSelected(), "vase");
  // No frame runs between this call and the checks, so Hide() itself must raise both events, the
  // one named after the object and the general one, and clear the selection.
  room->Hide();
  LocationFormProfile* record = room->GetRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->HasEvent("on_drop_vase"));
  EXPECT_TRUE(record->HasEvent("on_drop_*"));
  EXPECT_TRUE(room->GetSelectableItems().GetSelected().empty());
}
