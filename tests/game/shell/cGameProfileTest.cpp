/*
 * Exercises the saved state of one player: variables kept in records per location, inventory,
 * running i-spies, open windows, script streams and the two kinds of reset. Most tests work on a
 * stand-alone profile that the fixture builds on first use, write through one method and read back
 * through another or straight from the record. Two tests go through the script interface, the
 * second of them with a real profile manager and a selected player. Finding must leave the records
 * as they are while getting may add to them, and many checks depend on that difference.
 */
#include "shell/cGameProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ConfigTestSupport.h"
#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cApplicationConfig.h"
#include "frontend/ProfileFiles.h"
#include "frontend/cProfileManager.h"
#include "scene/cGameForm.h"
#include "support/FakeLocationForm.h"
#include "support/FakeScenarioManager.h"
#include "support/TestFolders.h"

namespace {

using testsupport::FakeLocationForm;
using testsupport::FakeScenarioManager;

// A fresh profile per test; every singleton it touches goes afterwards.
class GameProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { SingletoneBase::DestroyAll(); }
  // The profile is destroyed first, so the singletons still exist while its destructor runs.
  void TearDown() override {
    m_profile.reset();
    SingletoneBase::DestroyAll();
  }

  // Built on the first call, after SetUp has cleared the singletons. A test that never calls it,
  // such as the one with the profile manager, has no second profile beside the player's.
  cGameProfile& Profile() {
    if (!m_profile) m_profile = std::make_unique<cGameProfile>();
    return *m_profile;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    Profile().GetLocationNames(names);
    return names;
  }
  // Counts the captured lines at info level whose whole text is equal, so a trailing newline is
  // part of the match. The test has to hold a LogCapture while the lines are written.
  static int InfoLines(const std::string& text) {
    int count = 0;
    for (const cfgtest::CapturedLine& line : cfgtest::LogCapture::Lines())
      count += line.level == llInfo && line.message == text ? 1 : 0;
    return count;
  }

  std::unique_ptr<cGameProfile> m_profile;
};

TEST_F(GameProfileTest, VariableTextsNameTheirRecordAndName) {
  // Needed before the loop, since a text without a dot is looked up in the current location.
  Profile().SetCurrentLocation("location_1_1");
  const struct {
    const char* text;
    const char* record;
    const char* name;
  } cases[] = {
      {"music", "location_1_1", "music"},  // no dot: the current location
      {".x", "", "x"},                     // the record of the empty name
      {"a.b.c", "a", "b.c"},               // further dots belong to the name
      {"global.ce_mode", "global", "ce_mode"},
  };
  for (const auto& c : cases) {
    Profile().GetVariable(c.text) = std::string("value of ") + c.text;
    // The value is written through the full text and read straight from the record's map, which
    // proves where the text was split. For "a.b.c" that is record "a" and variable "b.c".
    LocationFormProfile* record = Profile().FindLocation(c.record);
    ASSERT_NE(record, nullptr) << c.text;
    EXPECT_EQ(record->m_variables[c.name], std::string("value of ") + c.text) << c.text;
    EXPECT_EQ(Profile().FindVariable(c.text), std::string("value of ") + c.text);
  }
}

TEST_F(GameProfileTest, FindingCreatesNothingWhileGettingCreatesRecordAndVariable) {
  // A new profile already has some records, so the list is compared with this starting point and
  // not with an empty one.
  const std::vector<std::string> before = Names();
  EXPECT_EQ(Profile().FindVariable("location_9.__visited"), "");
  EXPECT_FALSE(Profile().IsVisited("location_9"));
  EXPECT_EQ(Names(), before) << "no record for a location never entered";

  Profile().GetVariable("location_9.__visited") = "true";
  EXPECT_TRUE(Profile().IsVisited("location_9"));
  EXPECT_EQ(Names().size(), before.size() + 1);
}

