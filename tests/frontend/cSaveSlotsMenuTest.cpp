/*
 * Runs the save slot window against the profile manager: slots are saved, the menu is built from
 * them, then clicks, prompts and keys drive it. The number of name fields is settled when the menu
 * is built, so a slot saved after that point is treated differently from one saved before, and the
 * order of the steps in a test matters. Results are checked on both sides, in what the menu shows
 * and in the slots or profile data behind it. One test compares pixels, and one builds the menu on
 * a second thread.
 */
#include "frontend/cSaveSlotsMenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "MenuTestSupport.h"
#include "gscene_writer/GSceneWriter.h"
#include "resources/cResourceManager.h"
#include "support/TestFolders.h"
#include "support/TestProfile.h"

namespace {

std::u16string SaveSlotName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "Slot %02d", number);
  return StringToWide(name);
}

// Open has to come before Show and the other helpers that go through menu, which is null until
// then. Show is separate so that a test can look at the built window, or save another slot, before
// the menu is shown.
class SaveSlotsMenuTest : public menutest::MenuWorldTest {
 protected:
  // The world (cheat mode as given before the manager starts), the player
  // Anna with `slots` slots "Slot 01", ... saved from her, then the menu
  // built and its deferred moves run.
  void Open(int slots, bool cheatMode = true, const char* folder = "save_slots", bool pixels = false) {
    StartWorld(cheatMode, pixels, folder);
    // A fatal failure inside StartWorld returns from that function alone, so it has to be asked
    // for here before the world is used.
    if (HasFatalFailure()) return;
    // The window's 400 x 300 quad.
    const std::string models = testfolders::MakeProcessFolder("save_slots");
    ASSERT_TRUE(gscene::WriteGSceneFile(gscene::MakeControlScene(), models + "/save_slots_models.gscene"));
    GetResourceManager()->AddFile(models);
    ASSERT_NE(bench->CreatePlayer(u"Anna"), nullptr);
    // Saved before the menu is built: with the fields full, a slot that comes later gets none.
    for (int i = 1; i <= slots; ++i) ASSERT_TRUE(GetProfileManager()->SaveToSlot(SaveSlotName(i)));
    menu = new cSaveSlotsMenu("save_slots_menu", nullptr);
    bench->Step();
  }
  void Show() {
    menu->Show();
    Run(0.5);
  }
  cGameObject* Window() const { return menu->GetUsersWindow(); }
  cGameObject* Button(const char* name) const { return Window()->FindChild(name); }
  std::string Field(size_t i) const { return GetStringProperty(menu->GetNameFields()[i], "text"); }
  void ClickField(size_t i) { menu->GetNameFields()[i]->FireEvent("on_click"); }
  static std::vector<std::u16string> Slots() {
    std::vector<std::u16string> names;
    GetProfileManager()->GetSaveSlotNames(names);
    return names;
  }
  void DeleteSelected() {
    Button("delete")->FireEvent("on_click");
    Run(0.5);
    ASSERT_TRUE(YesNoShown());
    Answer(Windows().yesNo, "yes");
  }

  cSaveSlotsMenu* menu = nullptr;
};

// A page holds five fields, so 12 slots need three pages and 15 fields; the last three stay empty
// and disabled.
TEST_F(SaveSlotsMenuTest, TwelveSlotsSpreadOverThreePagesOfTheWindow) {
  Open(12);
  cGameObject* clip = Window()->FindChild("pages_clip");
  ASSERT_NE(clip, nullptr);
  EXPECT_STREQ(clip->GetTypeName(), "clip_rect");
  cGameObject* parent = clip->FindChild("pages_parent");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->GetChildren().size(), 3u);
  for (int k = 0; k < 3; ++k) {
    cGameObject* page = parent->FindChild("page_" + std::to_string(k));
    ASSERT_NE(page, nullptr);
    // Pages stand one window width apart, at 0, 400 and 800.
    EXPECT_EQ(page->GetTransform().m_local.GetTranslation().x, 400.0f * float(k));
  }
  EXPECT_EQ(menu->GetPages().size(), 3u);
  EXPECT_EQ(menu->GetPagesParent(), parent);

  std::vector<std::string> windowChildren;
  for (cGameObject* child : Window()->GetChildren()) windowChildren.push_back(child->GetName());
  // The text fields have left the window for the pages; what remains are the four buttons, with
  // the clip added last.
  EXPECT_EQ(windowChildren, (std::vector<std::string>{"create", "rename", "delete", "ok", "pages_clip"}));
  cGameObject* first = parent->FindChild("page_0")->FindChild("user_text_0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTransform().m_local.GetTranslation().x, -150.0f);
  EXPECT_EQ(first->GetTransform().m_local.GetTranslation().y, 140.0f);

  Show();
  ASSERT_EQ(menu->GetNameFields().size(), 15u);
  EXPECT_EQ(menu->GetNameFields()[5]->GetParent()->GetName(), "page_1");
  for (size_t i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Field(i), i < 12 ? WideToString(SaveSlotName(int(i) + 1)) : std::string());
    EXPECT_EQ(menu->GetNameFields()[i]->IsEnabled(), i < 12);
  }
  EXPECT_EQ(menu->GetSelectedName(), u"Slot 01");
}

