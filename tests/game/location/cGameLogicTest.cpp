// Clicks of the location logic on the real location form under the in-game
// screen (tests/fixtures/location, the bench's "controls.label" shapes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/cSceneManager.h"
#include "shell/GameScreenBases.h"

#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "scenario/cObjectRef.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/GameMainForm.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "game/shell/ScreenTestSupport.h"
#include "support/cGameBench.h"

namespace {

testsupport::sBenchOptions LogicBenchOptions() {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/location/data"};
  options.profileCreator = &CreateGameProfile;
  return options;
}

// A point in the scene camera's centred units.
testsupport::sScreenPoint LogicPixelOf(int x, int y) { return {512 + x, 384 - y}; }

class GameLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    room = bench.EnterLocation("room");
    ASSERT_NE(room, nullptr);
    // The first visit left only "tooltip" objects usable.
    for (const char* path : {"chest", "chest.lid", "back"}) {
      cGameObject* object = room->FindObjectByPath(path);
      ASSERT_NE(object, nullptr) << path;
      object->SetVisible(true);
      SetClickEnable(object, true);
    }
    bench.Step();
  }
  cLocationForm* GoTo(const std::string& name) {
    GameMainForm* screen = GetGameMainForm();
    if (!screen) return nullptr;
    screen->GoToLocation(name, "");
    for (int frame = 0; frame < 120; ++frame) {
      bench.Step();
      cLocationForm* location = screen->GetCurrentLocation();
      if (screen->GetPhase() == 0 && location && location->GetName() == name) return location;
    }
    return nullptr;
  }
  std::string ClickedAt(int x, int y) {
    bench.MoveMouse(LogicPixelOf(x, y));
    bench.Step();
    bench.Press();
    bench.Step();
    std::string path = room->GetLogic().GetLastClicked() ? room->GetLogic().GetLastClicked()->GetName() : "";
    bench.Release();
    bench.Step();
    return path;
  }

  testsupport::cGameBench bench{LogicBenchOptions()};
  cLocationForm* room = nullptr;
};

TEST_F(GameLogicTest, TheNearestObjectTakesTheClickAndEqualDepthTheFirstRegistered) {
  EXPECT_EQ(ClickedAt(30, 25), "chest");     // chest at z 10 over door at 20
  EXPECT_EQ(ClickedAt(-250, 25), "back");    // back and tooltip at equal z
  EXPECT_EQ(ClickedAt(130, 25), "lid");
  EXPECT_TRUE(bench.LogHas("last clicked object: chest.lid"));
  EXPECT_TRUE(bench.LogHas("last clicked object: chest"));
}

TEST_F(GameLogicTest, AnOpenCloseUpStopsTheLocationsInput) {
  cSublocationList& closeUps = room->GetSublocations();
  cLocationForm* closeUp = closeUps.GetOrCreate("room_closeup");
  ASSERT_NE(closeUp, nullptr);
  closeUps.SetActive(closeUp);
  ClickedAt(30, 25);
  EXPECT_TRUE(bench.LogHas("Logic of room: sublocation active (room_closeup), aborting input processing"));
  EXPECT_EQ(room->GetLogic().GetLastClicked(), nullptr);
}

// A close-up's record names its location, so "parent" resolves through it
// once the close-up is gone.
TEST_F(GameLogicTest, ParentReferencesOfAnUnloadedCloseUpGoThroughItsRecord) {
  ASSERT_NE(room->GetSublocations().GetOrCreate("room_closeup"), nullptr);
  ASSERT_NE(GoTo("hall"), nullptr);
  cObjectRef ref;
  ref.ResolveName("room_closeup", "parent.door");
  EXPECT_EQ(ref.m_locationName, "room");
  EXPECT_EQ(ref.m_path, "door");
}

