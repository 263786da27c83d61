// The demo's first location script runs on a shell location form inside the
// started game, and resumes from what it saved in the player's profile.
#include "RunnerTestSupport.h"
#include "location/cSublocationList.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "support/DemoRoomIntro.h"
#include "support/cGameBench.h"

using scripttest::FakeScriptProfile;

namespace {

// Stands in for "music", the first command of the demo's "on_run": counts
// its runs and fires, so the commands nested in it run.
int g_demoOnRunCount = 0;
class cCountingMusicCmd : public cCommand {
 public:
  void Start() override {}
  CommandStatus Update() override {
    ++g_demoOnRunCount;
    return CommandStatus::Done;
  }
  std::string GetName() const override { return "music"; }
};

cLocationForm* ShowDemoRoom(testsupport::cGameBench& bench, bool expectSavedThreads) {
  auto* form = new cLocationForm("demo_room", bench.Scene()->GetRoot());
  form->SelectState(gfsWorking);
  EXPECT_TRUE(form->GetLogic().LoadScript());
  EXPECT_EQ(form->GetLogic().LoadScriptThreads(), expectSavedThreads);
  form->GetLogic().OnShow();
  return form;
}

TEST(DemoRoomScript, RunsSixtyFramesOnAShellFormAndResumesFromTheProfile) {
  testsupport::sBenchOptions options;
  options.folder = MV_DEMO_PACKS_DIR;
  testsupport::cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  ASSERT_TRUE(GetCommandFactory()->Replace("music", &NewCommand<cCountingMusicCmd>));
  FakeScriptProfile profile;

  cLocationForm* form = ShowDemoRoom(bench, false);
  bench.Run(1.0);
  EXPECT_EQ(bench.Frames(), 60);
  EXPECT_EQ(g_demoOnRunCount, 1);
  cScenarioScript* script = form->GetLogic().GetScenario().GetScript();
  EXPECT_EQ(script->GetCurrentStateName(), "startup");
  // The lamp glows and the door's intro ran through (no scene: nothing fades).
  std::vector<FakeScriptProfile::Command> door, lamp;
  for (const FakeScriptProfile::Command& command : profile.records["demo_room"].commands)
    (command.path == "door" ? door : lamp).push_back(command);
  EXPECT_EQ(door, (std::vector<FakeScriptProfile::Command>{{rcClickEnable, "door", "false", ""},
                                                           {rcVisible, "door", "true", ""},
                                                           {rcAlpha, "door", "1.000000", ""},
                                                           {rcClickEnable, "door", "true", ""}}));
  EXPECT_EQ(lamp, (std::vector<FakeScriptProfile::Command>{{rcPlayAnimationLoop, "lamp", "glow", "true"},
                                                           {rcPlayAnimation, "lamp", "glow", ""}}));
  EXPECT_EQ(form->GetLogic().GetRandomAnimations().size(), 2u);
  form->GetLogic().SaveScriptThreads();
  EXPECT_GT(profile.records["demo_room"].stateStream.GetSize(), 0u);

  delete form;
  GetScenarioScriptStorage()->Clear();
  form = ShowDemoRoom(bench, true);
  EXPECT_NE(form->GetLogic().GetScenario().GetScript(), script);
  EXPECT_EQ(form->GetLogic().GetScenario().GetScript()->GetCurrentStateName(), "startup");
  bench.Run(1.0);
  EXPECT_EQ(g_demoOnRunCount, 2);
  for (const std::string& line : bench.LogLines()) EXPECT_EQ(line.find("ABORTING"), std::string::npos) << line;
  // The form stays in the tree: the teardown deletes it after the cache.
}

// The study entered on the game bench from the packs: its script shows the
// panel; once the title card and the heroine's first line are clicked away
// the desk opens its hidden-object close-up, a click outside it closes it,
// the door opens its lock's close-up until the lock has opened it, and then
// walks to the hall with footsteps.
TEST(DemoRoomScript, TheDeskOpensItsCloseUpAndTheDoorLeadsThroughItsLockToTheHall) {
  testsupport::sBenchOptions options;
  options.folder = MV_DEMO_PACKS_DIR;
  options.profileCreator = &CreateGameProfile;
  testsupport::cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  cLocationForm* room = bench.EnterLocation("demo_room");
  ASSERT_NE(room, nullptr);
  GameMainForm* screen = GetGameMainForm();
  testsupport::DismissDemoRoomIntro(bench);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(screen->IsPanelVisible());
  bench.Click({832, 504});  // desk
  bench.Run(0.1);
  cLocationForm* desk = room->GetOpenCloseUp();
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->GetName(), "demo_ispy_desk");
  bench.Run(2.0);
  EXPECT_EQ(desk->GetState(), gfsWorking);
  bench.Click({20, 740});  // outside the desk top: the closer closes it
  bench.Run(1.0);
  ASSERT_EQ(room->GetOpenCloseUp(), nullptr);

  bench.Click({180, 464});  // door
  bench.Run(2.0);
  cLocationForm* lock = room->GetOpenCloseUp();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->GetName(), "demo_lock");
  bench.Click(bench.ScreenPointOf(lock->FindChildRecursive("close")));
  bench.Run(1.0);
  ASSERT_EQ(room->GetOpenCloseUp(), nullptr);
  // What the lock's code does: the study hears "lock_open".
  GetCurrentGameProfile()->GetVariable("demo_room.door_open") = "true";

  bench.Click({180, 464});  // door
  bench.Run(2.0);
  ASSERT_NE(screen->GetCurrentLocation(), nullptr);
  EXPECT_EQ(screen->GetCurrentLocation()->GetName(), "demo_hall");
  int footsteps = 0;
  for (const auto& entry : bench.Sounds()) footsteps += entry.start && entry.name == "footsteps_outdoors";
  EXPECT_EQ(footsteps, 1);
}

}  // namespace
