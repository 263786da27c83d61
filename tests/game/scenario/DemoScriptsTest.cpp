// The demo's location scripts, read from the packs the build wrote, parse
// state by state into one command per command element.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ScriptTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"

namespace {

// Elements below a state that name a registered command.
int CountCommandElements(const cXmlNode& element) {
  // Only an element that names a command is counted and entered. Any other is passed over together
  // with all that lies below it.
  int count = 0;
  for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext())
    if (GetCommandFactory()->FindIndex(child->GetName()) >= 0) count += 1 + CountCommandElements(*child);
  return count;
}

// The command passed in is not counted itself, just as the state element is not, so the two totals
// can be compared. One command with two nested in it makes 1 + 2 = 3.
int CountCommands(const cCommand& command) {
  int count = 0;
  for (const auto& child : command.GetChildren()) count += 1 + CountCommands(*child);
  return count;
}

}  // namespace

TEST(DemoScripts, EveryStateParsesIntoOneCommandPerCommandElement) {
  GetResourceManager()->AddFile(std::string(MV_DEMO_PACKS_DIR) + "/data");
  for (const char* name : {"demo_room", "demo_ispy_desk", "demo_hall"}) {
    cXmlResourceRef script(name);
    ASSERT_TRUE(script) << name;
    std::set<std::string> states;
    for (const cXmlNode* state = script->GetRoot().GetFirstChild(); state; state = state->GetNext()) {
      std::string stateName = XmlGetAttribute(state, "name", "");
      states.insert(stateName);
      // A new capture for each state ties a logged line to the state that caused it.
      scripttest::LogCapture log;
      bool ok = false;
      auto root = scripttest::ParseState(*state, &ok);
      EXPECT_TRUE(ok) << name << " " << stateName;
      EXPECT_TRUE(scripttest::LoggedLines().empty()) << name << " " << stateName;
      // A difference means that an element was dropped or parsed into something extra.
      EXPECT_EQ(CountCommands(*root), CountCommandElements(*state)) << name << " " << stateName;
    }
    EXPECT_EQ(states.count("startup"), 1u) << name;
  }
  // Takes down the shared services, with the packs added above, once the script references of the
  // loop are gone.
  SingletoneBase::DestroyAll();
}
