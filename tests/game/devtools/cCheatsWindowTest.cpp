// The developer console on the real game panel over the location "room" of
// tests/fixtures/console (its model "cheats_window", the item pictures, the
// room with "door", "chest" and "c_box", the close-up "room_closeup" with
// "box"): opening by F4, the candidates for typed texts, the keys and
// clicks, the commands, and the console without its parts or without a
// game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devtools/CheatMode.h"
#include "devtools/cCheatsWindow.h"
#include "frontend/MessageBoxes.h"
#include "foundation/TextEncoding.h"
#include "frontend/cMessageBoxOk.h"
#include "game/gamepanel/IspyTestSupport.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "scenario/cDelayManager.h"
#include "scene/cGameText.h"
#include "scene/cSceneManager.h"

namespace {

using Strings = std::vector<std::string>;

testsupport::sBenchOptions ConsoleOptions(const char* variant = nullptr) {
  testsupport::sBenchOptions options = testsupport::GamePlayerOptions({"console/data", "panel/shared", "panel/full"});
  if (variant) options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/console/" + variant);
  return options;
}

class CheatsWindowTest : public ispytest::PanelWorldTest {
 protected:
  explicit CheatsWindowTest(const char* variant = nullptr) : PanelWorldTest(ConsoleOptions(variant)) {}

  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    EnterWithPanel("room", room);
    profile->GetVariable("global.__sys_panel") = "true";
    profile->GetVariable("hall.open") = "yes";
    console = panel->GetCheatsWindow();
    ASSERT_NE(console, nullptr);
    bench.Step();
    ASSERT_EQ(console->GetParent(), panel);
  }
  void TearDown() override {
    SetCheatMode(false);
    PanelWorldTest::TearDown();
  }

  // F4 in cheat mode; the console appears.
  void Open() {
    SetCheatMode(true);
    bench.Tap(cGamePanel::kKeyConsole);
    bench.Run(0.3);
    ASSERT_TRUE(console->IsOpen());
  }
  // Types the text in place of the edit box's and runs it as Enter does.
  void Run(const std::string& text) {
    Open();
    console->SetEditText(text);
    console->Accept();
    bench.Run(0.3);
  }
  Strings Candidates() const {
    Strings shown;
    for (int i = 0; i < console->GetShownCount(); ++i) shown.push_back(console->GetCandidate(i));
    return shown;
  }
  Strings ShownAfter(const std::string& text) {
    console->SetEditText(text);
    return Candidates();
  }
  std::string EntryText(int index) const { return TextOf(console->GetEntry(index)); }
  std::string EditText() const { return GetStringProperty(console->GetEditBox(), "text"); }
  // What a text object shows; "-" for another object.
  static std::string TextOf(cGameObject* object) {
    auto* text = dynamic_cast<cGameText*>(object);
    return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
  }
  // The OK window's title and text while it is open; "closed" otherwise.
  static std::string Message() {
    cMessageBoxOk* ok = GetMessageWindows().ok;
    if (!ok || !ok->IsOpen()) return "closed";
    return TextOf(ok->Part("text_title")) + " / " + TextOf(ok->Part("text_window"));
  }
  // Closes the OK window through its button.
  void CloseMessage() {
    if (cMessageBoxOk* ok = GetMessageWindows().ok; ok && ok->IsOpen()) ok->Hide();
    bench.Run(0.5);
  }
  // The commands of the record for the path ("type arg" each) logged after
  // the first `skip`.
  Strings Logged(const std::string& location, const std::string& path, size_t skip = 0) {
    Strings logged;
    if (LocationFormProfile* record = profile->FindLocation(location))
      for (const auto& command : record->m_commands)
        if (command.path == path)
          logged.push_back(std::to_string(command.type) + " " + (command.args.empty() ? "" : command.args[0]));
    logged.erase(logged.begin(), logged.begin() + std::min(skip, logged.size()));
    return logged;
  }
  int Held(const std::string& name) const {
    for (const auto& [item, count] : profile->GetInventory())
      if (item == name) return count;
    return 0;
  }
  // Clicks the middle of the entry's label shape.
  void ClickEntry(int index) {
    cGameObject* entry = console->GetEntry(index);
    ASSERT_NE(entry, nullptr);
    bench.Click(bench.ScreenPointOfWorld(entry->GetTransform().m_world.TransformPoint(cVector3(50.0f, 25.0f, 0.0f))));
    bench.Step();
  }