TEST_F(GameProfileTest, FlagsTestForExactlyTrueButTheSystemPanelAlsoTakesOne) {
  const struct {
    const char* value;
    bool flag;
    bool sysPanel;
  } cases[] = {{"true", true, true}, {"True", false, false}, {"1", false, true}, {"", false, false}};
  // All four variables get the same value in each pass. "True" fails everywhere because the
  // comparison is case-sensitive, and "1" passes for the system panel alone.
  for (const auto& c : cases) {
    for (const char* name : {"global.ce_mode", "global.game_finished", "global.ce_finished", "global.__sys_panel"})
      Profile().GetVariable(name) = c.value;
    EXPECT_EQ(Profile().IsCeMode(), c.flag) << c.value;
    EXPECT_EQ(Profile().IsGameFinished(), c.flag) << c.value;
    EXPECT_EQ(Profile().IsCeFinished(), c.flag) << c.value;
    EXPECT_EQ(Profile().GetSysPanel(), c.sysPanel) << c.value;
  }
  Profile().SetSysPanel(false);
  EXPECT_EQ(Profile().FindVariable("global.__sys_panel"), "false");
}

TEST_F(GameProfileTest, InventoryCountsAddUpAndAnEntryAtZeroGoes) {
  cGameProfile& profile = Profile();
  profile.AddInventoryItem("key", 1);
  profile.AddInventoryItem("coin", 1);
  profile.AddInventoryItem("key", 1);
  EXPECT_EQ(profile.GetInventory(), (std::vector<cGameProfile::InventoryEntry>{{"key", 2}, {"coin", 1}}));

  // 2 - 2 leaves key at zero and removes it. The lamp is not in the list, and a count of -1 or 0
  // does not put it there.
  profile.AddInventoryItem("key", -2);
  profile.AddInventoryItem("lamp", -1);
  profile.AddInventoryItem("lamp", 0);
  EXPECT_EQ(profile.GetInventory(), (std::vector<cGameProfile::InventoryEntry>{{"coin", 1}}));

  profile.AddInventoryItem("coin", 1);
  // 1 + 1 - 3 gives -1. An entry goes when its sum is exactly zero, so this one remains with its
  // negative count.
  profile.AddInventoryItem("coin", -3);
  EXPECT_EQ(profile.GetInventory(), (std::vector<cGameProfile::InventoryEntry>{{"coin", -1}}))
      << "a count below zero stays";
}

TEST_F(GameProfileTest, ResetForTheBonusChapterKeepsTheFinishedGameAndTheRecordsGo) {
  cGameProfile& profile = Profile();
  profile.GetVariable("global.game_finished") = "true";
  profile.SetExpertMode(true);
  profile.SetTutorialsEnabled(false);
  // Six different values, so the check after the reset shows which position was cleared.
  profile.GetStatsRecord().m_counters = {1, 2, 3, 4, 5, 6};
  profile.GetStatsRecord().m_seTime = 100.0f;
  profile.GetVariable("location_1_1.music") = "theme";
  profile.AddInventoryItem("key", 1);
  profile.IspyStarted("location_1_1.ispy", "text");
  profile.SetCurrentLocation("location_1_1");
  profile.GetCursorState().hintCounter = 3;

  profile.Reset(true);

  EXPECT_EQ(profile.FindVariable("global.game_finished"), "true");
  EXPECT_EQ(profile.FindVariable("global.ce_finished"), "false");
  EXPECT_TRUE(profile.IsCeMode());
  EXPECT_TRUE(profile.IsExpertMode());
  EXPECT_FALSE(profile.IsTutorialsEnabled());
  // Only the counter at index 4 starts again, from 5 to 0. The other counters and the time of the
  // main game carry over into the bonus chapter.
  EXPECT_EQ(profile.GetStatsRecord().m_counters, (std::vector<int>{1, 2, 3, 4, 0, 6}));
  EXPECT_EQ(profile.GetStatsRecord().m_seTime, 100.0f);
  // The record of location_1_1, made above by writing its variable, is gone. The four names left
  // are the ones a reset profile starts with.
  EXPECT_EQ(Names(), (std::vector<std::string>{"global", "gpanel", "locations_map", "pellacorn"}));
  EXPECT_TRUE(profile.GetInventory().empty());
  EXPECT_TRUE(profile.GetIspyStates().empty());
  EXPECT_EQ(profile.GetCurrentLocation(), "");
  EXPECT_EQ(profile.GetCursorState().hintCounter, 20u);
}

