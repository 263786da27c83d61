// The text list on the panel's "ispy_panel": line texts, counts, strike-out,
// fonts, completion, closing and rebinding, on the shelf of tests/fixtures/ispy.
#include "gamepanel/cTextIspyControl.h"

#include <gtest/gtest.h>

#include "game/gamepanel/IspyTestSupport.h"
#include "location/cGameLogic.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

// Plays the shelf's text list from start to finish and reads the panel back. A test starts a list
// with an ispy command, clicks items, lets their flights arrive and then looks at the line
// objects, the counts and the sounds. A line changes on arrival and not on the click, so
// RunToArrivals has to stand between a click and the check of its text. The record outlives the
// control, which lets the later tests close, refresh or reload a list and compare what is rebuilt.
// This short list holds one name, three keys, so three clicks finish it.
constexpr const char* kKeysOnly =
    "<ispy><item name=\"enable\" type=\"text\"/><item name=\"add_item\" a=\"key@1\" b=\"key@2\" c=\"key@3\"/></ispy>";

class TextIspyControlTest : public ispytest::IspyTest {
 protected:
  // Null when there is no control or when it is of another kind, so tests assert on it before
  // using it.
  cTextIspyControl* List() { return dynamic_cast<cTextIspyControl*>(Control()); }
  std::string Line(int n, const char* property = "text") {
    return GetStringProperty(panel->FindChildRecursive("ispy_text_" + std::to_string(n)), property);
  }
  cGameObject* LineObject(int n) { return panel->FindChildRecursive("ispy_text_" + std::to_string(n)); }
  void StartKeysOnly() {
    ASSERT_NE(OpenShelf(), nullptr);
    RunCommand(Command(kKeysOnly, shelf));
    bench.Run(1.0);
  }
  // Stops at the arrivals: the flights and the strike-out are still playing when it returns, which
  // the strict completion test relies on.
  void FindAllKeys() {
    ClickItem("key@1");
    ClickItem("key@2", 10.0f);
    ClickItem("key@3");
    RunToArrivals();
  }
};

TEST_F(TextIspyControlTest, LinesCountDownStrikeOutAndShowInteractiveNamesInTheirFont) {
  StartShelfList();
  ASSERT_NE(List(), nullptr);
  // box, cup, key, lamp two, ring, vase: three lines, six names counted.
  EXPECT_EQ(List()->GetCounts().size(), 6u);
  EXPECT_EQ(Line(1), "box");
  EXPECT_EQ(Line(2), "cup");
  // The cup line starts in font 17 and changes to 62, the font of the key line, once the cup has
  // been found and has arrived.
  EXPECT_EQ(Line(2, "font_id"), "17");
  EXPECT_EQ(Line(3), "key x 3");
  EXPECT_EQ(Line(3, "font_id"), "62");
  EXPECT_FALSE(panel->FindChildRecursive("description")->IsVisible());

  ClickItem("key@1");
  EXPECT_EQ(Line(3), "key x 3");  // on its way
  RunToArrivals();
  EXPECT_EQ(Line(3), "key x 2");
  ClickItem("key@2", 10.0f);
  RunToArrivals();
  // With one key left the line drops its number: "key x 3", "key x 2", then "key".
  EXPECT_EQ(Line(3), "key");
  EXPECT_EQ(SoundCount("i_spy_strike_out"), 0);
  ClickItem("key@3");
  RunToArrivals();
  EXPECT_EQ(Line(3), "key");
  // A finished name is held as -1, not 0. The text stays "key" as it was with one left, so the
  // count and the strike-out are what tell the two apart.
  EXPECT_EQ(List()->GetCounts().at(u"key"), -1);
  EXPECT_TRUE(IsAnimationPlaying(LineObject(3), "complete"));
  EXPECT_EQ(SoundCount("i_spy_strike_out"), 1);
  EXPECT_EQ(SoundCount("ispy_item_fly2"), 3);

  ClickItem("cup", 75.0f);
  RunToArrivals();
  EXPECT_EQ(Line(2, "font_id"), "62");
  // A name without a line flies nothing, so nothing of it arrives.
  const size_t flying = List()->GetFlights().size();
  ClickItem("ring", 70.0f);
  EXPECT_EQ(List()->GetFlights().size(), flying);
  // The ring was clicked but has no line, so no flight arrives to lower its count. The strike-out
  // sound stays at two, one for the key and one for the cup.
  EXPECT_EQ(List()->GetCounts().at(u"ring"), 1);
  EXPECT_EQ(SoundCount("i_spy_strike_out"), 2);
}

