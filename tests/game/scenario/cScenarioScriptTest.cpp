// Location scripts and their cache: states by name, the current state,
// restarts, and what makes a script unusable.
#include "RunnerTestSupport.h"

using scripttest::RunnerTest;

namespace {

class ScriptCache : public RunnerTest {};

TEST_F(ScriptCache, AScriptIsReadOnceAndAMissingOneIsNotCached) {
  cScenarioScriptStorage* cache = GetScenarioScriptStorage();
  cScenarioScript* first = cache->GetScript("runner");
  ASSERT_NE(first, nullptr);
  // The blocked flag serves as a marker: a second parse would make new commands without it.
  first->FindState("startup")->GetChildren().at(2)->SetBlocked(true);
  EXPECT_EQ(cache->GetScript("runner"), first);
  EXPECT_TRUE(first->FindState("startup")->GetChildren().at(2)->IsBlocked());  // not parsed again

  EXPECT_EQ(cache->GetScript("no_such_script"), nullptr);
  // The count is 1 for runner alone, so the failed lookup left no entry behind.
  EXPECT_EQ(cache->GetCount(), 1u);
}

TEST_F(ScriptCache, StatesAreKeptByNameTheLastOfTwinsWinning) {
  cScenarioScript* script = GetScenarioScriptStorage()->GetScript("runner");
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->HasStates());
  // Two children identify the later of the states named dup.
  EXPECT_EQ(script->FindState("dup")->GetChildren().size(), 2u);
  ASSERT_NE(script->FindState(""), nullptr);
  EXPECT_EQ(script->FindState("")->GetChildren().size(), 1u);
  EXPECT_EQ(script->FindState("nowhere"), nullptr);
  EXPECT_EQ(script->GetCurrentStateName(), "");
  // The location name is in the context before any form is attached. The form pointer is checked
  // only after Open, in the next test.
  EXPECT_EQ(script->FindState("startup")->GetContext()->locationName, "runner");
}

TEST_F(ScriptCache, ScriptsWithoutStatesOrWithoutStartupDoNotLoad) {
  // A file without states still gives a script object, so a non-null result does not mean that it
  // can run. HasStates has to be asked as well.
  cScenarioScript* empty = GetScenarioScriptStorage()->GetScript("empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->HasStates());
  Open("empty", false);
  Open("no_startup", false);
  EXPECT_TRUE(Script().IsAttached());  // it stays attached all the same
  EXPECT_EQ(Script().FindState("first")->GetContext()->form, form.get());
}

TEST_F(ScriptCache, RestartToClearsEveryFlagAndPicksTheState) {
  Open("runner");
  Enter("startup");
  Scenario().Update();
  // The path {2, 1} is the second child of startup's third child. That third child is the branch
  // whose blocked flag is checked through GetParent below.
  cCommand* gate = At("startup", {2, 1});
  ASSERT_TRUE(gate->IsProcessing());

  // The flags are cleared even though the state does not exist, and the old current state is
  // dropped rather than kept.
  Script().RestartTo("nowhere");
  EXPECT_FALSE(gate->IsProcessing());
  EXPECT_FALSE(gate->GetParent()->IsBlocked());
  EXPECT_EQ(Script().GetCurrentState(), nullptr);
  EXPECT_EQ(Script().GetCurrentStateName(), "");

  Script().RestartTo("startup");
  EXPECT_EQ(Script().GetCurrentStateName(), "startup");
}

TEST_F(ScriptCache, DetachingLeavesTheFlagsForTheNextFormOfTheLocation) {
  Open("runner");
  Enter("startup");
  Scenario().Update();
  Open("runner");  // the first form is gone; its script stayed in the cache
  // Flags and current state live in the cached script, not in the form, so the second form finds
  // the waiting command still marked as processing.
  EXPECT_TRUE(At("startup", {2, 1})->IsProcessing());
  EXPECT_EQ(Script().GetCurrentStateName(), "startup");
}

// The hint search treats other scripts as locations never entered.
TEST_F(ScriptCache, AScriptCountsAsLoadedOnceEnteredOrRestoredFromASavedState) {
  EXPECT_FALSE(GetScenarioScriptStorage()->GetScript("runner")->IsLoaded()) << "only read";
  Open("runner");
  Enter("startup");
  EXPECT_TRUE(Script().IsLoaded());
  // The order matters. The state is saved while the script is in use, then the form goes, because
  // clearing the cache under a running form is a fault, and only then is the cache emptied. The
  // script read next is a new one, so its loaded mark can come only from the saved state.
  Script().SaveState();
  form.reset();
  GetScenarioScriptStorage()->Clear();
  EXPECT_TRUE(GetScenarioScriptStorage()->GetScript("runner")->IsLoaded()) << "entered in an earlier session";
}

TEST_F(ScriptCache, ClearingWhileAFormRunsAScriptIsAFault) {
  Open("runner");
  // The death is expected only in debug builds. With NDEBUG defined, the macro just runs the
  // statement.
  EXPECT_DEBUG_DEATH(GetScenarioScriptStorage()->Clear(), "script cache cleared while a location runs it");
}

}  // namespace
