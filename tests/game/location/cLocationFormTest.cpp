// Location forms built from the scenes and scripts of tests/fixtures/location
// on the game bench, with the script profile double as the player's record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/scenario/FakeScriptProfile.h"
#include "game/scenario/RunnerTestSupport.h"
#include "location/cCharacterSet.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

using scripttest::FakeScriptProfile;

// Builds whole locations and checks what they leave in the player's record, how objects and
// close-ups are found, and how the logic handles events and presses. Build puts a new form under
// the scene root and makes it the screen's current location, which already gives the form its
// scene. LoadScenario then attaches the script and reports whether the location could be loaded;
// tests that need the script or the registered items call it before anything else.
testsupport::sBenchOptions LocationBenchOptions() {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/location/data",
                          std::string(MV_FIXTURES_DIR) + "/gametypes/data"};
  return options;
}

// The form saves itself into the profile when it is deleted, so the profile and the bench must
// outlive it. The member order ensures this too, since form is declared last and destroyed first.
class LocationFormTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bench.Start()); }
  void TearDown() override {
    // Cleared first, so that the screen double never points at a form being deleted.
    screen.current = nullptr;
    form.reset();
  }

  // A main location under the scene root, loaded.
  cLocationForm* Build(const std::string& name) {
    screen.current = nullptr;
    // The new form is constructed before reset deletes the old one, so both exist for a moment and
    // the old one saves itself after the new one's constructor has run. A test that can't have
    // that late save must reset form itself beforehand.
    form.reset(new cLocationForm(name));
    form->SetParent(bench.Scene()->GetRoot(), false);
    screen.current = form.get();
    return form.get();
  }
  // Returns copies of the commands recorded for one object, in recorded order, so a comparison
  // with an expected list also checks order and count. An object with no commands gives an empty
  // list.
  std::vector<FakeScriptProfile::Command> CommandsOf(const std::string& location, const std::string& path) {
    std::vector<FakeScriptProfile::Command> found;
    for (const auto& command : profile.records[location].commands)
      if (command.path == path) found.push_back(command);
    return found;
  }

  testsupport::cGameBench bench{LocationBenchOptions()};
  FakeScriptProfile profile;
  scripttest::FakeGameScreen screen;
  std::unique_ptr<cLocationForm> form;
};

TEST_F(LocationFormTest, FirstVisitLogsEachClickableAndRunsStartup) {
  using Cmd = FakeScriptProfile::Command;
  // location, object, click-enable, visible (hidden-object scenes show all)
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"room", "door", "true", "true"},
      {"room", "chest", "false", "false"},
      {"room", "shelf.chest", "false", "false"},
      {"room_ispy_desk", "pen", "true", "true"},
      {"room_ispy_desk", "ignore", "false", "true"},
  };
  for (const auto& [location, path, enable, visible] : cases) {
    SCOPED_TRACE(std::string(location) + " " + path);
    // The form saves itself when it goes: a fresh record after that.
    screen.current = nullptr;
    // Leaving this to Build would be too late: the old form would save itself after the clear, and
    // its data would end up among the fresh records.
    form.reset();
    profile.records.clear();
    Build(location);
    ASSERT_TRUE(form->LoadScenario());
    // Command 7 carries the click-enable value and 6 the visibility. For "chest" in the room both
    // are "false", while "ignore" in the hidden-object scene gets "false" and then "true".
    const std::vector<Cmd> expected = {{7, path, enable, ""}, {6, path, visible, ""}, {4, path, "1.000000", ""}};
    EXPECT_EQ(CommandsOf(location, path), expected);
    // An update of zero seconds is enough for the startup script to run and set its variable.
    form->Update(0.0f);
    EXPECT_EQ(profile.GetVariable(location, "started"), "yes");
  }
  // Outside hidden-object scenes "ignore" objects are no clickables.
  Build("room");
  ASSERT_TRUE(form->LoadScenario());
  EXPECT_TRUE(CommandsOf("room", "ignore").empty());
}

// The sets exist before the scene: its characters join them while it loads.
TEST_F(LocationFormTest, CharactersOfItsSceneJoinOneSetUnderTheForm) {
  Build("cast");
  cCharacterSet* set = form->GetCharacterSets().Find("s1");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetCharacters().size(), 2u);
  EXPECT_EQ(set->GetParent(), form.get());
}

TEST_F(LocationFormTest, ScenesThatCannotLoadAreRefusedWithoutEndingTheGame) {
  // CanLoad and LoadScenario must give the same answer for a name. The last two rows contain the
  // loadable "room", but inside a path, and are refused.
  const std::tuple<const char*, bool> cases[] = {
      {"room", true}, {"nowhere", false}, {"noscript", false}, {"../room", false}, {"room/room", false},
  };
  for (const auto& [name, loads] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(cLocationForm::CanLoad(name), loads);
    // Build gives a form even for a bad name; the failure shows in what LoadScenario returns.
    Build(name);
    EXPECT_EQ(form->LoadScenario(), loads);
  }
  EXPECT_TRUE(bench.LogHas("missing location scene: nowhere"));
  EXPECT_TRUE(bench.LogHas("missing location scene: ../room"));
}

