// Dotted references: the panel and its hidden parent, the diary's map, loaded
// and unloaded locations, the context location and "parent".
#include "RunnerTestSupport.h"
#include "location/cSublocationList.h"
#include "scenario/cCachedNameRef.h"
#include "scenario/cObjectRef.h"

using scripttest::FakeGameScreen;
using scripttest::FakeScriptProfile;

namespace {

// A loaded room, a panel and a map, with records for room, cellar and attic. The name hall has
// neither a form nor a record, and attic has a record but no form, which gives the cases below
// their different results.
struct ObjectRefWorld {
  ObjectRefWorld() {
    room.SetSceneRoot(new cGameObject("scene", &room));
    cGameObject* table = new cGameObject("table", room.GetSceneRoot());
    new cGameObject("cup", table);
    new cGameObject("badge", &panel);
    // a hangs below hide_panel_parent, and the reference gpanel.a.b does not mention that object.
    // The lookup has to step through it, while badge sits directly on the panel.
    new cGameObject("b", new cGameObject("a", new cGameObject("hide_panel_parent", &panel)));
    new cGameObject("pin", &map);
    screen.current = &room;
    screen.panel = &panel;
    screen.map = &map;
    profile.records["room"];
    // Only cellar has a parent, so "parent.table.cup" in the context of cellar becomes table.cup
    // in room.
    profile.records["cellar"].parent = "room";
    profile.records["attic"];
  }
  // Each call starts from a new cObjectRef, so nothing from an earlier case can hide a member that
  // Resolve leaves unset.
  cObjectRef Resolve(const std::string& context, const std::string& text) {
    cObjectRef ref;
    ref.Resolve(context, text);
    return ref;
  }

  FakeScriptProfile profile;
  FakeGameScreen screen;
  cLocationForm room{"room", nullptr};
  cGameObject panel{"panel", nullptr};
  cGameObject map{"locations_map", nullptr};
};

TEST(ObjectRef, TextsResolveToObjectsFormsAndRecords) {
  ObjectRefWorld world;
  cGameObject* cup = world.room.FindObjectByPath("table.cup");
  ASSERT_NE(cup, nullptr);
  // The inputs are context and text, the rest is the expected result. A head that names no
  // location stays in the path: global.location in room is kept whole under room. A path must also
  // be complete: "cup" finds no object because the cup is below table, yet name, form and record
  // are still filled in.
  struct {
    const char* context;
    const char* text;
    const char* location;
    const char* path;
    cGameObject* object;
    cLocationForm* form;
    bool record;
    bool outside;
  } cases[] = {
      {"room", "gpanel.a.b", "gpanel", "a.b", world.panel.FindChild("hide_panel_parent")->FindChild("a")->FindChild("b"),
       &world.room, false, true},
      {"room", "gpanel.badge", "gpanel", "badge", world.panel.FindChild("badge"), &world.room, false, true},
      {"room", "locations_map.pin", "locations_map", "pin", world.map.FindChild("pin"), &world.room, true, true},
      {"room", "table.cup", "room", "table.cup", cup, &world.room, true, false},
      {"room", "cup", "room", "cup", nullptr, &world.room, true, false},
      {"hall", "room.table.cup", "room", "table.cup", cup, &world.room, true, false},
      {"hall", "room.table.saucer", "room", "table.saucer", nullptr, &world.room, true, false},
      {"room", "attic.chest", "attic", "chest", nullptr, nullptr, true, false},
      {"cellar", "parent.table.cup", "room", "table.cup", cup, &world.room, true, false},
      {"hall", "lamp", "hall", "lamp", nullptr, nullptr, false, false},
      {"room", "global.location", "room", "global.location", nullptr, &world.room, true, false},
  };
  for (const auto& c : cases) {
    cObjectRef ref = world.Resolve(c.context, c.text);
    SCOPED_TRACE(std::string(c.context) + " " + c.text);
    EXPECT_EQ(ref.m_locationName, c.location);
    EXPECT_EQ(ref.m_path, c.path);
    EXPECT_EQ(ref.m_object, c.object);
    EXPECT_EQ(ref.m_form, c.form);
    EXPECT_EQ(ref.m_hasRecord, c.record);
    EXPECT_EQ(ref.m_outsideScene, c.outside);
  }
  EXPECT_TRUE(world.profile.HasLocation("locations_map"));  // the map's record was made

  // Once "global" has a record, "global.location" names its variable.
  world.profile.records["global"];
  cObjectRef global = world.Resolve("room", "global.location");
  EXPECT_EQ(global.m_locationName, "global");
  EXPECT_EQ(global.m_path, "location");
}

TEST(ObjectRef, WithoutAGameScreenOnlyNamesResolve) {
  FakeScriptProfile profile;
  profile.records["room"];
  cObjectRef ref;
  ref.Resolve("hall", "room.table");
  EXPECT_EQ(ref.m_locationName, "room");
  EXPECT_EQ(ref.m_path, "table");
  EXPECT_EQ(ref.m_form, nullptr);
  // The same ref is resolved again. gpanel is known by its name alone, so the reference counts as
  // outside the scene even though there is no panel to search for the object.
  ref.Resolve("hall", "gpanel.x");
  EXPECT_TRUE(ref.m_outsideScene);
  EXPECT_EQ(ref.m_object, nullptr);
}

// A kept resolution follows what the name depends on: new records, a newly
// loaded close-up, another game screen and another context.
TEST(ObjectRef, AKeptNameFollowsRecordsFormsScreenAndContext) {
  ObjectRefWorld world;
  cCachedNameRef name("hall.lamp");
  // All calls go through the one kept name, so a stale result would show in the text. The three
  // parts are location, path and whether a record exists.
  auto resolved = [&](const char* context) {
    const cObjectRef& ref = name.Resolve(context);
    return ref.m_locationName + "|" + ref.m_path + "|" + (ref.m_hasRecord ? "record" : "none");
  };
  EXPECT_EQ(resolved("room"), "room|hall.lamp|record");
  // Nothing has changed since the last call, so the repeat must give the same answer.
  EXPECT_EQ(resolved("room"), "room|hall.lamp|record");
  // Only the context differs here. With hall still unknown, the whole text stays a path and moves
  // to the new context's location.
  EXPECT_EQ(resolved("cellar"), "cellar|hall.lamp|record");
  EXPECT_EQ(resolved("nowhere"), "nowhere|hall.lamp|none");

  // A close-up of that name is loaded: the head names it, record or not.
  auto* hall = new cLocationForm("hall", nullptr);  // the room's list deletes it
  // Adding the form to the sublocations of the current room changes no record and no context, so
  // the kept name has to notice the new form by itself.
  world.room.GetSublocations().Add(hall);
  EXPECT_EQ(resolved("room"), "hall|lamp|none");
  world.profile.records["hall"];
  EXPECT_EQ(resolved("room"), "hall|lamp|record");

  // Without the screen only the record makes the head a location.
  SetGameScreen(nullptr);
  EXPECT_EQ(resolved("room"), "hall|lamp|record");
  // With both screen and record gone, nothing makes hall a location and the text falls back to a
  // path in room.
  world.profile.records.erase("hall");
  EXPECT_EQ(resolved("room"), "room|hall.lamp|record");
  // The close-up is still in the room's list, so setting the screen again is enough to find hall,
  // now without a record.
  SetGameScreen(&world.screen);
  EXPECT_EQ(resolved("room"), "hall|lamp|none");
}

}  // namespace
