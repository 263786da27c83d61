/*
 * Checks the hint command from two sides: what it does when the script plays, and what it adds to
 * the hint tree. Each table row is parsed into a command tree, turned into hint nodes, printed as
 * text for comparison, and only then run. The run status and the start count of a test step show
 * whether the hint's children really played. A second test covers the factory and the flags that
 * depend on the hint's items.
 */
#include "scenario/cHintCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "game/hints/HintCommands.h"
#include "scenario/cHintNode.h"

namespace {

// "type name{item} [children]"; empty parts left out.
std::string HintTreeText(const cHintNode& node) {
  // Recurses depth first, so the text keeps the order of the children and the expected strings
  // also check that order.
  std::string text = GetHintTypeName(node.type);
  if (!node.name.empty()) text += " " + node.name;
  if (!node.item.empty()) text += "{" + node.item + "}";
  if (node.children.empty()) return text;
  text += " [";
  for (size_t index = 0; index < node.children.size(); ++index)
    text += (index ? ", " : "") + HintTreeText(node.children[index]);
  return text + "]";
}

// One script and what both sides must give for it. play and stepStarts describe the run, tree the
// hint building, and a row can differ in one without the other.
struct sHintCmdRow {
  const char* what;
  const char* state;
  CommandStatus play;  // the root's run
  int stepStarts;      // of the first "test_step" below the root, -1 without one
  const char* tree;    // the root's hint node
};

// In the last row the click's item key is passed down to the nodes inside it. The empty hint gives
// a bare hlNone{key}, while the childless test_step gives hlAction{key} with a further
// hlAction{key} inside.
const sHintCmdRow kHintCmdRows[] = {
    {"hint-only children never run and sit directly under the parent's node, before the type",
     "<state><hint><item name=\"only_for_hint_search\"/><item name=\"action\"/>"
     "<test_step/><test_node type=\"8\" name=\"anim\"/></hint></state>",
     CommandStatus::Finished, 0, "hlNone [hlAction, hlAnimation anim]"},
    {"disable wraps the children in an active and a hint disable",
     "<state><hint><item name=\"disable\"/><test_hclick object=\"door\"><test_node type=\"10\"/></test_hclick></hint>"
     "</state>",
     CommandStatus::NotTriggered, -1, "hlNone [hlDisableActive [hlDisableHint [hlClick door [hlAction]]]]"},
    {"stop_hint_search: the children run, the tree gets nothing",
     "<state><hint><item name=\"stop_hint_search\"/><test_step/></hint></state>", CommandStatus::Finished, 1,
     "hlNone"},
    {"without items: transparent in play, an untyped node in the tree",
     "<state><hint><item name=\"unknown_keyword\"/><test_step/></hint></state>", CommandStatus::Finished, 1,
     "hlNone [hlNone [hlAction]]"},
    {"the type keywords", "<state><hint><item name=\"disable_active\"/></hint><hint><item name=\"disable_hint\"/></hint>"
     "<hint><item name=\"action\"/></hint></state>",
     CommandStatus::Finished, -1, "hlNone [hlDisableActive, hlDisableHint, hlAction]"},
    {"a childless hint inside a click adds no action for the click's item, a childless command does",
     "<state><test_hclick object=\"box\" item=\"key\"><hint/><test_step/></test_hclick></state>",
     CommandStatus::NotTriggered, 0, "hlNone [hlUse box{key} [hlNone{key}, hlAction{key} [hlAction{key}]]]"},
};

// Searches in document order and includes the command it is given. Null means that there is no
// test_step, which the caller turns into -1.
cCommand* FirstHintStep(cCommand& command) {
  if (command.GetName() == "test_step") return &command;
  for (const auto& child : command.GetChildren())
    if (cCommand* found = FirstHintStep(*child)) return found;
  return nullptr;
}

TEST(HintCmd, PlayAndHintTree) {
  hinttest::RegisterHintCommands();
  for (const sHintCmdRow& row : kHintCmdRows) {
    SCOPED_TRACE(row.what);
    auto root = scripttest::ParseStateText(row.state);
    cHintNode tree;
    // The context is reset for each row, before the building, so that a row does not depend on the
    // rows before it.
    ResetHintContext();
    // Building comes before the run and the starts are counted after both, so a step started by
    // mere hint building would also show up in stepStarts.
    root->BuildChildHints(tree);
    EXPECT_EQ(HintTreeText(tree), row.tree);
    cCommand* waiting = nullptr;
    EXPECT_EQ(root->Run(waiting), row.play);
    // dynamic_cast of a null pointer gives null, so a row without a step needs no check of its own
    // here.
    auto* step = dynamic_cast<scripttest::cTestStepCmd*>(FirstHintStep(*root));
    EXPECT_EQ(step ? step->starts : -1, row.stepStarts);
  }
  SingletoneBase::DestroyAll();
}

TEST(HintCmd, TheFactoryMakesItInItsOwnRow) {
  std::unique_ptr<cCommand> command(GetCommandFactory()->Create("hint"));
  ASSERT_NE(dynamic_cast<cHintCmd*>(command.get()), nullptr);
  EXPECT_TRUE(command->IsHintNeutral());
  EXPECT_FALSE(command->IsOnlyForHintSearch());
  // The flag comes from the parsed item: the bare command above has it off, and here only the
  // first of the two siblings has it on.
  auto root = scripttest::ParseStateText("<s><hint><item name=\"only_for_hint_search\"/></hint><test_step/></s>");
  EXPECT_TRUE(root->GetChildren().at(0)->IsOnlyForHintSearch());
  EXPECT_FALSE(root->GetChildren().at(1)->IsOnlyForHintSearch());
  // The number is the command's place in the factory's table. Adding or moving a row ahead of it
  // breaks this check.
  EXPECT_EQ(GetCommandFactory()->FindIndex("hint"), 33);
  SingletoneBase::DestroyAll();
}

}  // namespace
