/*
 * Drives the profile menu through its buttons, name fields and dialogs, and compares three views
 * of the same players: the menu's selection, the text in its fields and the names the profile
 * manager holds. Open has to come first, because it sets up the world, the players and the menu
 * that the other helpers work on. After that a test starts an action, lets time run until the
 * dialog is up, then answers it. Calls to the menu's event slots are noted by name and read back
 * with TakeCalls.
 */
#include "frontend/cProfileMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "frontend/VisualOrder.h"

namespace {

class ProfileMenuTest : public menutest::MenuWorldTest {
 protected:
  // The players made, the menu built and shown with the current one selected.
  void Open(const std::vector<std::u16string>& players, const std::u16string& current) {
    StartWorld();
    // A fatal assertion ends only the function it stands in, so a failed start has to be caught
    // here before bench is used.
    if (HasFatalFailure()) return;
    for (const std::u16string& name : players) bench->CreatePlayer(name);
    // With no players there is no profile to select, and current is ignored.
    if (!players.empty()) GetProfileManager()->SelectProfile(current);
    menu = new cProfileMenu("ignored", nullptr);
    // Filled before Show, so that a call made while the menu appears is noted too.
    for (const char* event : {"on_back", "on_create_new"}) menu->GetEventSlot(event) = Note(event);
    bench->Step();
    menu->Show();
    Run(0.5);
  }
  cGameObject* Button(const char* name) { return menu->GetUsersWindow()->FindChild(name); }
  // The delete question answered with Yes.
  void Delete() {
    Button("delete")->FireEvent("on_click");
    Run(0.5);
    // When the question is missing this ends the helper alone; the test is marked failed, but the
    // caller's next lines still run.
    ASSERT_TRUE(YesNoShown());
    Answer(Windows().yesNo, "yes");
  }
  // Clears the box itself, so the result does not depend on a text the prompt put there.
  void AcceptEmpty() {
    SetWideStringProperty(Windows().edit->Part("edit_box"), "text", u"");
    Answer(Windows().edit, "ok");
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    GetProfileManager()->GetProfileNames(names);
    return names;
  }
  // The text as displayed, which for right-to-left names is not the stored order. The index is not
  // checked and must be below the number of fields.
  std::string Field(int i) { return GetStringProperty(menu->GetNameFields()[size_t(i)], "text"); }