  cLocationForm* room = nullptr;
  cCheatsWindow* console = nullptr;
};

// ---- Show ------------------------------------------------------------------

TEST_F(CheatsWindowTest, F4OpensItModallyOnlyInCheatModeListingTheClickObjects) {
  bench.Tap(cGamePanel::kKeyConsole);
  bench.Run(0.3);
  EXPECT_FALSE(console->IsOpen());

  Open();
  EXPECT_EQ(console->GetName(), "Cheat");
  EXPECT_TRUE(GetSceneManager()->IsModal(console));
  EXPECT_EQ(TextOf(console->FindChildRecursive("text_title")), "Cheats");
  cGameObject* box = console->GetEditBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetStringProperty(box, "max_length"), "80");
  EXPECT_EQ(GetStringProperty(box, "allow_any_char"), "true");
  EXPECT_EQ(GetStringProperty(box, "allow_paste"), "true");
  EXPECT_EQ(console->GetEntryCount(), 8);
  EXPECT_EQ(Candidates(), (Strings{"chest", "door"}));
  // Typed for real: the edit box's change fills the entries.
  bench.Type("ke");
  bench.Run(0.3);
  EXPECT_EQ(EditText(), "ke");
  EXPECT_EQ(Candidates(), (Strings{"key"}));
}

// ---- Candidates --------------------------------------------------------------

TEST_F(CheatsWindowTest, TypedTextsOfferTheirCandidates) {
  Open();
  const Strings variables = ShownAfter("#");
  EXPECT_NE(std::find(variables.begin(), variables.end(), "#x"), variables.end());
  EXPECT_NE(std::find(variables.begin(), variables.end(), "#hall."), variables.end());
  EXPECT_EQ(std::find(variables.begin(), variables.end(), "#_secret"), variables.end());
  const Strings hidden = ShownAfter("#_");
  EXPECT_NE(std::find(hidden.begin(), hidden.end(), "#_secret"), hidden.end());
  EXPECT_EQ(ShownAfter("#hall."), (Strings{"#hall.open"}));

  const Strings objects = ShownAfter("*");
  for (const char* object : {"*door", "*chest", "*c_box", "*hall."})
    EXPECT_NE(std::find(objects.begin(), objects.end(), object), objects.end()) << object;
  EXPECT_EQ(ShownAfter("*door="), (Strings{"*door=visible", "*door=hidden"}));
  EXPECT_EQ(ShownAfter("*chest."), (Strings{"*chest.lid"}));
  EXPECT_EQ(ShownAfter("ke"), (Strings{"key"}));  // never the cursor form "key_b"

  // Twelve coins for eight entries: the first eight in source order.
  const Strings coins = ShownAfter("coin");
  ASSERT_EQ(coins.size(), 8u);
  EXPECT_EQ(coins.front(), "coin_01");
  EXPECT_EQ(coins.back(), "coin_08");
  const Strings longNames = ShownAfter("twenty");
  ASSERT_EQ(longNames, (Strings{"coin_twenty_two_letter", "coin_twenty_three_lettr"}));
  EXPECT_EQ(EntryText(0), "coin_twenty_two_letter");
  EXPECT_EQ(EntryText(1), ".." + std::string("coin_twenty_three_lettr").substr(3));
  EXPECT_EQ(EntryText(1).size(), 22u);
  // Enter copies the whole name, not what the entry shows.
  bench.Tap(cCheatsWindow::kKeyDown);
  bench.Tap(cCheatsWindow::kKeyDown);
  bench.Tap(cCheatsWindow::kKeyEnter);
  EXPECT_EQ(EditText(), "coin_twenty_three_lettr");
}