TEST_F(SaveSlotsMenuTest, AsManySlotsAsFieldsLeaveTheWindowAsLoaded) {
  Open(5);
  EXPECT_EQ(Window()->FindChild("pages_clip"), nullptr);
  EXPECT_EQ(Window()->GetChildren().size(), 9u);
  EXPECT_EQ(menu->GetNameFields().size(), 5u);
  EXPECT_EQ(menu->GetPagesParent(), nullptr);
}

TEST_F(SaveSlotsMenuTest, OkLoadsTheChosenSlotAndHides) {
  Open(3);
  Show();
  EXPECT_EQ(menu->GetSelectedName(), u"Slot 01");
  ClickField(1);
  EXPECT_EQ(menu->GetSelectedName(), u"Slot 02");
  // The slots were saved with "test", so a different value now shows whether OK brings the saved
  // data back.
  bench->CurrentTestProfile()->data = "changed";
  Button("ok")->FireEvent("on_click");
  Run(0.5);
  EXPECT_EQ(bench->CurrentTestProfile()->data, "test");
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(SaveSlotsMenuTest, RenameThroughThePromptRenamesTheSlotComparingExactly) {
  Open(2);
  Show();
  ClickField(1);
  Button("rename")->FireEvent("on_click");
  Run(0.5);
  ASSERT_TRUE(EditShown());
  // Differs from the first slot in the case of one letter, which is enough for the name to count
  // as free: no message appears and both slots remain.
  Enter("slot 01");
  EXPECT_FALSE(OkShown());
  EXPECT_EQ(Slots(), (std::vector<std::u16string>{u"Slot 01", u"slot 01"}));
  EXPECT_EQ(menu->GetSelectedName(), u"slot 01");
  EXPECT_EQ(Field(1), "slot 01");
}

TEST_F(SaveSlotsMenuTest, DeleteMovesTheSelectionAndTheLastOneOpensNoPrompt) {
  Open(3);
  Show();
  ClickField(1);
  DeleteSelected();
  EXPECT_EQ(Slots(), (std::vector<std::u16string>{u"Slot 01", u"Slot 03"}));
  // The selection goes to the slot that moved up into the deleted one's place. Deleting the last
  // in the list, as the next step does, makes it fall back to the one before.
  EXPECT_EQ(menu->GetSelectedName(), u"Slot 03");
  DeleteSelected();
  EXPECT_EQ(menu->GetSelectedName(), u"Slot 01");
  DeleteSelected();
  EXPECT_TRUE(Slots().empty());
  EXPECT_EQ(menu->GetSelectedName(), u"");
  // Gives a prompt time to open, so that its absence below means something.
  Run(0.3);
  EXPECT_FALSE(EditShown());
  EXPECT_FALSE(Button("delete")->IsEnabled());
  EXPECT_FALSE(Button("rename")->IsEnabled());
}

TEST_F(SaveSlotsMenuTest, WithoutRenameTheCreateButtonRenames) {
  Open(2, true, "save_slots_no_rename");
  Show();
  cGameObject* create = Button("create");
  EXPECT_EQ(menutest::ShownText(create->GetChildren().front()), "Rename");
  create->FireEvent("on_click");
  Run(0.5);
  ASSERT_TRUE(EditShown());
  Enter("Checkpoint");
  EXPECT_EQ(Slots(), (std::vector<std::u16string>{u"Checkpoint", u"Slot 02"}));
}

TEST_F(SaveSlotsMenuTest, WithoutCheatModeAtStartEverythingIsDisabledAndOkOnlyHides) {
  Open(0, false);
  Show();
  EXPECT_TRUE(menu->GetNames().empty());
  for (cGameObject* field : menu->GetNameFields()) EXPECT_FALSE(field->IsEnabled());
  EXPECT_FALSE(Button("rename")->IsEnabled());
  EXPECT_FALSE(Button("delete")->IsEnabled());
  Button("ok")->FireEvent("on_click");
  Run(0.5);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(bench->CurrentTestProfile()->data, "test");
}

TEST_F(SaveSlotsMenuTest, ASlotSavedAfterTheMenuWasBuiltHasNoFieldOnceTheyAreFull) {
  Open(5);
  ASSERT_TRUE(GetProfileManager()->SaveToSlot(u"Late"));
  Show();
  // The menu knows all six names, but the sixth has no field to stand in.
  EXPECT_EQ(menu->GetNames().size(), 6u);
  EXPECT_EQ(menu->GetNameFields().size(), 5u);
  EXPECT_EQ(Field(4), "Slot 05");
}

// The window (400 x 300) stands centred: x 312 to 712 on the screen. Fields
// are 100 x 50 from x -150 of their page, 50 apart from y 140 down; they
// draw in the button cells' colours, the rest of the window draws nothing.
TEST_F(SaveSlotsMenuTest, PagesBeyondTheWindowAreClippedAndSlideIntoIt) {
  Open(12, true, "save_slots", true);
  Show();
  const auto same = [](const testsupport::sRgb& a, const testsupport::sRgb& b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
  };
  // The middle of the second field: x is 512 - 150 + 50 = 412. The field reaches from 90 down to
  // 40 above the window's centre at y 384, so y is 384 - 65 = 319.
  const testsupport::sRgb secondField = bench->Pixel(412, 319);
  // The first field of page 1 would be at 412 + 400 = 812, beyond the window's right edge at 712.
  // The point at y 600 lies below the window and gives the bare background to compare with.
  const testsupport::sRgb pageOneField = bench->Pixel(812, 269), behind = bench->Pixel(812, 600);
  EXPECT_FALSE(same(secondField, behind)) << secondField.r << " " << secondField.g << " " << secondField.b;
  EXPECT_TRUE(same(pageOneField, behind)) << pageOneField.r << " " << pageOneField.g << " " << pageOneField.b;
  bench->Tap(cPagedListForm::kKeyRight);
  Run(0.4);
  EXPECT_EQ(menu->GetCurrentPage(), 1);
  const testsupport::sRgb moved = bench->Pixel(412, 269);
  EXPECT_TRUE(same(moved, secondField)) << moved.r << " " << moved.g << " " << moved.b;
  // Page 0 now stands left of the window, clipped.
  const testsupport::sRgb pageZeroField = bench->Pixel(62, 269);
  EXPECT_TRUE(same(pageZeroField, behind)) << pageZeroField.r << " " << pageZeroField.g << " " << pageZeroField.b;
}

// As the loading thread builds the main menu's windows: the pages under the
// scene lock, the window reaching the tree only through deferred moves.
TEST_F(SaveSlotsMenuTest, BuiltOnASecondThreadThenAttachedOnTheMainOne) {
  // The menu made by Open is built before any slot exists, so the pages checked below belong to
  // the one made on the thread.
  Open(0);
  for (int i = 1; i <= 12; ++i) ASSERT_TRUE(GetProfileManager()->SaveToSlot(SaveSlotName(i)));
  cSaveSlotsMenu* built = nullptr;
  std::thread loader([&built] { built = new cSaveSlotsMenu("save_slots_menu", nullptr); });
  // Joined at once, so the main thread does nothing while the menu is built; its next step then
  // runs the deferred moves that attach the window.
  loader.join();
  bench->Step();
  ASSERT_NE(built, nullptr);
  EXPECT_NE(built->GetParent(), nullptr);
  ASSERT_NE(built->GetUsersWindow()->FindChild("pages_clip"), nullptr);
  built->Show();
  Run(0.5);
  EXPECT_EQ(GetStringProperty(built->GetNameFields()[11], "text"), "Slot 12");
  bench->Tap(cPagedListForm::kKeyRight);
  Run(0.5);
  EXPECT_EQ(built->GetCurrentPage(), 1);
}

}  // namespace