// Back from the hall with saved threads and a saved open close-up (what
// leaving stores); a name that cannot load is dropped from the record.
TEST_F(GameLogicTest, ALaterVisitReopensTheSavedCloseUpAndDropsAStaleOne) {
  for (const std::string saved : {"room_closeup", "nowhere"}) {
    SCOPED_TRACE(saved);
    ASSERT_NE(GoTo("hall"), nullptr);
    GetCurrentGameProfile()->GetLocationRecord("room").m_openWindow = saved;
    room = GoTo("room");
    ASSERT_NE(room, nullptr);
    cLocationForm* open = room->GetOpenCloseUp();
    if (saved == "nowhere") {
      EXPECT_EQ(open, nullptr);
      EXPECT_TRUE(room->GetRecord()->m_openWindow.empty());
      EXPECT_TRUE(bench.LogHas("Location \"room\": saved close-up \"nowhere\" cannot be opened, dropped"));
    } else {
      ASSERT_NE(open, nullptr);
      EXPECT_EQ(open->GetName(), "room_closeup");
      EXPECT_TRUE(open->IsVisible());
    }
    room->GetSublocations().SetActive(nullptr);
  }
}

// Back at the room its waiting state hears "on_show" in the showing frame,
// after "on_run"; a saved close-up shows instead and the room's script waits.
TEST_F(GameLogicTest, AShowRaisesOnShowAndRunsOnRunUnlessASavedCloseUpOpens) {
  cGameProfile* profile = GetCurrentGameProfile();
  for (const std::string saved : {"", "room_closeup"}) {
    SCOPED_TRACE(saved);
    room->GetLogic().SetScriptState("wait_show");
    bench.Step();
    ASSERT_NE(GoTo("hall"), nullptr);
    profile->GetVariable("room.shown").clear();
    profile->GetLocationRecord("room").m_openWindow = saved;
    const std::string runs = profile->GetVariable("room.runs");
    room = GoTo("room");
    ASSERT_NE(room, nullptr);
    if (saved.empty()) {
      EXPECT_EQ(profile->GetVariable("room.shown"), "yes");
      EXPECT_NE(profile->GetVariable("room.runs"), runs);
    } else {
      ASSERT_NE(room->GetOpenCloseUp(), nullptr);
      EXPECT_EQ(profile->GetVariable("room.shown"), "");
      EXPECT_EQ(profile->GetVariable("room.runs"), runs);
      EXPECT_FALSE(room->GetRecord()->HasEvent("on_show"));
    }
    room->GetSublocations().SetActive(nullptr);
  }
}

// The panel's answers the logic asks for and the dialog it starts.
struct LogicCursor : cCursorManagerBase {
  void StartClickPenalty() override { ++penalties; }
  void SetTooltip(const std::u16string& text) override { tooltips.push_back(text); }
  int penalties = 0;
  std::vector<std::u16string> tooltips;
};
struct LogicPanel : cGamePanelBase {
  using cGamePanelBase::cGamePanelBase;
  cCursorManagerBase* GetCursorManager() override { return &cursor; }
  bool HasSelectedItem() override { return itemHeld; }
  bool HasInventoryTakenMouse() override { return inventoryTook; }
  bool HasIspyControls() const override { return true; }
  void AddInventoryItem(const std::string& name, const cMatrix4&, bool fly) override { flights.push_back(fly); }
  LogicCursor cursor;
  std::vector<bool> flights;
  bool itemHeld = false;
  bool inventoryTook = false;
};
struct LogicDialogs : cDialogManagerBase {
  using cDialogManagerBase::cDialogManagerBase;
  void StartDialog(const std::string& dialog, const std::string& phrase) override { shown.push_back(dialog + " " + phrase); }
  std::vector<std::string> shown;
};

class GameLogicPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    sGameScreenCreators creators;
    creators.panel = screentest::PostedMember(panel, "game_panel");
    creators.dialogs = screentest::PostedMember(dialogs, "dialogs");
    SetGameScreenCreators(creators);
  }
  void TearDown() override { SetGameScreenCreators(sGameScreenCreators()); }
  void PressAt(int x, int y) {
    bench.MoveMouse(LogicPixelOf(x, y));
    bench.Step();
    bench.Press();
    bench.Step();
    bench.Release();
    bench.Step();
  }

  testsupport::cGameBench bench{LogicBenchOptions()};
  LogicPanel* panel = nullptr;
  LogicDialogs* dialogs = nullptr;
};