TEST_F(GameProfileTest, ResetForANewGameStartsOverButKeepsTheMusicState) {
  cGameProfile& profile = Profile();
  EXPECT_EQ(profile.GetCursorState().hintCounter, 20u) << "a new profile starts reset";
  profile.GetVariable("global.game_finished") = "true";
  profile.SetExpertMode(true);
  profile.GetStatsRecord().m_counters[2] = 7;
  profile.GetCursorState().hintCounter = 0;
  profile.GetCursorState().objectPaths.push_back("room.key");
  profile.GetVariable("gpanel.panel_visible") = "false";
  // The size includes the terminating zero, so 12 bytes are written and 12 must still be there
  // after the reset.
  const char music[] = "music state";
  profile.GetMusicState().Write(music, sizeof music);

  profile.Reset(false);

  EXPECT_EQ(profile.GetCursorState().hintCounter, 20u);
  EXPECT_TRUE(profile.GetCursorState().objectPaths.empty());
  EXPECT_EQ(profile.FindVariable("gpanel.panel_visible"), "true");
  EXPECT_EQ(profile.FindVariable("global.show_help"), "true");
  EXPECT_EQ(profile.FindVariable("global.ce_mode"), "false");
  // The empty text means the variable has no value at all. After the reset for the bonus chapter
  // the same variable is still "true".
  EXPECT_EQ(profile.FindVariable("global.game_finished"), "") << "a new game forgets the finished flags";
  EXPECT_FALSE(profile.IsExpertMode());
  EXPECT_EQ(profile.GetStatsRecord().m_counters, std::vector<int>(6, 0));
  EXPECT_EQ(profile.GetMusicState().GetSize(), sizeof music);
}

TEST_F(GameProfileTest, AnIspyIsRecordedWhileItRunsAndItsVariableFollows) {
  cfgtest::LogCapture log;
  cGameProfile& profile = Profile();
  cIspyState& started = profile.IspyStarted("a.b", "spirits");
  EXPECT_EQ(started.type, "spirits");
  EXPECT_FALSE(started.active);
  EXPECT_EQ(InfoLines("Ispy \"a.b\" started"), 1);
  // The i-spy name is split at its first dot like a variable text: "a.b" puts "b.ispy_started"
  // into record "a".
  EXPECT_EQ(profile.FindLocation("a")->m_variables["b.ispy_started"], "true");

  cIspyState* found = profile.FindIspyRecord("a.b");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->type, "spirits");
  EXPECT_EQ(profile.FindIspyRecord("a"), nullptr) << "names match exactly";

  // A second running i-spy shows that finishing removes the named entry and no other.
  profile.IspyStarted("c", "text");
  profile.IspyFinished("a.b");
  EXPECT_EQ(profile.FindIspyRecord("a.b"), nullptr);
  ASSERT_EQ(profile.GetIspyStates().size(), 1u);
  EXPECT_EQ(profile.GetIspyStates()[0].name, "c");
  EXPECT_EQ(InfoLines("Ispy \"a.b\" finished"), 1);
  // The variable is kept and set to "false", so a finished i-spy can be told from one that was
  // never started, which would read as empty.
  EXPECT_EQ(profile.FindVariable("a.b.ispy_started"), "false");

  profile.IspyFinished("a.b");
  EXPECT_EQ(InfoLines("Ispy \"a.b\" finished"), 1) << "an unknown i-spy is ignored silently";
}

