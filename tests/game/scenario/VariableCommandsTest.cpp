// "compare_variable", "set_variables" and "switch_variable", and the value
// classification and comparisons under them.
#include "CommandTestSupport.h"
#include "scenario/cCompareVariableCmd.h"
#include "scenario/cHintNode.h"
#include "shell/cGameProfile.h"

namespace {

class VariableCommands : public scripttest::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    OpenLive("cmd_variables", false);
  }
  // A "compare_variable" of those item names, run in the location.
  std::string Compare(std::initializer_list<const char*> expressions) {
    std::string xml = "<s><compare_variable>";
    for (const char* expression : expressions) xml += std::string("<item name=\"") + expression + "\"/>";
    xml += "</compare_variable></s>";
    m_tree = scripttest::ParseStateText(xml);
    cCommand* compare = m_tree->GetChildren().at(0).get();
    compare->SetContextRecursive(Script().FindState("startup")->GetContext());
    compare->Start();
    return compare->GetValue();
  }

  std::unique_ptr<scripttest::cTestRootCmd> m_tree;
};

TEST(ClassifyValue, DigitsAndDotsWithADigitAreNumbers) {
  struct {
    const char* text;
    ValueKind kind;
    const char* left;
  } const rows[] = {
      {"3", ValueKind::Number, "3"},   {"0.5", ValueKind::Number, "0.5"}, {"12.", ValueKind::Number, "12."},
      {".5", ValueKind::Number, ".5"}, {"1.2.3", ValueKind::Number, "1.2.3"}, {"-1", ValueKind::Text, "-1"},
      {"1e3", ValueKind::Text, "1e3"}, {".", ValueKind::Text, "."},        {"", ValueKind::Text, ""},
      {"#v", ValueKind::Variable, "v"},
  };
  for (const auto& row : rows) {
    std::string text = row.text;
    EXPECT_EQ(ClassifyValue(text), row.kind) << row.text;
    EXPECT_EQ(text, row.left) << row.text;
  }
  EXPECT_FALSE(CompareNumbers(1, 1, CompareOp::Invalid));
  EXPECT_FALSE(CompareTexts("a", "a", CompareOp::Invalid));
  EXPECT_TRUE(CompareTexts("ab", "abc", CompareOp::Less));
  EXPECT_TRUE(CompareTexts("\xc3\xa9", "z", CompareOp::Greater));  // bytes compare unsigned
}

TEST_F(VariableCommands, ComparisonsFollowTheKindsOfTheirSides) {
  struct {
    const char* expression;
    const char* v;  // the value of the variable "v"
    const char* result;
  } const rows[] = {
      {"#v >= 3", "2", "false"},       {"#v >= 3", "10", "true"},    // numbers, not texts
      {"#v == word", "word ", "false"},                              // only the literal is trimmed
      {"#v == #empty", "", "true"},                                  // two empty texts
      {"#v != 1", "word", "true"},                                   // the word reads as 0
      {"2 == #v", "2", "true"},        {"2 == #v", "2.5", "false"},
      {"#v > 999", "1e3", "true"},                                   // a Text that reads 1000
      {"#v = 1", "1", "false"},        {"#v <> 1", "2", "false"},    {"#v", "", "false"},
      {"#other_loc.b < 5", "", "true"},                              // another location's variable
  };
  profile.GetVariable("other_loc", "b") = "4";
  for (const auto& row : rows) {
    Var("v") = row.v;
    EXPECT_EQ(Compare({row.expression}), row.result) << row.expression << " with v=" << row.v;
  }
  EXPECT_EQ(Compare({}), "true");
  Var("v") = "5";
  EXPECT_EQ(Compare({"#v > 1", "#v < 3"}), "false");  // every one must hold
}

// One rule tried frame after frame keeps its names: a record made or dropped
// later and a changed value still count at the next try.
TEST_F(VariableCommands, ARuleTriedAgainSeesNewRecordsAndValues) {
  m_tree = scripttest::ParseStateText(
      "<s><compare_variable><item name=\"#late.x == 1\"/><item name=\"#v < #late.x\"/></compare_variable></s>");
  cCommand* compare = m_tree->GetChildren().at(0).get();
  compare->SetContextRecursive(Script().FindState("startup")->GetContext());
  auto tried = [&] {
    compare->Start();
    return compare->GetValue();
  };
  Var("v") = "0";
  Var("late.x") = "1";  // no record "late": a variable of this location
  EXPECT_EQ(tried(), "true");
  profile.GetVariable("late", "x") = "2";
  EXPECT_EQ(tried(), "false");
  profile.GetVariable("late", "x") = "1";
  EXPECT_EQ(tried(), "true");
  Var("v") = "1";
  EXPECT_EQ(tried(), "false");
  Var("v") = "0";
  profile.records.erase("late");
  Var("late.x") = "3";
  EXPECT_EQ(tried(), "false");
}

// The game profile lends its variables to the rules until its records change:
// a reload or a reset frees them, and the rule reads the new ones.
TEST(CompareVariableOnGameProfile, ReloadAndResetReplaceTheKeptVariables) {
  cGameProfile saved;
  saved.GetVariable("global", "x") = "2";
  cMemoryStream stream;
  saved.SaveData(stream);

  cGameProfile game;
  SetScriptProfile(&game);
  auto tree = scripttest::ParseStateText("<s><compare_variable><item name=\"#global.x == 1\"/></compare_variable></s>");
  cCommand* compare = tree->GetChildren().at(0).get();
  auto tried = [&] {
    compare->Start();
    return compare->GetValue();
  };
  game.GetVariable("global", "x") = "1";
  EXPECT_EQ(tried(), "true");
  stream.Seek(0, cStream::soBegin);
  ASSERT_TRUE(game.LoadData(stream, 0));
  EXPECT_EQ(tried(), "false");
  game.GetVariable("global", "x") = "1";
  EXPECT_EQ(tried(), "true");
  game.Reset(false);
  EXPECT_EQ(tried(), "false");
  game.GetVariable("global", "x") = "1";
  EXPECT_EQ(tried(), "true");
  SetScriptProfile(nullptr);
}

TEST_F(VariableCommands, SetVariablesCopiesAndHintsOnlyOutsideTheStart) {
  profile.GetVariable("other_loc", "b") = "7";
  Enter("startup");
  Frames(1);
  EXPECT_EQ(Var("a"), "7");

  cHintNode start, play;
  Script().FindState("startup")->BuildHints(start);
  EXPECT_TRUE(start.children.empty());
  Script().FindState("play")->BuildHints(play);
  ASSERT_EQ(play.children.size(), 1u);
  EXPECT_EQ(play.children[0].type, hlAction);
  ASSERT_EQ(play.children[0].children.size(), 1u);
  EXPECT_EQ(play.children[0].children[0].type, hlAnimation);
}

TEST_F(VariableCommands, SwitchVariableRunsAndHintsTheChildOfTheValue) {
  Var("pick") = "two";
  Enter("switch");
  Frames(1);
  EXPECT_EQ(Var("took"), "two");
  cHintNode hints;
  Script().FindState("switch")->BuildHints(hints);
  ASSERT_EQ(hints.children.size(), 1u);
  EXPECT_EQ(hints.children[0].type, hlAnimation);

  Var("pick") = "three";
  cHintNode none;
  Script().FindState("switch")->BuildHints(none);
  EXPECT_TRUE(none.children.empty());
}

}  // namespace