TEST_F(CheatsWindowTest, TheDisplayCutNeverSplitsACharacter) {
  EXPECT_EQ(cCheatsWindow::ShortenForEntry("abcdefghijklmnopqrstuv"), "abcdefghijklmnopqrstuv");
  EXPECT_EQ(cCheatsWindow::ShortenForEntry("abcdefghijklmnopqrstuvw"), "..defghijklmnopqrstuvw");
  // "é" is two bytes; the last 20 bytes would start inside it.
  EXPECT_EQ(cCheatsWindow::ShortenForEntry("abcd\xC3\xA9" "fghijklmnopqrstuvwxy"), "..fghijklmnopqrstuvwxy");
}

// ---- Keys and clicks -----------------------------------------------------------

TEST_F(CheatsWindowTest, UpDownEnterEscapeAndClicksMoveCopyAndClose) {
  int accepts = 0, cancels = 0, edits = 0;
  auto counter = [](int& count) { return SharedPtr<cObjectHandler>(MakeObjectHandler([&count](cGameObject*) { ++count; })); };
  console->SetEventHandler("on_accept", counter(accepts));
  console->SetEventHandler("on_cancel", counter(cancels));
  console->SetEventHandler("on_edit", counter(edits));
  Open();
  EXPECT_EQ(edits, 1);  // the emptied text
  ASSERT_EQ(console->GetShownCount(), 2);
  bench.Tap(cCheatsWindow::kKeyDown);
  EXPECT_EQ(console->GetSelection(), 0);
  EXPECT_FLOAT_EQ(console->GetEntry(0)->GetTransform().m_color.a, 0.6f);
  bench.Tap(cCheatsWindow::kKeyDown);
  bench.Tap(cCheatsWindow::kKeyDown);
  EXPECT_EQ(console->GetSelection(), -1);  // past the last shown
  EXPECT_FLOAT_EQ(console->GetEntry(1)->GetTransform().m_color.a, 1.0f);
  bench.Tap(cCheatsWindow::kKeyUp);
  EXPECT_EQ(console->GetSelection(), 1);  // the last shown
  bench.Tap(cCheatsWindow::kKeyUp);
  bench.Tap(cCheatsWindow::kKeyUp);
  EXPECT_EQ(console->GetSelection(), -1);  // past the first
  bench.Tap(cCheatsWindow::kKeyUp);
  bench.Tap(cCheatsWindow::kKeyEscape);  // drops the selection only
  EXPECT_EQ(console->GetSelection(), -1);
  EXPECT_TRUE(console->IsOpen());

  // Enter with a selection copies the candidate.
  bench.Tap(cCheatsWindow::kKeyDown);
  bench.Tap(cCheatsWindow::kKeyEnter);
  EXPECT_EQ(EditText(), "chest");
  EXPECT_TRUE(console->IsOpen());

  // No candidates: the arrows select nothing.
  console->SetEditText("ghost");
  bench.Tap(cCheatsWindow::kKeyDown);
  bench.Tap(cCheatsWindow::kKeyUp);
  EXPECT_EQ(console->GetSelection(), -1);

  // A click on an object candidate copies it; on an item adds the item.
  console->SetEditText("*");
  ClickEntry(1);
  EXPECT_EQ(EditText(), "*chest");
  console->SetEditText("ke");
  ClickEntry(0);
  EXPECT_EQ(Held("key"), 1);
  EXPECT_EQ(EditText(), "ke");

  // Escape without a selection cancels: entries and text emptied.
  const int editsBefore = edits;
  bench.Tap(cCheatsWindow::kKeyEscape);
  bench.Run(0.3);
  EXPECT_FALSE(console->IsOpen());
  EXPECT_FALSE(GetSceneManager()->IsModal(console));
  EXPECT_EQ(EditText(), "");
  EXPECT_EQ(console->GetShownCount(), 0);
  EXPECT_EQ(EntryText(0), "");
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(edits, editsBefore);
  EXPECT_EQ(accepts, 0);

  // Enter without a selection accepts.
  Open();
  console->SetEditText("ghost");
  bench.Tap(cCheatsWindow::kKeyEnter);
  bench.Run(0.3);
  EXPECT_FALSE(console->IsOpen());
  EXPECT_EQ(accepts, 1);
  EXPECT_EQ(cancels, 1);
}