TEST_F(GameProfileTest, CurrentLocationIgnoresEmptyAndUnchangedNames) {
  cfgtest::LogCapture log;
  cGameProfile& profile = Profile();
  // Going from x to y moves x into the history. The repeated y and the empty name leave both the
  // current location and the history as they are, and the empty one also logs a line.
  profile.SetCurrentLocation("x");
  profile.SetCurrentLocation("y");
  profile.SetCurrentLocation("y");
  profile.SetCurrentLocation("");
  EXPECT_EQ(InfoLines("Empty location\n"), 1);
  EXPECT_EQ(profile.GetCurrentLocation(), "y");
  EXPECT_EQ(profile.GetHistory().GetEarlier(), (std::list<std::string>{"x"})) << "no second entry for y";
}

TEST_F(GameProfileTest, OpenWindowsStoreOnlyAWorkingCloseUpAndKeepAMissingParent) {
  FakeLocationForm room("room"), closeUp("room_cu"), hall("hall");
  cGameProfile& profile = Profile();
  // A parent planted in advance. The room itself has none, so each pass of the loop must leave
  // this value standing.
  profile.GetLocationRecord("room").m_parentLocation = "earlier";

  // A close-up is stored when three things hold together: the room is not leaving, it has a
  // close-up, and that close-up is in the working state. The first row meets all three, and each
  // later row breaks one.
  const struct {
    bool leaving;
    cLocationForm* closeUp;
    int closeUpState;
    const char* stored;
  } cases[] = {
      {false, &closeUp, gfsWorking, "room_cu"},
      {true, &closeUp, gfsWorking, ""},
      {false, nullptr, gfsWorking, ""},
      {false, &closeUp, gfsDisappear, ""},
  };
  for (const auto& c : cases) {
    room.leaving = c.leaving;
    room.closeUp = c.closeUp;
    closeUp.SelectState(c.closeUpState);
    // Planted again in each pass, so an empty result proves that the field was cleared and not
    // merely left unwritten.
    profile.GetLocationRecord("room").m_openWindow = "stale";
    profile.StoreOpenWindows(room);
    EXPECT_EQ(profile.FindLocation("room")->m_openWindow, c.stored) << c.leaving << " " << c.closeUpState;
    EXPECT_EQ(profile.FindLocation("room")->m_parentLocation, "earlier") << "no parent keeps the field";
  }

  // With a parent present the field is written, here into a record for room_cu that did not exist
  // before the call.
  closeUp.parentLocation = &hall;
  profile.StoreOpenWindows(closeUp);
  EXPECT_EQ(profile.FindLocation("room_cu")->m_parentLocation, "hall") << "the record is made when missing";
}

TEST_F(GameProfileTest, ScriptThreadsGoThroughTheRecordsStreamFromItsStart) {
  cGameProfile& profile = Profile();
  FakeScenarioManager scenario;
  EXPECT_FALSE(profile.LoadScriptThreads("room", scenario));
  // handedAt tells at which position the fake received the stream. Still at its starting value, it
  // shows that the load stopped before reaching the runner.
  EXPECT_EQ(scenario.handedAt, UINT32_MAX) << "no record: the runner is not asked";

  // Saving makes the missing record, which is why the loads below succeed where the first one
  // failed.
  profile.SaveScriptThreads("room", scenario);
  EXPECT_EQ(scenario.handedAt, 0u);
  profile.SaveScriptThreads("room", scenario);
  EXPECT_EQ(scenario.handedAt, 0u) << "a second save starts over";

  EXPECT_TRUE(profile.LoadScriptThreads("room", scenario));
  EXPECT_EQ(scenario.handedAt, 0u);
  EXPECT_TRUE(profile.LoadScriptThreads("room", scenario)) << "the stream is rewound before every load";
}