TEST_F(TextIspyControlTest, ThePictureOfANameWithoutALineStaysShownWhereItWasFound) {
  StartShelfList();
  ClickItem("lamp@2_c");
  // Long enough for a flight to have ended. A picture with a line is hidden at that point, as
  // key@1_inv is in the rebuild test, while this one must still be visible.
  bench.Run(3.0);
  EXPECT_FALSE(ShelfObject("lamp@2")->IsVisible());
  EXPECT_FALSE(ShelfObject("lamp@2_sh")->IsVisible());
  EXPECT_TRUE(ShelfObject("lamp@2_inv")->IsVisible());
  EXPECT_EQ(LastLogged("lamp@2_inv"), "true");
}

TEST_F(TextIspyControlTest, StrictCompletionWaitsForTheLastStrikeToEnd) {
  StartKeysOnly();
  FindAllKeys();
  // With false the answer rests on the finds alone; with true it also waits for what is still
  // playing, so the two differ until the strike has ended.
  EXPECT_TRUE(Manager()->IsIspyComplete("room_ispy_shelf", false));
  EXPECT_FALSE(Manager()->IsIspyComplete("room_ispy_shelf", true));
  EXPECT_FALSE(bench.LogHas("Ispy \"room_ispy_shelf\" finished"));
  // Once the flights and the strike have ended the shelf finds the list
  // complete.
  RunToFlightsEnd();
  bench.Run(0.5);
  EXPECT_TRUE(bench.LogHas("Ispy \"room_ispy_shelf\" finished"));
}

TEST_F(TextIspyControlTest, AFinishedListClosesWithItsEndAndTheInventoryComesBack) {
  StartKeysOnly();
  FindAllKeys();
  RunToFlightsEnd();
  // Steps until the control is gone. The limit of 60 frames turns a list that never closes into a
  // failed check instead of an endless loop.
  for (int frame = 0; frame < 60 && Manager()->GetControlCount(); ++frame) bench.Step();
  EXPECT_EQ(Manager()->GetControlCount(), 0);
  EXPECT_TRUE(bench.LogHas("Ispy \"room_ispy_shelf\" finished"));
  EXPECT_EQ(SoundCount("i_spy_finish"), 1);
  EXPECT_TRUE(IsAnimationPlaying(panel->FindChildRecursive("ispy_panel"), "ispy_close"));
  // The panel type is already the inventory while its alpha is still rising: between 0 and 1 after
  // 0.25 seconds, and 1 after 0.55.
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kInventoryPanel);
  bench.Run(0.25);
  EXPECT_GT(panel->GetSubPanel(cGamePanel::kInventoryPanel)->GetTransform().GetAlpha(), 0.0f);
  EXPECT_LT(panel->GetSubPanel(cGamePanel::kInventoryPanel)->GetTransform().GetAlpha(), 1.0f);
  bench.Run(0.3);
  EXPECT_EQ(panel->GetSubPanel(cGamePanel::kInventoryPanel)->GetTransform().GetAlpha(), 1.0f);
}

TEST_F(TextIspyControlTest, LeavingUnfinishedClosesSilentlyAndReturningRebuildsTheList) {
  StartShelfList();
  ClickItem("key@1");
  // Taken before leaving, so that only the change caused by FinishIspy is measured.
  const int panelChanges = SoundCount("panel_change");
  Manager()->FinishIspy(shelf);
  EXPECT_EQ(Manager()->GetControlCount(), 0);
  EXPECT_EQ(SoundCount("i_spy_finish"), 0);
  EXPECT_EQ(SoundCount("panel_change"), panelChanges + 1);
  // Unlike a finished list, an abandoned one leaves the panel type on the ispy panel, and its
  // record is kept but inactive.
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kIspyPanel);
  ASSERT_NE(Record(), nullptr);
  EXPECT_FALSE(Record()->active);

  Manager()->RefreshForLocation(shelf);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(Line(3), "key x 2");
  EXPECT_EQ(List()->GetItems().size(), 7u);  // key@1 is found: not clickable
  // Binding again keeps the counts.
  Manager()->OnLocationChanged(shelf, false);
  EXPECT_EQ(Line(3), "key x 2");
  EXPECT_EQ(List()->GetCounts().size(), 6u);
}