// ---- Commands ----------------------------------------------------------------

TEST_F(CheatsWindowTest, VariableCommandsReadAndSetProfileVariables) {
  Run("#x");
  EXPECT_EQ(Message(), "Value / ten");
  CloseMessage();
  Run("#nope");
  EXPECT_EQ(Message(), "Value / ");
  CloseMessage();
  ASSERT_NE(profile->FindLocation("room"), nullptr);
  EXPECT_EQ(profile->FindLocation("room")->m_variables.count("nope"), 1u);

  for (const char* nothing : {"#", "#=3", "", "#hall."}) {
    Run(nothing);
    EXPECT_EQ(Message(), "closed") << nothing;
  }
  EXPECT_EQ(profile->FindLocation("room")->m_variables.count(""), 0u);

  Run("#attic.y=1");
  EXPECT_EQ(profile->FindVariable("attic.y"), "1");
  Run("#x=eleven");
  EXPECT_EQ(profile->FindVariable("room.x"), "eleven");
  Run("#global.z=5");
  EXPECT_EQ(Message(), "closed");
  ASSERT_TRUE(bench.SaveProfiles());
  ASSERT_NE(bench.RestartManager(), nullptr);
  ASSERT_NE(GetCurrentGameProfile(), nullptr);
  EXPECT_EQ(GetCurrentGameProfile()->FindVariable("global.z"), "5");
}

TEST_F(CheatsWindowTest, ItemTextsAddKnownItemsThatFlyIn) {
  Run("  key\t");
  EXPECT_EQ(Held("key"), 1);
  EXPECT_TRUE(panel->GetActiveInventory()->IsAnyItemFlying());
  Run("ghost");
  Run("key_b");
  EXPECT_EQ(Held("ghost"), 0);
  EXPECT_EQ(Held("key"), 1);
}

TEST_F(CheatsWindowTest, ObjectCommandsShowAndFadeObjects) {
  Run("*door");
  EXPECT_EQ(Message(), "door / Visible = true");
  CloseMessage();
  Run("*door=open");
  EXPECT_EQ(Message(), "Error / Unknown state. Possible sates: visible, hidden");
  CloseMessage();
  Run("*nothing=hidden");
  EXPECT_EQ(Message(), "Error / Cannot find object with that name.");
  CloseMessage();

  // A plain object fades out; the fade's end writes the record.
  cGameObject* door = room->FindObjectByPath("door");
  ASSERT_NE(door, nullptr);
  const size_t doorLog = Logged("room", "door").size();
  Run("*door=hidden");
  EXPECT_EQ(Message(), "closed");
  EXPECT_TRUE(Logged("room", "door", doorLog).empty());
  bench.Run(0.5);
  EXPECT_FALSE(door->IsVisible());
  EXPECT_EQ(Logged("room", "door", doorLog), (Strings{"6 false", "4 0.000000"}));

  // "c_" objects log their click flag first.
  const size_t boxLog = Logged("room", "c_box").size();
  Run("*c_box=hidden");
  EXPECT_EQ(Logged("room", "c_box", boxLog), (Strings{"7 false"}));
  bench.Run(0.5);
  EXPECT_EQ(Logged("room", "c_box", boxLog), (Strings{"7 false", "6 false", "4 0.000000"}));

  Run("*door=visible");
  bench.Run(0.5);
  EXPECT_TRUE(door->IsVisible());
}

