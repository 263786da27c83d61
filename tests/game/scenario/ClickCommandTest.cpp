// "click" on the real location forms of tests/fixtures/location: which
// clicks fire, the close-up rule for a held item, the saved clicked object
// and the hint nodes.
#include <gtest/gtest.h>

#include "SceneCommandTestSupport.h"
#include "ScriptTestSupport.h"
#include "foundation/cMemoryStream.h"
#include "gamepanel/cGamePanel.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cClick.h"
#include "scenario/cHintNode.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cScenarioScriptStorage.h"
#include "scenario/cStateDeclarationCmd.h"

using scenecmdtest::SceneCommandTest;

namespace {

// The position counts the direct children of the state, from 0. Null comes back for an unknown
// state and for a child that is no cClick, so callers assert on it; a position past the last child
// makes at() throw instead.
cClick* ClickOfState(cLocationForm* form, const std::string& state, size_t position) {
  cStateDeclarationCmd* root = form->GetLogic().GetState(state);
  return root ? dynamic_cast<cClick*>(root->GetChildren().at(position).get()) : nullptr;
}

// The shared hint context is reset first, so nothing left by an earlier walk gets into this one.
// The returned root is only a holder: what the click adds are its children, none when it gives no
// hint.
cHintNode ClickHints(cClick& click) {
  ResetHintContext();
  cHintNode root;
  click.BuildHints(root);
  return root;
}

}  // namespace

// Parses a click for each spelling of the name and checks how the prefixes split from the item.
TEST(ClickCommand, ThePrefixesOfTheItemName) {
  struct Row {
    const char* attribute;
    const char* item;
    bool noHint;
    bool exact;
  };
  // The order of the prefixes matters: "*" is read before "+". "*+key" sets both flags and leaves
  // "key", while in "+*key" the "+" ends the prefixes and the star stays in the name, "*key". A
  // lone "*" still sets its flag, with no item.
  const Row rows[] = {
      {"*key", "key", true, false}, {"*+key", "key", true, true}, {"+*key", "*key", false, true},
      {"key", "key", false, false}, {"", "", false, false},       {"*", "", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.attribute);
    auto root = scripttest::ParseStateText(std::string("<s><click name=\"") + row.attribute + "\"/></s>");
    // The pointer looks into the parsed tree, so root has to outlive it; both last for one row.
    auto* click = dynamic_cast<cClick*>(root->GetChildren().at(0).get());
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->GetItemName(), row.item);
    EXPECT_EQ(click->IsNoHint(), row.noHint);
    EXPECT_EQ(click->IsExactTarget(), row.exact);
  }
}

// State "clicks" holds the click for "key" at position 0 and the plain one at position 1. "stone"
// suits neither: the first wants another item, the second an empty hand, so the press ends in the
// wrong-click sound.
TEST_F(SceneCommandTest, APlainClickFiresWithNothingHeldAndAHeldItemGetsTheWrongClickPhrase) {
  Enter(room, "clicks");
  PressAt(30, 25);
  EXPECT_EQ(Var("room.clicked"), "door");
  EXPECT_TRUE(Var("room.used").empty());
  EXPECT_TRUE(bench.LogHas("Clicked on: door"));
  EXPECT_EQ(SoundStarts("button_click"), 0);

  // Cleared so that an empty value after the second press shows that the click did not fire again.
  Var("room.clicked").clear();
  panel->selectedName = "stone";
  PressAt(30, 25);
  EXPECT_TRUE(Var("room.clicked").empty());
  EXPECT_EQ(SoundStarts("button_click"), 1);
}

TEST_F(SceneCommandTest, AnItemClickFiresOnlyWithItsItemOrUnderTheLensCursor) {
  Enter(room, "clicks");
  panel->selectedName = "key";
  PressAt(30, 25);
  EXPECT_EQ(Var("room.used"), "door");
  EXPECT_TRUE(Var("room.clicked").empty());
  EXPECT_EQ(SoundStarts("button_click"), 0);

  Var("room.used").clear();
  panel->selectedName.clear();
  // The logic works the flag out anew every frame: it is set for the frame
  // of the press.
  bench.MoveMouse({512 + 30, 384 - 25});
  // This frame takes in the mouse move alone. The press is spelled out here instead of using
  // PressAt, because the lens flag must be set between this frame and that of the press.
  bench.Step();
  room->GetLogic().SetLensCursor(true);
  bench.Press();
  bench.Step();
  bench.Release();
  bench.Step();
  EXPECT_EQ(Var("room.used"), "door");
}

