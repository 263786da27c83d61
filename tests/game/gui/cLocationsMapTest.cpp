// The diary's map page: the four bits of each location record, the pieces
// they show, the task bits from a hint graph, hover and travel, the train.

#include "gui/cLocationsMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../location/GameTypesBench.h"
#include "hints/cHintGraph.h"
#include "scenario/cHintNode.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

// Tests the map page's record bits: what sets them, which pieces they show, how a hint graph
// yields the locations with tasks, and how the train's time is kept. Enter passes a location to
// the map, which writes the flags in the profile, and UpdatePieces then turns flags into visible
// pieces. These short names let an expected record be written as a combination, such as entered,
// known and allowed.
constexpr uint32_t kEntered = LocationFormProfile::kMapEntered;
constexpr uint32_t kTask = LocationFormProfile::kMapHasTask;
constexpr uint32_t kKnown = LocationFormProfile::kMapAreaKnown;
constexpr uint32_t kAllowed = LocationFormProfile::kMapReachable;

class LocationsMapTest : public gametypestest::MapPlayerTest {
 protected:
  // Creates the diary before the map, which takes it as its parent. The fixture's diary pointer is
  // null until this has run.
  cLocationsMap* MakeMap() {
    // A plain form stands in for the diary.
    diary = new cGameForm("diary", bench->Scene()->GetDefaultCamera());
    return new cLocationsMap("locations_map", diary);
  }
  // Entering marks the location visited afterwards, as the location form does.
  void Enter(cLocationsMap* map, const std::string& name) {
    // The order matters: a location that is already marked visited is not given the allowed bit
    // again, so marking it first would spoil a first entry.
    map->SetCurrentLocation(name);
    profile->GetVariable(name, "__visited") = "true";
  }
  // The search result is used without a null check, so the name has to exist in the map's scene.
  bool Shown(cLocationsMap* map, const std::string& name) { return map->FindChildRecursive(name)->IsVisible(); }

  cGameForm* diary = nullptr;
};

TEST_F(LocationsMapTest, TheSceneGivesOneEntryPerLocationWithItsPiecesAndTextId) {
  cLocationsMap* map = MakeMap();
  const auto& entries = map->GetEntries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "location_1_1");
  EXPECT_EQ(entries[0].block, "l_block_a");
  EXPECT_EQ(entries[0].textId, "map_1_1");
  EXPECT_EQ(entries[3].name, "ce_location_2_1");
  EXPECT_EQ(entries[3].textId, "ce/map/map_2_1");
  EXPECT_EQ(entries[2].travelPiece, nullptr) << "no act_2_1";
  EXPECT_NE(entries[2].taskPiece, nullptr);
  EXPECT_EQ(entries[2].clickArea, map->FindChildRecursive("c_map_2_1"));
  EXPECT_FALSE(Shown(map, "i_1_1")) << "the here pieces start hidden";
}

TEST_F(LocationsMapTest, TheFirstEntrySetsEnteredAllowedAndTheAreaLaterOnesNothingNew) {
  cLocationsMap* map = MakeMap();
  Enter(map, "location_1_1");
  EXPECT_EQ(GetLocationMapFlags("location_1_1"), kEntered | kKnown | kAllowed);
  // Entering location_1_1 makes its whole area known, so its neighbour gets that one bit, while
  // location_2_1 in another area keeps 0.
  EXPECT_EQ(GetLocationMapFlags("location_1_2"), kKnown);
  EXPECT_EQ(GetLocationMapFlags("location_2_1"), 0u);
  SetLocationMapAllowed("location_1_1", false);
  Enter(map, "location_1_1");
  EXPECT_EQ(GetLocationMapFlags("location_1_1"), kEntered | kKnown) << "a visited location is not allowed again";
}

TEST_F(LocationsMapTest, PiecesFollowTheBits) {
  cLocationsMap* map = MakeMap();
  Enter(map, "location_1_1");
  Enter(map, "location_1_2");
  // Allowed but never entered, in an unknown area.
  SetLocationMapAllowed("location_2_1", true);
  map->UpdatePieces();
  EXPECT_TRUE(Shown(map, "location_1_1"));
  EXPECT_TRUE(Shown(map, "act_1_1"));
  EXPECT_FALSE(Shown(map, "fill_1_1"));
  EXPECT_FALSE(Shown(map, "i_1_1"));
  EXPECT_TRUE(Shown(map, "i_1_2")) << "the current location";
  EXPECT_FALSE(Shown(map, "location_2_1"));
  EXPECT_FALSE(Shown(map, "fill_2_1"));
  SetLocationMapFlags("location_1_1", kTask, true);
  map->UpdatePieces();
  // The task bit swaps the pieces: the fill piece takes the place of the act piece, though the
  // location is still entered and allowed.
  EXPECT_TRUE(Shown(map, "fill_1_1"));
  EXPECT_FALSE(Shown(map, "act_1_1"));
}

