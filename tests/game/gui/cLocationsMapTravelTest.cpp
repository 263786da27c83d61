// Travel from the map page on a running game screen: a press goes only to a
// visited, allowed location other than the current one.

#include "gui/cLocationsMap.h"

#include "../location/GameTypesBench.h"
#include "game/shell/ScreenTestSupport.h"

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

}  // namespace