// The panel's own inventory: the selected name reaches the "click".
class ClickWithRealPanelTest : public SceneCommandTest {
 protected:
  // The second argument asks the fixture for the real panel, so the selected name is set through
  // gamePanel and not through the double.
  ClickWithRealPanelTest() : SceneCommandTest("", true) {}
};

TEST_F(ClickWithRealPanelTest, TheInventorysSelectedItemPicksTheItemClick) {
  cGamePanel* gamePanel = FindGamePanel();
  ASSERT_NE(gamePanel, nullptr);
  Enter(room, "clicks");
  gamePanel->SelectItemByName("key");
  // Stops here if the selection failed; otherwise the press would be made with an empty hand and
  // the failure would seem to lie in the click.
  ASSERT_EQ(gamePanel->GetSelectedName(), "key");
  PressAt(30, 25);
  EXPECT_EQ(Var("room.used"), "door");
  EXPECT_TRUE(Var("room.clicked").empty());
}

TEST_F(SceneCommandTest, InACloseUpAHeldItemGoesToTheFirstUsableTargetListed) {
  cLocationForm* closeUp = OpenCloseUp("room_lock");
  ASSERT_NE(closeUp, nullptr);
  Enter(closeUp, "apply");
  panel->selectedName = "key";
  // The press touches neither target, yet "lock" gets the key: with a held item the list of
  // targets decides, not the point pressed.
  PressAt(-150, -100);  // the background only
  EXPECT_EQ(Var("room_lock.unlocked"), "lock");

  // Nearly transparent is not there.
  Var("room_lock.unlocked").clear();
  cGameObject* lock = closeUp->FindObjectByPath("lock");
  ASSERT_NE(lock, nullptr);
  // An alpha of 0.00005 makes the lock count as absent, so the same press passes it over and takes
  // the next target, "latch".
  lock->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 0.00005f);
  PressAt(-150, -100);
  EXPECT_EQ(Var("room_lock.unlocked"), "latch");

  // An item no longer held, or "+": only the clicked object counts.
  lock->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  Var("room_lock.unlocked").clear();
  // The selected name is still "key"; only the held flag changes, which shows that the name alone
  // does not bring the close-up rule into play.
  panel->itemHeld = false;
  PressAt(-150, -100);
  EXPECT_TRUE(Var("room_lock.unlocked").empty());
  panel->itemHeld = true;
  // A press outside the background closes the close-up and finds no target.
  PressAt(400, 300);
  EXPECT_TRUE(Var("room_lock.unlocked").empty());
  EXPECT_NE(closeUp->GetState(), gfsWorking);
  // The press outside has closed the form, so the close-up is opened again and its new pointer
  // used from here on.
  closeUp = OpenCloseUp("room_lock");
  ASSERT_NE(closeUp, nullptr);
  Enter(closeUp, "exact");
  // The key is held again, but in this state a press on the background finds no target; the press
  // on the lock itself at (30, 25) does.
  PressAt(-150, -100);
  EXPECT_TRUE(Var("room_lock.unlocked").empty());
  PressAt(30, 25);
  EXPECT_EQ(Var("room_lock.unlocked"), "lock");
}

