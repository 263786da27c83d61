/*
 * Checks the table that turns a command name into a new command: the fixed rows of the script
 * commands, the lookup, and adding or replacing creators. All tests work on the one factory that
 * GetCommandFactory returns, and nothing registered here is taken out again. The added names
 * therefore start with "test_", so that they cannot shadow a script command.
 */
#include "scenario/cCommandFactory.h"

#include <gtest/gtest.h>

#include <thread>

#include "ScriptTestSupport.h"

using scripttest::cTestRootCmd;
using scripttest::cTestStepCmd;

namespace {

// The position in this list is the row expected in the factory, so a command added or moved there
// has to be moved here too.
const char* const kCommandNames[] = {
    "changedialog", "dialog",  "ask",           "addinventory",     "dropinventory", "isininventory", "click",
    "disable",      "enable",  "hide",          "isenabled",        "isvisible",     "show",          "ispy",
    "command",      "special", "compare_variable", "set_variables", "switch_variable", "sound",       "sound_effects",
    "music",        "animation", "animation_rnd", "delay",          "event",         "location",      "game",
    "sublocation",  "state",   "journey",       "thread",           "call",          "hint",
};

}  // namespace

TEST(CommandFactory, RegistersEveryScriptCommandInItsRow) {
  // Ties the list to the loop bound below; a name added without raising both numbers does not
  // compile.
  static_assert(sizeof kCommandNames / sizeof kCommandNames[0] == 34);
  cCommandFactory* factory = GetCommandFactory();
  for (int row = 0; row < 34; ++row) {
    const std::string name = kCommandNames[row];
    EXPECT_EQ(factory->FindIndex(name), row) << name;
    // Create hands over a new object, which the caller has to delete.
    std::unique_ptr<cCommand> command(factory->Create(name));
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->GetName(), name);
  }
}

TEST(CommandFactory, UnregisteredNamesGiveNothing) {
  // "Click" differs from the registered "click" by its capital alone, so the lookup must respect
  // case.
  for (const char* name : {"state_declaration", "", "no_such_command", "Click"}) {
    EXPECT_EQ(GetCommandFactory()->FindIndex(name), -1) << name;
    EXPECT_EQ(GetCommandFactory()->Create(name), nullptr) << name;
  }
}

TEST(CommandFactory, ALaterRegistrationWinsAndAReplacementKeepsItsRow) {
  cCommandFactory* factory = GetCommandFactory();
  factory->Register("test_twice", &NewCommand<cTestStepCmd>);
  int32_t first = factory->FindIndex("test_twice");
  factory->Register("test_twice", &NewCommand<cTestRootCmd>);
  // Register appends a second row and leaves the first in place; the lookup finds the later one.
  // If the first were row 34, this would be 35.
  EXPECT_EQ(factory->FindIndex("test_twice"), first + 1);
  EXPECT_EQ(std::unique_ptr<cCommand>(factory->Create("test_twice"))->GetName(), "test_root");

  factory->Register("test_replaced", &NewCommand<cTestStepCmd>);
  factory->Register("test_after", &NewCommand<cTestStepCmd>);
  int32_t row = factory->FindIndex("test_replaced");
  size_t count = factory->GetCreatorCount();
  // Replace swaps the creator inside its row: the index and the count stay, and the neighbour
  // "test_after" still creates its own type.
  EXPECT_TRUE(factory->Replace("test_replaced", &NewCommand<cTestRootCmd>));
  EXPECT_EQ(factory->FindIndex("test_replaced"), row);
  EXPECT_EQ(factory->GetCreatorCount(), count);
  EXPECT_EQ(std::unique_ptr<cCommand>(factory->Create("test_replaced"))->GetName(), "test_root");
  EXPECT_EQ(std::unique_ptr<cCommand>(factory->Create("test_after"))->GetName(), "test_step");
  // Replace does not fall back to registering: an unknown name gives false and stays unknown.
  EXPECT_FALSE(factory->Replace("test_never_registered", &NewCommand<cTestRootCmd>));
  EXPECT_EQ(factory->FindIndex("test_never_registered"), -1);
}

TEST(CommandFactory, TwoThreadsGetTheSameFactory) {
  cCommandFactory* seen[2] = {};
  std::thread loader([&seen] { seen[0] = GetCommandFactory(); });
  seen[1] = GetCommandFactory();
  // The join has to come before seen[0] is read, because the other thread writes it.
  loader.join();
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
}
