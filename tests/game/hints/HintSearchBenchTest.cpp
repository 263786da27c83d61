// The hint search inside the running game: real location forms on the bench,
// real scripts and commands, the player's own profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hints/cGameHintManager.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "scenario/cHintNode.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

std::string DescribeBenchHint(const cHintAction& action) {
  return std::string(GetHintTypeName(action.type)) + " object=" + action.object + " item=" + action.item +
         " target=" + action.target;
}

testsupport::sBenchOptions HintBenchOptions() {
  testsupport::sBenchOptions options;
  const std::string fixtures = MV_FIXTURES_DIR;
  // The location fixtures bring the footsteps of the "location" command.
  options.extraFolders = {fixtures + "/location/data", fixtures + "/hints/bench"};
  options.profileCreator = &CreateGameProfile;
  return options;
}

// The current location once the switch to it is over, else null.
cLocationForm* ArrivedAt(testsupport::cGameBench& bench, const std::string& name) {
  for (int frame = 0; frame < 240; ++frame) {
    bench.Step();
    GameMainForm* screen = GetGameMainForm();
    cLocationForm* location = screen ? screen->GetCurrentLocation() : nullptr;
    if (screen->GetPhase() == 0 && location && location->GetName() == name) return location;
  }
  return nullptr;
}

// "a" (with its close-up "a_cu"), then "b" and back, each by a click: the
// box of "a" needs the key that the drawer of "b" gives.
TEST(HintSearchBench, AfterAVisitToBTheSearchFromAAnswersTheKeyActionAndNamesTheDrawer) {
  testsupport::cGameBench bench(HintBenchOptions());
  ASSERT_TRUE(bench.Start());
  cLocationForm* a = bench.EnterLocation("a");
  ASSERT_NE(a, nullptr);
  bench.Run(0.5);
  std::vector<cHintAction> answers;
  ASSERT_TRUE(a->GetHintManager().FindNextAction(answers, false));
  EXPECT_EQ(DescribeBenchHint(answers.at(0)), "hlOpenSubLocAny object=lens item= target=a_cu") << "nothing known yet";

  bench.Click(bench.ScreenPointOf("lens"));
  bench.Run(1.0);
  cLocationForm* closeUp = a->GetOpenCloseUp();
  ASSERT_NE(closeUp, nullptr);
  EXPECT_EQ(closeUp->GetName(), "a_cu");
  a->GetSublocations().CloseActive(false);
  bench.Run(1.0);
  ASSERT_EQ(a->GetOpenCloseUp(), nullptr);

  bench.Click(bench.ScreenPointOf("door"));
  ASSERT_NE(ArrivedAt(bench, "b"), nullptr);
  bench.Run(0.5);
  bench.Click(bench.ScreenPointOf("door"));
  a = ArrivedAt(bench, "a");
  ASSERT_NE(a, nullptr);
  bench.Run(0.5);

  answers.clear();
  ASSERT_TRUE(a->GetHintManager().FindNextAction(answers, false));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(DescribeBenchHint(answers[0]), "hlAction object=box item=key target=");
  cHintAction source;
  ASSERT_TRUE(a->GetHintManager().FindAction("key", source));
  EXPECT_EQ(DescribeBenchHint(source), "hlTakeAndApply object=drawer item= target=key");
}

}  // namespace