TEST_F(SceneCommandTest, SaveAndLoadKeepTheClickedObject) {
  Enter(room, "clicks");
  PressAt(30, 25);
  cClick* click = ClickOfState(room, "clicks", 1);
  ASSERT_NE(click, nullptr);
  ASSERT_EQ(click->GetClickedObject(), "door");
  cMemoryStream stream;
  click->Save(stream);

  // This click comes from a parse of its own and was never pressed, so "door" can reach it only
  // through the stream.
  auto copy = scripttest::ParseStateText(
      "<s><click><set_variables result=\"door\"><item name=\"clicked\" arg=\"door\"/></set_variables></click></s>");
  auto* loaded = dynamic_cast<cClick*>(copy->GetChildren().at(0).get());
  ASSERT_NE(loaded, nullptr);
  // Saving leaves the stream at its end; loading has to read from the start.
  stream.Seek(0, cStream::soBegin);
  ASSERT_TRUE(loaded->Load(stream));
  EXPECT_EQ(loaded->GetClickedObject(), "door");
}

TEST_F(SceneCommandTest, HintNodesCarryTheTargetTheItemAndTheReaction) {
  cGameObject* door = room->FindObjectByPath("door");
  ASSERT_NE(door, nullptr);
  const cMatrix4& world = door->GetTransform().m_world;
  struct Row {
    size_t position;
    int type;
    const char* item;
  };
  // The positions are those in state "clicks": 0 is the click for "key", giving a use node with
  // that item, and 1 is the plain click, giving a click node with none.
  for (const Row& row : {Row{0, hlUse, "key"}, Row{1, hlClick, ""}}) {
    SCOPED_TRACE(row.item);
    cClick* click = ClickOfState(room, "clicks", row.position);
    ASSERT_NE(click, nullptr);
    cHintNode hints = ClickHints(*click);
    ASSERT_EQ(hints.children.size(), 1u);
    const cHintNode& node = hints.children[0];
    EXPECT_EQ(node.type, row.type);
    EXPECT_EQ(node.name, "door");
    EXPECT_EQ(node.item, row.item);
    // The fourth row of the world matrix holds the translation, so m[3][0] is x and m[3][2] is z.
    // The height is not compared.
    EXPECT_FLOAT_EQ(node.position.x, world.m[3][0]);
    EXPECT_FLOAT_EQ(node.position.z, world.m[3][2]);
    EXPECT_TRUE(cHintNode::Contains(node, hlAction));
  }
  cClick* silent = ClickOfState(room, "no_hints", 0);
  ASSERT_NE(silent, nullptr);
  EXPECT_TRUE(ClickHints(*silent).children.empty());
  // The walk leaves the shared record as it found it.
  EXPECT_TRUE(GetHintContext().item.empty());
  EXPECT_TRUE(GetHintContext().object.empty());
}

TEST_F(SceneCommandTest, AnObjectOfALocationNotLoadedGivesANodeFromItsRecord) {
  cScenarioScript* hall = GetScenarioScriptStorage()->GetScript("hall");
  ASSERT_NE(hall, nullptr);
  cStateDeclarationCmd* state = hall->FindState("cellar_hints");
  ASSERT_NE(state, nullptr);
  auto* click = dynamic_cast<cClick*>(state->GetChildren().at(0).get());
  ASSERT_NE(click, nullptr);
  EXPECT_TRUE(ClickHints(*click).children.empty());  // no record of the cellar

  IScriptProfile* profile = GetScriptProfile();
  // With no form loaded, the profile's records stand in for the object: shown and clickable is
  // enough for a node. It carries the location in its name, "cellar.crate", and the zero position,
  // as there is no transform to read.
  profile->AddCommand("cellar", rcVisible, "crate", "true", "");
  profile->AddCommand("cellar", rcClickEnable, "crate", "true", "");
  cHintNode hints = ClickHints(*click);
  ASSERT_EQ(hints.children.size(), 1u);
  const cHintNode& node = hints.children[0];
  EXPECT_EQ(node.type, hlClick);
  EXPECT_EQ(node.name, "cellar.crate");
  EXPECT_EQ(node.position.x, 0.0f);
  EXPECT_EQ(node.position.y, 0.0f);
  EXPECT_EQ(node.position.z, 0.0f);
  EXPECT_TRUE(cHintNode::Contains(node, hlAction));

  // The later record for the same object wins over the earlier "true", and the node goes away.
  profile->AddCommand("cellar", rcClickEnable, "crate", "false", "");
  EXPECT_TRUE(ClickHints(*click).children.empty());
}