TEST_F(LocationsMapTest, VisitedAccessReachesVisitedLocationsOnly) {
  cLocationsMap* map = MakeMap();
  Enter(map, "location_1_1");
  SetLocationMapAllowed("location_1_1", false);
  profile->GetLocationRecord("location_2_1");  // a record, never visited
  map->SetVisitedMapAccess(true);
  EXPECT_TRUE(GetLocationMapFlags("location_1_1") & kAllowed);
  EXPECT_FALSE(GetLocationMapFlags("location_2_1") & kAllowed);
  map->SetVisitedMapAccess(false);
  // Switching the access off clears the allowed bit again and doesn't bring back an earlier value.
  EXPECT_FALSE(GetLocationMapFlags("location_1_1") & kAllowed);
}

TEST(LocationsMapTaskTest, WorkEdgesFlagTheirOwningLocations) {
  cHintGraph graph;
  const int a = graph.AddVertex("location_1_1");
  const int b = graph.AddVertex("location_1_2");
  const int c = graph.AddVertex("location_2_1");
  const int state = graph.AddVertex("state_of_2_1");
  const int end = graph.AddVertex("end");
  const auto action = [](int type, const char* object) {
    cHintAction result;
    result.type = type;
    result.object = object;
    return result;
  };
  graph.AddEdge(a, end, action(hlAction, "door"), 1);   // counts
  graph.AddEdge(b, end, action(hlAction, ""), 1);       // a bare action does not
  graph.AddEdge(c, state, action(hlSwitchLocation, "x"), 1);
  graph.AddEdge(state, end, action(hlWait, ""), 1);     // a bare wait does, for 2_1
  graph.AddEdge(end, a, action(hlIspy, "list"), 1);     // "end" has no location name: its first in-edge's source
  // The wait starts at a vertex that is no location, so it is credited to location_2_1, the source
  // of its in-edge. location_1_1 is reached twice, by its door and by the list edge from "end",
  // yet is named once.
  EXPECT_EQ(cLocationsMap::FindTaskLocations(graph),
            (std::vector<std::string>{"location_1_1", "location_2_1"}));
}

TEST_F(LocationsMapTest, TheTrainResumesAtItsSavedTimeRestartsEverySevenSecondsAndIsSaved) {
  profile->GetVariable("global.__map_train") = "3.500000";
  cLocationsMap* map = MakeMap();
  cGameObject* train = map->FindChildRecursive("train");
  EXPECT_NEAR(train->GetAnimation().GetTime("train"), 3.5f, 1e-3f);
  // 3.5 + 3.4 = 6.9 stays under the seven seconds; the next 0.2 makes 7.1, which wraps to 0.1.
  map->Update(3.4f);
  EXPECT_NEAR(map->GetTrainTime(), 6.9f, 1e-3f);
  map->Update(0.2f);
  EXPECT_NEAR(map->GetTrainTime(), 0.1f, 1e-3f);
  // The remainder of 0.1 is kept in the map's own counter only, while the clip begins at 0.
  EXPECT_NEAR(train->GetAnimation().GetTime("train"), 0.0f, 1e-3f) << "restarted from its start";
  map->OnFinished();
  // The saved value is the counter, written with six decimals, not the clip's time.
  EXPECT_EQ(profile->GetVariable("global.__map_train"), "0.100000");
}

TEST_F(LocationsMapTest, HoverNamesAKnownAreaAndATravelPieceWantsAVisitedOtherLocation) {
  cLocationsMap* map = MakeMap();
  // Entered in this order, location_1_2 is visited but not current when the pointer reaches it.
  Enter(map, "location_1_2");
  Enter(map, "location_1_1");
  diary->Show();
  map->Show();
  bench->MoveMouse(512 + 50, 384 - 50);  // over c_map_1_2
  bench->Step();
  bench->Step();
  EXPECT_EQ(map->GetCursorTextId(), "map_1_2");
  bench->MoveMouse(512 - 150, 384 - 50);  // over c_map_2_1: unknown area
  bench->Step();
  bench->Step();
  EXPECT_EQ(map->GetCursorTextId(), "");
}

}  // namespace
