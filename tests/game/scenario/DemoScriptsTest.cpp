// The demo's location scripts, read from the packs the build wrote, parse
// state by state; the test names the command types that are still stand-ins.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ScriptTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"
#include "scenario/cStandInCmd.h"

namespace {

// Elements below a state that name a registered command.
int CountCommandElements(const cXmlNode& element) {
  int count = 0;
  for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext())
    if (GetCommandFactory()->FindIndex(child->GetName()) >= 0) count += 1 + CountCommandElements(*child);
  return count;
}

int CollectCommands(const cCommand& command, std::set<std::string>& standIns) {
  int count = 0;
  for (const auto& child : command.GetChildren()) {
    if (dynamic_cast<const cStandInCmd*>(child.get())) standIns.insert(child->GetName());
    count += 1 + CollectCommands(*child, standIns);
  }
  return count;
}

}  // namespace

TEST(DemoScripts, EveryStateParsesAndTheStandInsAreListed) {
  GetResourceManager()->AddFile(std::string(MV_DEMO_PACKS_DIR) + "/data");
  std::set<std::string> standIns;
  for (const char* name : {"demo_room", "demo_ispy_desk", "demo_hall"}) {
    cXmlResourceRef script(name);
    ASSERT_TRUE(script) << name;
    std::set<std::string> states;
    for (const cXmlNode* state = script->GetRoot().GetFirstChild(); state; state = state->GetNext()) {
      std::string stateName = XmlGetAttribute(state, "name", "");
      states.insert(stateName);
      scripttest::LogCapture log;
      bool ok = false;
      auto root = scripttest::ParseState(*state, &ok);
      EXPECT_TRUE(ok) << name << " " << stateName;
      EXPECT_TRUE(scripttest::LoggedLines().empty()) << name << " " << stateName;
      EXPECT_EQ(CollectCommands(*root, standIns), CountCommandElements(*state)) << name << " " << stateName;
    }
    EXPECT_EQ(states.count("startup"), 1u) << name;
  }
  SingletoneBase::DestroyAll();

  // Shrinks as the command types land; empty once every one has.
  EXPECT_TRUE(standIns.empty()) << *standIns.begin();
}