TEST_F(TextIspyControlTest, ARecordItemMissingFromTheSceneIsLoggedAndNotListed) {
  StartShelfList();
  Record()->items["ghost"].location = "room_ispy_shelf";
  Manager()->RefreshForLocation(shelf);
  EXPECT_TRUE(bench.LogHas("Ispy object \"ghost\" not found in \"room_ispy_shelf\""));
  // Box, cup, three keys, lamp, ring and vase make eight; the ghost adds none.
  EXPECT_EQ(List()->GetItems().size(), 8u);
  EXPECT_FALSE(Manager()->IsIspyComplete("room_ispy_shelf", false));
}

TEST_F(TextIspyControlTest, ReadingAnItemAddsNoRecordEntry) {
  StartShelfList();
  // The calls below must leave this size alone: a lookup that creates missing keys would make it
  // grow.
  const size_t entries = Record()->items.size();
  EXPECT_FALSE(Manager()->IsIspyObject(room->FindObjectByPath("door")));
  EXPECT_TRUE(Manager()->IsIspyObject(ShelfObject("sub")));
  // Null is answered with true, so a true result does not prove that there is an object.
  EXPECT_TRUE(Manager()->IsIspyObject(nullptr));
  cIspyItemRef stray;
  stray.Bind(shelf, ShelfObject("plate"));
  List()->AddItem(stray);  // not in the record: counted, no entry made
  Manager()->RefreshForLocation(shelf);
  EXPECT_EQ(Record()->items.size(), entries);
  EXPECT_FALSE(Manager()->IsIspyComplete("room_ispy_shelf", false));
}

TEST_F(TextIspyControlTest, AfterASaveAndRebuildFoundItemsStayHiddenAndLinesRestWithoutPlaying) {
  StartShelfList();
  ClickItem("key@1");
  ClickItem("sub.box");
  RunToFlightsEnd();
  // What leaving the shelf stores, so the rebuilt shelf replays its log.
  shelf->GetLogic().SaveScriptThreads();
  ASSERT_TRUE(bench.SaveProfiles());
  // Both pointed into the world that the restart replaces, so they are cleared before it and set
  // again when the world is rebuilt.
  room = shelf = nullptr;
  ASSERT_NE(bench.RestartManager(), nullptr);
  // An ASSERT inside a helper only returns from that helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(SetUpWorld());
  ASSERT_NE(OpenShelf(), nullptr);
  // What the shelf asks when it shows.
  Manager()->RefreshForLocation(shelf);
  ASSERT_NE(List(), nullptr);

  // The pictures too, hidden at the end of their flights.
  for (const char* path : {"key@1", "sub.box", "sub.box_sh", "key@1_inv", "box_inv"})
    EXPECT_FALSE(ShelfObject(path)->IsVisible()) << path;
  EXPECT_TRUE(ShelfObject("key@2")->IsVisible());
  EXPECT_EQ(Line(1), "box");
  EXPECT_EQ(Line(3), "key x 2");
  EXPECT_FALSE(IsAnimationPlaying(LineObject(1), "complete"));
  EXPECT_FLOAT_EQ(GetAnimationProgress(LineObject(1), "complete"), 1.0f);
  EXPECT_FALSE(IsAnimationPlaying(LineObject(3), "show"));
  EXPECT_FLOAT_EQ(GetAnimationProgress(LineObject(3), "show"), 1.0f);
  for (const cIspyItemRef& item : List()->GetItems()) {
    EXPECT_NE(item.GetKey(), "key@1");
    EXPECT_NE(item.GetKey(), "box");
  }
  ClickItem("key@2", 10.0f);
  RunToArrivals();
  EXPECT_EQ(Line(3), "key");
}

}  // namespace