  cProfileMenu* menu = nullptr;
};

// Bob is entry 1 of Ann, Bob, Cid. Without him Cid moves up to entry 1 and is selected; without
// Cid nothing is left at 1, so the selection steps back to Ann at 0.
TEST_F(ProfileMenuTest, DeletingSelectsTheNextEntryElseThePreviousOne) {
  Open({u"Ann", u"Bob", u"Cid"}, u"Bob");
  ASSERT_EQ(menu->GetSelectedName(), u"Bob");
  Delete();
  EXPECT_EQ(menu->GetSelectedName(), u"Cid");
  Delete();
  EXPECT_EQ(menu->GetSelectedName(), u"Ann");
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Ann"});
  EXPECT_EQ(Field(0), "Ann");
  EXPECT_EQ(Field(1), "");
}

TEST_F(ProfileMenuTest, DeletingTheLastEntrySelectsTheOneBefore) {
  Open({u"Ann", u"Bob", u"Cid"}, u"Cid");
  Delete();
  // Bob, not Ann: the selection does not wrap round to the first entry.
  EXPECT_EQ(menu->GetSelectedName(), u"Bob");
}

TEST_F(ProfileMenuTest, DeletingTheOnlyNameSelectsNothingAndAsksForANewOne) {
  Open({u"Ann"}, u"Ann");
  Delete();
  EXPECT_EQ(menu->GetSelectedName(), u"");
  EXPECT_TRUE(Names().empty());
  // The prompt for a new name comes up by itself in this time, with no click on create.
  Run(0.3);
  EXPECT_TRUE(EditShown());
  EXPECT_FALSE(Button("delete")->IsEnabled());
  EXPECT_FALSE(Button("rename")->IsEnabled());
}

TEST_F(ProfileMenuTest, ButtonsFollowTheNumberOfNamesAndAClickSelectsAShownName) {
  Open({u"Ann", u"Bob", u"Cid"}, u"Ann");
  ASSERT_EQ(menu->GetNameFields().size(), 3u);
  ASSERT_EQ(menu->GetNames().size(), 3u);
  // Three fields and three names: no field is free, so no further player can be created.
  EXPECT_FALSE(Button("create")->IsEnabled());
  EXPECT_TRUE(Button("delete")->IsEnabled());
  EXPECT_EQ(GetStringProperty(menu->GetNameFields()[0], "checked"), "true");
  menu->OnFieldClick(menu->GetNameFields()[2]);
  EXPECT_EQ(menu->GetSelectedName(), u"Cid");
  EXPECT_EQ(GetStringProperty(menu->GetNameFields()[0], "checked"), "false");
  EXPECT_EQ(GetStringProperty(menu->GetNameFields()[2], "checked"), "true");
}

TEST_F(ProfileMenuTest, OkWithoutASelectionStillHidesAndGoesBack) {
  Open({}, u"");
  EXPECT_TRUE(Button("create")->IsEnabled());
  EXPECT_FALSE(Button("delete")->IsEnabled());
  menu->OnFieldClick(menu->GetNameFields()[0]);  // an empty field: nothing
  EXPECT_EQ(menu->GetSelectedName(), u"");
  Button("ok")->FireEvent("on_click");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_back"});
  // Checked with no time run after the click: hiding starts within the click itself.
  EXPECT_EQ(menu->GetState(), gfsDisappear);
}

TEST_F(ProfileMenuTest, AHebrewNameIsShownReversedAndKeptInOrder) {
  const std::u16string name = u"\u05D3\u05E0\u05D4";
  Open({name}, name);
  EXPECT_EQ(Field(0), WideToString(ToVisualOrder(name)));
  // Guards the line above, which would also pass if the conversion changed nothing. The three
  // letters differ, so their reversal cannot equal the name.
  EXPECT_NE(Field(0), WideToString(name));
  EXPECT_EQ(menu->GetNames(), std::vector<std::u16string>{name});
}

TEST_F(ProfileMenuTest, AnEmptyNameBecomesTheDefaultOnlyWhileNobodyExists) {
  Open({}, u"");
  menu->OpenCreatePrompt(Button("create"));
  Run(0.5);
  AcceptEmpty();
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Traveller"});
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_create_new"});
  // Now one player exists, so the same empty entry adds no second name and brings up no message.
  menu->OpenCreatePrompt(Button("create"));
  Run(0.5);
  AcceptEmpty();
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Traveller"});
  EXPECT_FALSE(OkShown());
}

TEST_F(ProfileMenuTest, TypedBlanksAreTrimmedAndACaseConflictReopensWithTheTypedName) {
  Open({u"Anna"}, u"Anna");
  menu->OpenCreatePrompt(Button("create"));
  Run(0.5);
  Enter("  Bob  ");
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Anna", u"Bob"}));
  menu->OpenCreatePrompt(Button("create"));
  Run(0.5);
  // Differs from the existing Anna only in case, which is enough to count as taken.
  Enter("anna");
  ASSERT_TRUE(OkShown());
  EXPECT_EQ(Texts(Windows().ok), "Taken|That name is taken.");
  Answer(Windows().ok, "ok");
  ASSERT_TRUE(EditShown());
  EXPECT_EQ(GetStringProperty(Windows().edit->Part("edit_box"), "text"), "anna");
}

TEST_F(ProfileMenuTest, RenamingToTheSameNameShowsNothing) {
  Open({u"Anna"}, u"Anna");
  menu->OpenRenamePrompt(Button("rename"));
  Run(0.5);
  EXPECT_EQ(GetStringProperty(Windows().edit->Part("edit_box"), "text"), "Anna");
  // The player's own name is not a conflict with itself, so neither the message nor the prompt
  // comes back.
  Enter("Anna");
  EXPECT_FALSE(OkShown());
  EXPECT_FALSE(EditShown());
  menu->OpenRenamePrompt(Button("rename"));
  Run(0.5);
  Enter("Anne");
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Anne"});
  // The current profile follows the rename; otherwise it would still go by the old name.
  EXPECT_EQ(GetProfileManager()->GetCurrentName(), u"Anne");
}

}  // namespace