TEST_F(LocationFormTest, LookupsUseTheFirstRegisteredItemAndRegisterOnce) {
  Build("room");
  ASSERT_TRUE(form->LoadScenario());
  cGameObject* lid = form->FindObjectByPath("chest.lid");
  ASSERT_NE(lid, nullptr);
  // The room has two chests, "chest" and "shelf.chest". A grandparent equal to the scene root
  // proves that the lid belongs to the first; under the other chest it would be the shelf.
  EXPECT_EQ(lid->GetParent()->GetParent(), form->GetSceneRoot());
  EXPECT_NE(form->FindObjectByPath("jar"), nullptr);  // scriptable below an item

  const size_t items = form->GetItems().size();
  form->AddItem(form->FindObjectByPath("door"));
  EXPECT_EQ(form->GetItems().size(), items);

  std::vector<cGameObject*> chests;
  form->CollectObjects("chest", chests);
  // Unlike the path lookup, which stops at one object, this gathers both chests.
  EXPECT_EQ(chests.size(), 2u);

  EXPECT_EQ(form->FindISpy("nothing"), nullptr);
  EXPECT_TRUE(bench.LogHas("FindISpy: Object \"nothing\" does not exist in location \"room\""));
  form->AddParentItem("nothing");
  EXPECT_TRUE(bench.LogHas("AddParentItem:: Object nothing wasn't found"));
}

TEST_F(LocationFormTest, CloseUpsSitInFrontAndAreFoundThroughTheTree) {
  Build("room");
  ASSERT_TRUE(form->LoadScenario());
  cSublocationList& closeUps = form->GetSublocations();
  cLocationForm* desk = closeUps.GetOrCreate("room_ispy_desk");
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(closeUps.GetOrCreate("room_ispy_desk"), desk);
  // The script's close-ups were made when it was attached.
  const size_t made = closeUps.GetCloseUps().size();
  EXPECT_EQ(closeUps.GetOrCreate("nowhere"), nullptr);
  // A close-up that can't be loaded must not leave an entry in the list.
  EXPECT_EQ(closeUps.GetCloseUps().size(), made);
  EXPECT_NE(form->FindChild("rt_parent for room_ispy_desk"), nullptr);

  const cMatrix4& owner = form->GetSceneRoot()->GetTransform().m_world;
  const cMatrix4& placed = desk->GetSceneRoot()->GetTransform().m_world;
  // Row 3 of the matrix holds the translation, with z in column 2. Smaller z is nearer, so the
  // close-up lies 150 units in front of its location, with the same x and scale.
  EXPECT_FLOAT_EQ(placed.m[3][2], owner.m[3][2] - 150.0f);
  EXPECT_FLOAT_EQ(placed.m[3][0], owner.m[3][0]);
  EXPECT_FLOAT_EQ(placed.m[0][0], owner.m[0][0]);

  // A close-up within a close-up: the searches from the room below have to go down two levels to
  // find it.
  cLocationForm* note = desk->GetSublocations().GetOrCreate("room_closeup");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(form->FindLocationForm("room_closeup"), note);
  EXPECT_EQ(closeUps.FindFormOf(note->FindObjectByPath("note")), note);
  EXPECT_EQ(closeUps.FindFormOf(form->FindObjectByPath("door")), form.get());
  // The scene root lies above the room's form, so it belongs to none of the forms.
  EXPECT_EQ(closeUps.FindFormOf(bench.Scene()->GetRoot()), nullptr);

  // The hidden-object form is the "_ispy_" close-up, also from inside it.
  EXPECT_EQ(desk->GetIspyForm(), desk);
  EXPECT_EQ(note->GetIspyForm(), desk);
  // The room answers null although the desk is already among its close-ups; at this point it has
  // been created but not opened.
  EXPECT_EQ(form->GetIspyForm(), nullptr);

  // A close-up still appearing is not closed.
  closeUps.Open(desk);
  // No frame has run since Open, so the desk is still appearing. If it were not, the check after
  // CloseActive would say nothing about this rule.
  ASSERT_EQ(desk->GetState(), gfsAppear);
  closeUps.CloseActive(false);
  EXPECT_EQ(form->GetOpenCloseUp(), desk);
}

TEST_F(LocationFormTest, ParentReferencesOfACloseUpReachItsLocation) {
  Build("room");
  ASSERT_TRUE(form->LoadScenario());
  cLocationForm* desk = form->GetSublocations().GetOrCreate("room_ispy_desk");
  ASSERT_NE(desk, nullptr);
  // With the location loaded, the prefix leads to the very door object of the room.
  EXPECT_EQ(desk->FindObject("parent.door"), form->FindObjectByPath("door"));
}

TEST_F(LocationFormTest, EventsReachOtherRecordsAndDropsFadeTheDraggedObject) {
  Build("room");
  ASSERT_TRUE(form->LoadScenario());
  profile.CreateLocation("hall");
  // The part before the dot picks the record, which has to exist already, and the event is stored
  // there as plain "ev".
  form->GetLogic().RaiseEvent("hall.ev");
  EXPECT_TRUE(profile.HasEvent("hall", "ev"));

  // Only a carried selectable object raises drop events (tests of cSelectableItems).
  cGameObject* door = form->FindObjectByPath("door");
  form->GetLogic().OnDrop("door", false);
  EXPECT_EQ(door->GetTransform().GetAlpha(), 0.0f);
  // This call names no object, yet the door returns from alpha 0 to 1, so the logic still knows
  // which object the first call hid.
  form->GetLogic().OnDrop("", true);
  EXPECT_EQ(door->GetTransform().GetAlpha(), 1.0f);
  EXPECT_FALSE(profile.HasEvent("room", "on_drop_door"));

}

// IsPenaltyDue is no plain query: a call also counts as a press. Four calls therefore answer false
// and the fifth true, and after ClearClickTimes the next call is the first press again.
TEST_F(LocationFormTest, FiveUselessPressesWithinTwoSecondsAreDue) {
  Build("room_ispy_desk");
  cGameLogic& logic = form->GetLogic();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(logic.IsPenaltyDue());
  EXPECT_TRUE(logic.IsPenaltyDue());
  logic.ClearClickTimes();  // a useful click starts again
  EXPECT_FALSE(logic.IsPenaltyDue());
  bench.Run(2.1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(logic.IsPenaltyDue());
}

}  // namespace
