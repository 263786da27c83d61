// The script command "journey": diary entries, goals, aims and map access in
// the current game profile.
#include "scenario/cJourneyCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/location/GameTypesBench.h"
#include "foundation/cXmlDocument.h"
#include "gui/cLocationsMap.h"
#include "scenario/IGameScreen.h"
#include "scenario/cCommandFactory.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

// The game screen as the command sees it: the diary's map and the page count.
struct JourneyScreen : IGameScreen {
  // Registered for the lifetime of the fixture that holds it, so commands find a screen in these
  // tests and none is left behind afterwards.
  JourneyScreen() { SetGameScreen(this); }
  ~JourneyScreen() override { SetGameScreen(nullptr); }
  cLocationForm* GetCurrentLocation() override { return nullptr; }
  cGameObject* GetGamePanel() override { return nullptr; }
  cGameObject* GetLocationsMap() override { return map; }
  // Counts calls, not distinct pages, so a repeated entry shows up here even when the journal
  // keeps one.
  void AddDiaryPage() override { ++pages; }
  // Null until a test supplies a map, which stands for a game without a diary.
  cGameObject* map = nullptr;
  int pages = 0;
};

class JourneyCmdTest : public gametypestest::MapPlayerTest {
 protected:
  // Takes the items only, wraps them in the root element and goes through the factory and the
  // parser as a script would. A failed assertion leaves this helper, not the calling test.
  void Run(const std::string& items) {
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText("<journey>" + items + "</journey>"));
    std::unique_ptr<cCommand> command(GetCommandFactory()->Create("journey"));
    ASSERT_TRUE(command->Parse(document.GetRoot()));
    cCommand* waiting = nullptr;
    EXPECT_EQ(command->Run(waiting), CommandStatus::Finished);
  }
  static bool Allowed(const std::string& location) {
    // The mask leaves just the reachable bit, and the conversion to bool turns it into yes or no.
    return GetLocationMapFlags(location) & LocationFormProfile::kMapReachable;
  }

  JourneyScreen screen;
};

TEST_F(JourneyCmdTest, DiaryEntriesGoalsAndAimsKeepOneRecordEach) {
  Run("<item name=\"diary\" a=\"page_1\"/><item name=\"diary\" a=\"page_1\"/>"
      "<item name=\"add_goal\" a=\"g1\"/><item name=\"add_goal\" a=\"g2\"/><item name=\"add_goal\" a=\"g1\"/>"
      "<item name=\"remove_goal\" a=\"g1\"/><item name=\"unknown\" a=\"x\"/>"
      "<item name=\"add_aim\" a=\"aim_1\" b=\"5\"/><item name=\"add_aim\" a=\"aim_1\"/>"
      "<item name=\"complete_aim\" a=\"aim_1\"/><item name=\"complete_aim\" a=\"aim_none\"/>");
  EXPECT_EQ(profile->GetJournalPages(), std::vector<std::string>{"page_1"});
  // The page is stored once, but both "diary" items notify the screen.
  EXPECT_EQ(screen.pages, 2);
  // The second "add_goal" for g1 makes no duplicate, so a single removal takes it out and leaves
  // g2.
  EXPECT_EQ(profile->GetDiaryGoals(), std::vector<std::string>{"g2"});
  // Adding aim_1 again reuses its entry, and completing the unknown aim_none creates nothing.
  ASSERT_EQ(profile->GetAims().size(), 1u);
  EXPECT_EQ(profile->GetAims()[0].state, asComplete);
  EXPECT_EQ(profile->GetAims()[0].id, "aim_1");
  // The last "add_aim" carries no `b`, and the entry that remains has an empty text.
  EXPECT_TRUE(profile->GetAims()[0].text.empty());
}

TEST_F(JourneyCmdTest, MapAccessForAllReachesVisitedLocationsAndANameOnlyThatOne) {
  auto* diary = new cGameForm("diary", bench->Scene()->GetDefaultCamera());
  screen.map = new cLocationsMap("locations_map", diary);
  // One location is marked as visited and the other gets a bare record, so "all" has to tell
  // visiting from merely having a record.
  profile->GetVariable("location_1_1", "__visited") = "true";
  profile->GetLocationRecord("location_2_1");  // a record, never visited
  Run("<item name=\"map_allow\" a=\"all\"/>");
  EXPECT_TRUE(Allowed("location_1_1"));
  EXPECT_FALSE(Allowed("location_2_1"));
  // Access by name ignores the visited mark in both directions: the unvisited location opens and
  // the visited one closes.
  Run("<item name=\"map_allow\" a=\"location_2_1\"/><item name=\"map_deny\" a=\"location_1_1\"/>");
  EXPECT_TRUE(Allowed("location_2_1"));
  EXPECT_FALSE(Allowed("location_1_1"));
  // Without a diary "all" reaches nothing.
  screen.map = nullptr;
  // location_1_1 is still visited but was denied just above, so an "all" that worked without the
  // map would show here by allowing it again.
  Run("<item name=\"map_allow\" a=\"all\"/>");
  EXPECT_FALSE(Allowed("location_1_1"));
}

}  // namespace