TEST_F(GameProfileTest, TheScriptsReachTheRecordsThroughTheirSeam) {
  cGameProfile& profile = Profile();
  IScriptProfile& scripts = profile;
  // These three lookups report a missing record and do not make one. The GetVariable call after
  // them does.
  EXPECT_FALSE(scripts.HasLocation("room"));
  EXPECT_EQ(scripts.FindVariable("room", "x"), nullptr);
  EXPECT_EQ(scripts.GetScriptStream("room", eScriptStream::State, false), nullptr);
  // Scripts pass location and name separately, so "a.b" is the whole name. The profile's own text
  // "room.a.b" is split at its first dot and reaches the same variable.
  scripts.GetVariable("room", "a.b") = "1";
  EXPECT_EQ(profile.FindVariable("room.a.b"), "1");
  // Addresses are compared, so the scripts must get the record's own stream and not a copy.
  EXPECT_EQ(scripts.GetScriptStream("room", eScriptStream::Threads, false),
            &profile.FindLocation("room")->m_scriptThreads);

  // Set before the commands are added, because each command is stamped with the running time of
  // its record.
  profile.GetLocationRecord("room").m_runningTime = 2.5f;
  scripts.AddCommand("room", rcVisible, "door", "true", "");
  // The first argument is empty here, so the "true" after it is dropped and the argument list
  // stays empty.
  scripts.AddCommand("room", rcPlayAnimationLoop, "door", "", "true");
  const std::list<cLocationCommand>& log = profile.FindLocation("room")->m_commands;
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log.front().args, (std::vector<std::string>{"true"}));
  EXPECT_EQ(log.front().time, 2.5f);
  EXPECT_TRUE(log.back().args.empty()) << "a second argument needs a first";

  // Last states, events and the running time; none reach a missing record.
  scripts.AddCommand("room", rcVisible, "door", "false", "");
  scripts.AddCommand("room", rcClickEnable, "door", "true", "");
  // The log holds "true" and then "false" for the door, and the later command decides. The knob
  // has no command of its own and does not take over the state of the door.
  EXPECT_FALSE(scripts.GetLastVisibility("room", "door"));
  EXPECT_TRUE(scripts.GetLastClickEnable("room", "door"));
  EXPECT_FALSE(scripts.GetLastClickEnable("room", "door.knob"));
  scripts.AddEvent("room", "complete");
  // The hall has no record, so the event is dropped and the call must not create one. The same
  // goes for its running time below, which reads 0.
  scripts.AddEvent("hall", "complete");
  EXPECT_TRUE(scripts.HasEvent("room", "complete"));
  EXPECT_FALSE(scripts.HasLocation("hall"));
  scripts.RemoveEvent("room", "complete");
  EXPECT_FALSE(scripts.HasEvent("room", "complete"));
  scripts.AddRunningTime("room", 0.5f);
  scripts.AddRunningTime("hall", 0.5f);
  EXPECT_EQ(scripts.GetRunningTime("room"), 3.0f);
  EXPECT_EQ(scripts.GetRunningTime("hall"), 0.0f);
}

TEST_F(GameProfileTest, TheScriptsReachTheCurrentPlayersGameProfile) {
  EXPECT_EQ(GetScriptProfile(), nullptr) << "no player yet";
  ForgetProfileFolders();
  const std::string folder = testfolders::MakeProcessFolder("game_profile");
  ASSERT_FALSE(folder.empty());
  // Set ahead of Init so that the manager works in a folder of this process.
  GetApplicationConfig()->SetString("engine_directory", folder);
  cProfileManager* manager = GetProfileManager();
  // The creator makes the manager build cGameProfile objects, which GetCurrentGameProfile needs in
  // order to return one.
  manager->Init(&CreateGameProfile, nullptr, 30, 1);
  ASSERT_TRUE(manager->CreateProfile(u"Ann"));
  ASSERT_TRUE(manager->SelectProfile(u"Ann"));

  cGameProfile* current = GetCurrentGameProfile();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(GetScriptProfile(), static_cast<IScriptProfile*>(current));
  GetScriptProfile()->GetVariable("room", "door") = "open";
  EXPECT_EQ(current->FindVariable("room.door"), "open");
  manager->DeleteProfile(u"Ann");
  // Deleting the selected player leaves no current profile, so scripts get null again and must be
  // ready for it.
  EXPECT_EQ(GetScriptProfile(), nullptr);
  ForgetProfileFolders();
}

}  // namespace