TEST_F(GameLogicPanelTest, FiveEmptyPressesInAHiddenObjectSceneStartThePenalty) {
  ASSERT_NE(bench.EnterLocation("room_ispy_desk"), nullptr);
  for (int i = 0; i < 4; ++i) PressAt(300, 300);
  EXPECT_EQ(panel->cursor.penalties, 0);
  PressAt(300, 300);
  EXPECT_EQ(panel->cursor.penalties, 1);
}

TEST_F(GameLogicPanelTest, AUsefulClickStartsTheCountAgainAndBackCounts) {
  ASSERT_NE(bench.EnterLocation("room_ispy_desk"), nullptr);
  for (int i = 0; i < 3; ++i) PressAt(300, 300);
  PressAt(-250, 25);  // the pen: the count starts again with it
  for (int i = 0; i < 3; ++i) PressAt(300, 300);
  EXPECT_EQ(panel->cursor.penalties, 0);
  PressAt(50, -275);  // "back", the fifth
  EXPECT_EQ(panel->cursor.penalties, 1);
}

TEST_F(GameLogicPanelTest, EmptyPressesOfANormalLocationNeverCount) {
  ASSERT_NE(bench.EnterLocation("room"), nullptr);
  for (int i = 0; i < 6; ++i) PressAt(300, 300);
  EXPECT_EQ(panel->cursor.penalties, 0);
}

TEST_F(GameLogicPanelTest, WithAnItemHeldAUselessClickEarnsARemark) {
  ASSERT_NE(bench.EnterLocation("room"), nullptr);
  panel->itemHeld = true;
  PressAt(300, 300);  // the press goes to the background: a remark
  EXPECT_TRUE(bench.LogHas("Processing click on room: clicked on background"));
  ASSERT_EQ(dialogs->shown.size(), 1u);
  PressAt(30, 25);  // the door: shown and usable after the first visit
  EXPECT_TRUE(bench.LogHas("last clicked object: door"));
  ASSERT_EQ(dialogs->shown.size(), 2u);
  for (const std::string& shown : dialogs->shown) EXPECT_EQ(shown.rfind("special wrong", 0), 0u) << shown;
  bool clickSound = false;
  for (const auto& sound : bench.Sounds()) clickSound |= sound.name == "button_click";
  EXPECT_TRUE(clickSound);
}

// While the system panel is on ("__sys_panel"), a press an inventory item
// took is no click of the location.
TEST_F(GameLogicPanelTest, APressTheInventoryTookIsNoClickWithTheSystemPanel) {
  cLocationForm* room = bench.EnterLocation("room");
  ASSERT_NE(room, nullptr);
  const struct {
    bool sysPanel, took, clicked;
  } rows[] = {{true, true, false}, {true, false, true}, {false, true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.sysPanel << row.took);
    GetCurrentGameProfile()->SetSysPanel(row.sysPanel);
    panel->inventoryTook = row.took;
    room->GetLogic().SetLastClicked(nullptr);
    PressAt(30, 25);  // the door
    EXPECT_EQ(room->GetLogic().GetLastClicked() != nullptr, row.clicked);
  }
}

// The hover text goes once the mouse leaves the objects, once: other texts
// (an item's name over the panel) are not wiped every frame.
TEST_F(GameLogicPanelTest, LeavingTheObjectsClearsTheHoverTextOnce) {
  ASSERT_NE(bench.EnterLocation("room"), nullptr);
  bench.MoveMouse(LogicPixelOf(30, 25));  // the door
  bench.Step();
  EXPECT_FALSE(panel->cursor.tooltips.empty());
  panel->cursor.tooltips.clear();
  bench.MoveMouse(LogicPixelOf(300, 300));
  for (int frame = 0; frame < 3; ++frame) bench.Step();
  EXPECT_EQ(panel->cursor.tooltips, std::vector<std::u16string>{u""});
}

TEST_F(GameLogicPanelTest, ItemsFlyFromTheClickedObjectUnlessExactlySilent) {
  cLocationForm* room = bench.EnterLocation("room");
  ASSERT_NE(room, nullptr);
  room->AddItemToInventory("key", "");  // nothing clicked yet
  PressAt(30, 25);                      // the door
  room->AddItemToInventory("key", "silent");
  room->AddItemToInventory("key", "silently");
  EXPECT_EQ(panel->flights, (std::vector<bool>{false, false, true}));
}

}  // namespace
