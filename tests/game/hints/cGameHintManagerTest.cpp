/*
 * Checks which next step the hint search proposes for small scripted locations. A table row names
 * a start location, the locations already entered with their states, and the held items, open
 * locations and started hidden-object lists. The test puts these into the fixture's shared sources
 * and the script storage, then builds a manager on the start form and compares its single answer
 * as text. Separate tests cover the lookup of an item's source, the log of a verbose search and a
 * chain of 200 locations. Locations have to be entered before the search, because unvisited ones
 * weigh far more.
 */
#include "hints/cGameHintManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HintTestSupport.h"
#include "foundation/ConfigTestSupport.h"
#include "resources/cResourceManager.h"
#include "scenario/cHintNode.h"
#include "support/TestFolders.h"

namespace {

using hinttest::HintSearchTest;

// One search: the world before it and the result expected from it. The sets replace the fixture's
// sources completely, so an empty set means that nothing is held, open or started in that row.
struct sHintSearchRow {
  const char* what;
  const char* start;
  // Entered in this order; a location left out counts as unvisited for the row.
  std::vector<std::pair<std::string, std::string>> entered;  // location, current state
  std::set<std::string> items;
  std::set<std::string> open;
  std::set<std::string> ispy;
  // When false, the search must also leave the answer list empty, and the answer field is not
  // read.
  bool found;
  cHintAction answer;
};

// Fills the action by position, so the order here has to match the fields of cHintAction: type,
// object, item, target, cursor. Omitted names are empty and are compared as empty, not ignored.
cHintAction HintAnswer(int type, const char* object, const char* item = "", const char* target = "",
                       const char* cursor = "") {
  return {type, object, item, target, cursor};
}

// Turns an action into one line so that a mismatch prints readable text. The step into the
// close-up ends in "object=lens item= target=r_cu cursor=", which shows empty fields too. The
// first operand is made a std::string so that the + chain joins text.
std::string DescribeHintAction(const cHintAction& action) {
  return std::string(GetHintTypeName(action.type)) + " object=" + action.object + " item=" + action.item +
         " target=" + action.target + " cursor=" + action.cursor;
}

// Has to stay above the table, whose rows copy it during static initialisation; that runs in order
// of definition within one source file.
const std::vector<std::pair<std::string, std::string>> kRouteEntered = {{"r", "main"}, {"r_cu", "main"}, {"r2", "main"}};

// Weights: action 10, waiting 15, close-up 100, location switch 1000,
// unvisited location 10000.
const sHintSearchRow kHintSearchRows[] = {
    {"a close-up's action (110) beats one a switch away (1010), an unvisited r3 and the dead end r4; the answer "
     "is the step into the close-up",
     "r", kRouteEntered, {}, {}, {}, true, HintAnswer(hlOpenSubLocAny, "lens", "", "r_cu")},
    {"a known action a switch away (1010) beats the unvisited close-up (10100)", "r",
     {{"r", "main"}, {"r2", "main"}}, {}, {}, {}, true, HintAnswer(hlSwitchLocation, "door_r2", "", "r2", "down")},
    {"with nothing known, the cheapest unvisited location is proposed", "r", {{"r", "main"}}, {}, {}, {}, true,
     HintAnswer(hlOpenSubLocAny, "lens", "", "r_cu")},
    {"from the close-up, its own action", "r_cu", kRouteEntered, {}, {}, {}, true, HintAnswer(hlAction, "vase")},
    {"the item action is kept when an explored take-and-apply gives the item", "k", {{"k", "main"}, {"k2", "main"}},
     {}, {}, {}, true, HintAnswer(hlAction, "box", "key")},
    {"an item action listed before the way to its item is kept", "k3", {{"k3", "main"}, {"k2", "main"}}, {}, {},
     {}, true, HintAnswer(hlAction, "box", "key")},
    {"without a way to the item the action is dropped", "k", {{"k", "main"}}, {}, {}, {}, true,
     HintAnswer(hlSwitchLocation, "door_k2", "", "k2", "down")},
    {"a held item keeps the action", "k", {{"k", "main"}}, {"key"}, {}, {}, true, HintAnswer(hlAction, "box", "key")},
    {"waiting (15) loses to an action (10)", "w", {{"w", "waiting"}}, {}, {}, {}, true, HintAnswer(hlAction, "lamp")},
    {"waiting alone is the answer", "w", {{"w", "wait_only"}}, {}, {}, {}, true, HintAnswer(hlWait, "")},
    {"a disabled wait gives nothing", "w", {{"w", "wait_disabled"}}, {}, {}, {}, false, {}},
    {"waiting for a hidden-object close-up is no wait", "w", {{"w", "wait_ispy"}}, {}, {}, {}, false, {}},
    {"equal weights: the first object", "t", {{"t", "objects"}}, {}, {}, {}, true, HintAnswer(hlAction, "alpha")},
    {"equal weights: the first type", "t", {{"t", "types"}}, {}, {}, {}, true, HintAnswer(hlIspy, "")},
    {"equal texts: the one added first", "t", {{"t", "equal"}}, {}, {}, {}, true,
     HintAnswer(hlAction, "gate", "", "nowhere", "first")},
    {"\"startup\" without an action mark adds nothing, its state switch is followed", "s", {{"s", "startup"}}, {},
     {"s"}, {}, true, HintAnswer(hlAction, "lever")},
    {"\"firstrun\" with an action mark counts", "s", {{"s", "firstrun"}}, {}, {"s"}, {}, true,
     HintAnswer(hlAction, "apple")},
    {"\"on_run\" is parsed for a location that is not open", "s", {{"s", "after"}}, {}, {}, {}, true,
     HintAnswer(hlAction, "bell")},
    {"\"on_run\" is not parsed for an open location", "s", {{"s", "after"}}, {}, {"s"}, {}, true,
     HintAnswer(hlAction, "lever")},
    {"a close-up with a started hidden-object list", "i", {{"i", "main"}, {"i_ispy_cu", "main"}}, {}, {},
     {"i_ispy_cu"}, true, HintAnswer(hlOpenSubLocAny, "shelf", "", "i_ispy_cu")},
    {"nothing to do gives false", "i", {{"i", "main"}, {"i_ispy_cu", "main"}}, {}, {}, {}, false, {}},
    {"a close-up's states do not hide the location's states of the same names", "v",
     {{"v", "main"}, {"v_cu", "main"}}, {}, {}, {}, true, HintAnswer(hlAction, "coin")},
};

// Rows share one fixture, so each pass sets up its world again from nothing before it builds a new
// manager.
TEST_F(HintSearchTest, EachSearchAnswersTheNextStep) {
  for (const sHintSearchRow& row : kHintSearchRows) {
    SCOPED_TRACE(row.what);
    // Forgets the visits of the previous row. The second row needs r_cu unvisited although the
    // first row entered it; with the old visit kept, the close-up's action at 110 would win over
    // the switch at 1010.
    GetScenarioScriptStorage()->Clear();
    sources.items = row.items;
    sources.open = row.open;
    sources.ispy = row.ispy;
    for (const auto& [location, state] : row.entered) RunOnce(Enter(location, state));
    cGameHintManager manager(&Form(row.start));
    std::vector<cHintAction> answers;
    // An assertion here ends the whole test, so later rows do not run; the trace text tells which
    // row stopped it.
    ASSERT_EQ(manager.FindNextAction(answers, false), row.found);
    if (!row.found) {
      EXPECT_TRUE(answers.empty());
      continue;
    }
    // Guards the index below and also demands a single step rather than the whole route.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(DescribeHintAction(answers[0]), DescribeHintAction(row.answer));
  }
}

// The lookup goes by the item gained, not by the object clicked: "key" is the target of the
// take-and-apply on "drawer", so "key" is found and "drawer" is not. It is asked after a search on
// the same manager.
TEST_F(HintSearchTest, TheTakeListNamesWhereAnItemComesFrom) {
  Enter("k");
  Enter("k2");
  cGameHintManager manager(&Form("k"));
  std::vector<cHintAction> answers;
  ASSERT_TRUE(manager.FindNextAction(answers, false));
  cHintAction source;
  ASSERT_TRUE(manager.FindAction("key", source));
  EXPECT_EQ(DescribeHintAction(source), DescribeHintAction(HintAnswer(hlTakeAndApply, "drawer", "", "key")));
  EXPECT_FALSE(manager.FindAction("drawer", source));
}

// Keeps the captured order but drops other log levels, so a warning does not disturb the
// comparison with the golden file. Callers create a LogCapture first.
std::vector<std::string> HintSearchLogLines() {
  std::vector<std::string> lines;
  for (const cfgtest::CapturedLine& line : cfgtest::LogCapture::Lines())
    if (line.level == llInfo) lines.push_back(line.message);
  return lines;
}

TEST_F(HintSearchTest, AVerboseSearchWritesTheGoldenLinesAndAQuietOneNone) {
  for (const auto& [location, state] : kRouteEntered) Enter(location, state);
  cGameHintManager manager(&Form("r"));
  std::vector<cHintAction> answers;
  {
    // Lives only in this block, so the quiet capture has ended before the verbose one begins.
    cfgtest::LogCapture quiet;
    ASSERT_TRUE(manager.FindNextAction(answers, false));
    EXPECT_EQ(HintSearchLogLines(), std::vector<std::string>());
  }
  cfgtest::LogCapture log;
  // Same manager and same answers vector as the quiet search, so only the verbose flag differs
  // between the two runs.
  ASSERT_TRUE(manager.FindNextAction(answers, true));
  std::ifstream golden(std::string(MV_FIXTURES_DIR) + "/hints/search_r.log");
  // Without this check a missing file would read as zero lines and show up as a confusing
  // difference in the log.
  ASSERT_TRUE(golden.is_open());
  std::vector<std::string> expected;
  // Line ends are stripped by getline, and a final newline adds no empty entry. Blank lines inside
  // the file do count.
  for (std::string line; std::getline(golden, line);) expected.push_back(line);
  EXPECT_EQ(HintSearchLogLines(), expected);
}

// Each of 200 locations leads to the next; the last holds the only action.
TEST_F(HintSearchTest, ALongChainOfLocationsIsSearchedToItsEnd) {
  const std::string folder = testfolders::MakeProcessFolder("hint_chain");
  ASSERT_FALSE(folder.empty());
  constexpr int kChainLength = 200;
  // Files 0 to 198 hold a door to index + 1, and file 199 holds the goal. The stream closes at the
  // end of each pass, so the text is on disk before the folder is added.
  for (int index = 0; index < kChainLength; ++index) {
    std::ofstream file(folder + "/chain" + std::to_string(index) + ".xml");
    file << "<script><state name=\"main\">";
    if (index + 1 < kChainLength)
      file << "<test_hclick object=\"door\"><test_node type=\"5\" item=\"chain" << index + 1 << "\"/></test_hclick>";
    else
      file << "<test_hclick object=\"goal\"><test_node type=\"10\"/></test_hclick>";
    file << "</state></script>";
  }
  GetResourceManager()->AddFile(folder);
  // Entering the whole chain leaves no unvisited location to propose, so the search has to reach
  // the goal: 199 switches of 1000 and an action of 10 make 199010.
  for (int index = 0; index < kChainLength; ++index) Enter("chain" + std::to_string(index));
  cGameHintManager manager(&Form("chain0"));
  std::vector<cHintAction> answers;
  ASSERT_TRUE(manager.FindNextAction(answers, false));
  // Only the first step of the route is answered, the door of chain0. The script names no cursor,
  // yet "down" is expected, as for the other location switches in the table.
  EXPECT_EQ(DescribeHintAction(answers.at(0)), DescribeHintAction(HintAnswer(hlSwitchLocation, "door", "", "chain1", "down")));
}

}  // namespace