TEST_F(CheatsWindowTest, ObjectsOfTheOpenCloseUpChangeAtOnce) {
  cLocationForm* closeUp = OpenCloseUpOf(room, "room_closeup");
  ASSERT_NE(closeUp, nullptr);
  cGameObject* box = closeUp->FindObjectByPath("box");
  ASSERT_NE(box, nullptr);
  Open();
  EXPECT_EQ(ShownAfter("*b"), (Strings{"*box"}));
  const size_t logged = Logged("room_closeup", "box").size();
  console->SetEditText("*box=hidden");
  console->Accept();
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(Logged("room_closeup", "box", logged), (Strings{"7 false", "6 false", "4 0.000000"}));
}

// Under the close-up, "room." names the room; the rest after the walk of the
// close-up is the name searched, so a second dot finds nothing there.
TEST_F(CheatsWindowTest, ObjectPathsNameWhatTheWalkLeavesOver) {
  ASSERT_NE(OpenCloseUpOf(room, "room_closeup"), nullptr);
  cGameObject* lid = room->GetSceneRoot()->FindChildRecursive("lid");
  ASSERT_NE(lid, nullptr);
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"*box", "box / Visible = true"},
      {"*room.chest", "chest / Visible = true"},
      {"*room.chest.lid", "Error / Cannot find object with that name."},
      {"*room.chest.lid=hidden", "Error / Cannot find object with that name."},
  };
  for (const auto& row : cases) {
    Run(row.text);
    EXPECT_EQ(Message(), row.message) << row.text;
    CloseMessage();
  }
  EXPECT_TRUE(lid->IsVisible());
}

// ---- Missing parts -------------------------------------------------------------

class CheatsWindowLackingTest : public CheatsWindowTest {
 protected:
  CheatsWindowLackingTest() : CheatsWindowTest("lacking") {}
};

TEST_F(CheatsWindowLackingTest, WithoutEditBoxAndTitleEveryCommandAndKeyIsHarmless) {
  Open();
  EXPECT_EQ(console->GetEditBox(), nullptr);
  EXPECT_EQ(console->GetEntryCount(), 2);
  for (int key : {cCheatsWindow::kKeyDown, cCheatsWindow::kKeyUp, cCheatsWindow::kKeyEscape}) bench.Tap(key);
  ClickEntry(0);
  EXPECT_FALSE(console->IsOpen());  // Escape without a selection
  Open();
  for (const char* text : {"#x", "#a.b=1", "*door=hidden", "key"}) console->SetEditText(text);
  bench.Tap(cCheatsWindow::kKeyEnter);  // accepts the empty text: nothing
  bench.Run(0.6);
  EXPECT_FALSE(console->IsOpen());
  EXPECT_EQ(Held("key"), 0);
  EXPECT_EQ(Message(), "closed");
}

// Without a game screen, panel or inventory: the console builds, lists
// nothing and every command does nothing.
TEST(CheatsWindowAloneTest, WithoutAGameEveryCommandIsHarmless) {
  testsupport::cGameBench bench(ConsoleOptions());
  ASSERT_TRUE(bench.Start());
  const int errors = bench.ErrorCount();
  auto* console = new cCheatsWindow();
  console->SetParent(GetSceneManager()->GetDefaultCamera(), false);
  console->Show();
  bench.Step();
  EXPECT_EQ(console->GetShownCount(), 0);
  for (const char* text : {"#", "*", "*a.b.c", "ke"}) {
    console->SetEditText(text);
    bench.Step();
  }
  EXPECT_EQ(console->GetShownCount(), 1);  // "key" of the item names
  for (const char* text : {"#x", "#a.b=1", "*door", "*door=hidden", "*a.b=hidden", "key", ""}) {
    console->SetEditText(text);
    console->Accept();
    console->Show();
    bench.Step();
  }
  console->Cancel();
  bench.Run(0.5);
  EXPECT_EQ(bench.ErrorCount(), errors);
}

}  // namespace
