// Travel from the map page on a running game screen: a press goes only to a
// visited, allowed location other than the current one.

#include "gui/cLocationsMap.h"

#include "../location/GameTypesBench.h"
#include "game/scenario/SceneCommandTestSupport.h"
#include "game/shell/ScreenTestSupport.h"
#include "location/cLocationForm.h"
#include "location/cGameLogic.h"

namespace {

class LocationsMapTravelTest : public screentest::ScreenTest {
 protected:
  LocationsMapTravelTest() : ScreenTest(MapOptions()) {}
  static testsupport::sBenchOptions MapOptions() {
    testsupport::sBenchOptions options = Options();
    options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/gametypes/data");
    options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/map");
    return options;
  }
};

TEST_F(LocationsMapTravelTest, APressTravelsOnlyToAVisitedAllowedOtherLocation) {
  ASSERT_NE(EnterGame("A"), nullptr);
  cGameProfile* profile = GetCurrentGameProfile();
  auto* diary = new cGameForm("diary", bench.Scene()->GetDefaultCamera());
  diary->Show();
  auto* map = new cLocationsMap("locations_map", diary);
  for (const char* location : {"location_1_2", "location_1_1"}) {
    map->SetCurrentLocation(location);
    profile->GetVariable(location, "__visited") = "true";
  }
  // Allowed but never visited: no travel.
  SetLocationMapAllowed("location_2_1", true);
  map->Show();
  const std::string before = profile->GetVariable("global.location");
  bench.Click(gametypestest::GameTypesPixelOf(-150, 50));  // c_map_2_1
  bench.Step();
  EXPECT_EQ(profile->GetVariable("global.location"), before);
  EXPECT_TRUE(diary->IsEnabled());

  bench.Click(gametypestest::GameTypesPixelOf(50, 50));  // c_map_1_2
  EXPECT_EQ(profile->GetVariable("global.location"), "location_1_2");
  EXPECT_FALSE(diary->IsEnabled()) << "the diary takes no more input";
}

// A minigame in play (also one still fading out) or an open hidden-object
// list is work left at the current location, whatever the hint graph says.
TEST_F(LocationsMapTravelTest, APlayingMinigameOrAnIspyListFlagsTheCurrentLocation) {
  ASSERT_NE(EnterGame("A"), nullptr);
  auto* diary = new cGameForm("diary", bench.Scene()->GetDefaultCamera());
  auto* map = new cLocationsMap("locations_map", diary);
  map->SetCurrentLocation("location_1_1");
  for (const char* source : {"nothing", "minigame", "closing minigame", "ispy"}) {
    objects->minigame = std::string(source) == "minigame";
    objects->closingMinigame = std::string(source) == "closing minigame";
    panel->ispyControls = std::string(source) == "ispy";
    map->Show();
    const bool task = GetLocationMapFlags("location_1_1") & LocationFormProfile::kMapHasTask;
    EXPECT_EQ(task, std::string(source) != "nothing") << source;
    EXPECT_FALSE(GetLocationMapFlags("location_1_2") & LocationFormProfile::kMapHasTask) << source;
  }
}

// On real location forms: travel closes the open close-up at once, so the
// room is left with none open and none saved.
class LocationsMapCloseUpTest : public scenecmdtest::SceneCommandTest {
 protected:
  LocationsMapCloseUpTest() : SceneCommandTest(MapOptions()) {}
  static testsupport::sBenchOptions MapOptions() {
    testsupport::sBenchOptions options = scenecmdtest::SceneCommandBenchOptions();
    options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/gametypes/data");
    options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/map");
    return options;
  }
};

TEST_F(LocationsMapCloseUpTest, TravelClosesTheOpenCloseUpAtOnce) {
  Enter(room, "open");
  bench.Step();
  cLocationForm* closeUp = room->GetOpenCloseUp();
  ASSERT_NE(closeUp, nullptr);
  ASSERT_GT(FramesUntil([&] { return closeUp->GetState() == gfsWorking; }, 60), 0);

  auto* diary = new cGameForm("diary", bench.Scene()->GetDefaultCamera());
  diary->Show();
  auto* map = new cLocationsMap("locations_map", diary);
  GetCurrentGameProfile()->GetVariable("location_1_2", "__visited") = "true";
  SetLocationMapAllowed("location_1_2", true);
  map->Show();
  bench.MoveMouse(gametypestest::GameTypesPixelOf(50, 50));  // c_map_1_2
  bench.Step();
  bench.Press();
  bench.Step();
  ASSERT_EQ(Screen()->GetCurrentLocation(), room) << "the switch has not left the room yet";
  EXPECT_EQ(room->GetOpenCloseUp(), nullptr);
  EXPECT_FALSE(closeUp->IsVisible());
  bench.Release();
  EXPECT_GT(FramesUntil([&] { return Var("global.location") == "location_1_2" && Screen()->GetPhase() == 0; }), 0);
  EXPECT_TRUE(GetCurrentGameProfile()->GetLocationRecord("room").m_openWindow.empty());
}

}  // namespace
