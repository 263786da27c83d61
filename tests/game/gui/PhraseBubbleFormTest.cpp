// The speech bubble: portraits by speaker, the text id, modal showing and
// its ways to close, with and without the parts of its scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "gui/PhraseBubbleForm.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"

namespace {

using testsupport::cGameBench;

// The bubble under the scene camera, attached by the next frame.
PhraseBubbleForm* MakeBubble(cGameBench& bench) {
  // The constructor takes the parent but does not attach to it at once: the parent is null until a
  // frame has run. Anything that depends on the bubble's place in the tree has to come after that
  // step.
  auto* bubble = new PhraseBubbleForm("phrase_bubble_form", bench.Scene()->GetDefaultCamera());
  EXPECT_EQ(bubble->GetParent(), nullptr);
  bench.Step();
  EXPECT_EQ(bubble->GetParent(), bench.Scene()->GetDefaultCamera());
  return bubble;
}

// Keeps the order of the bubble's own portrait list, so tests can compare whole vectors.
std::vector<std::string> VisiblePortraits(const PhraseBubbleForm& bubble) {
  std::vector<std::string> shown;
  for (const auto& [speaker, portrait] : bubble.GetPortraits())
    if (portrait->IsVisible()) shown.push_back(speaker);
  return shown;
}

TEST(PhraseBubbleFormTest, ShowsOnlyTheSpeakersPortraitAndTheTextId) {
  cGameBench bench(formtest::FormBenchOptions("windows"));
  ASSERT_TRUE(bench.Start());
  PhraseBubbleForm* bubble = MakeBubble(bench);
  std::vector<std::string> speakers;
  for (const auto& entry : bubble->GetPortraits()) speakers.push_back(entry.first);
  // The empty name is a portrait in its own right, picked by an empty speaker; an unknown speaker
  // such as "x" picks none.
  EXPECT_EQ(speakers, (std::vector<std::string>{"", "anna", "bert"}));  // "deep/portrait_x" is none
  EXPECT_TRUE(VisiblePortraits(*bubble).empty());

  const struct {
    const char* speaker;
    std::vector<std::string> shown;
  } cases[] = {{"bert", {"bert"}}, {"", {""}}, {"x", {}}, {"anna", {"anna"}}};
  // One bubble goes through all the cases without a reset, so each also proves that the previous
  // portrait was hidden: after "" comes "x", and nothing may be left visible.
  for (const auto& c : cases) {
    bubble->ShowPhrase(c.speaker, "t1");
    EXPECT_EQ(VisiblePortraits(*bubble), c.shown) << c.speaker;
  }
  EXPECT_EQ(formtest::TextIdOf(bubble->FindChildRecursive("text")), "t1");
}

TEST(PhraseBubbleFormTest, ShowsModallyWithTheCursorAndCloseHidesIt) {
  cGameBench bench(formtest::FormBenchOptions("windows"));
  ASSERT_TRUE(bench.Start());
  PhraseBubbleForm* bubble = MakeBubble(bench);
  bubble->ShowPhrase("bert", "t1");
  bubble->Show();
  EXPECT_EQ(bench.Scene()->GetModalTop(), bubble);
  bench.Run(0.2);
  EXPECT_EQ(GetCursorSystem()->GetCurrentName(), "cursor");
  bench.Click(bench.ScreenPointOf("close"));
  bench.Step();
  // A single frame after the click is enough to leave the working state and release the modal top,
  // while IsOpen is checked only after the disappearing has had 0.2 s.
  EXPECT_NE(bubble->GetState(), gfsWorking);
  EXPECT_NE(bench.Scene()->GetModalTop(), bubble);
  bench.Run(0.2);
  EXPECT_FALSE(bubble->IsOpen());
}

TEST(PhraseBubbleFormTest, WithoutItsPartsItSaysSoAndClosesOnAPressOrEscape) {
  cGameBench bench(formtest::FormBenchOptions("bare"));
  ASSERT_TRUE(bench.Start());
  PhraseBubbleForm* bubble = MakeBubble(bench);
  EXPECT_TRUE(bench.LogHas("PhraseBubbleForm: 'text' object not found in model"));
  EXPECT_TRUE(bench.LogHas("PhraseBubbleForm: Portraits found: 0"));
  bubble->ShowPhrase("bert", "t1");  // nothing to show it on

  bubble->Show();
  bench.Run(0.2);
  bench.Click(900, 100);
  bench.Step();
  // Accepts either stage of closing, already gone or still disappearing. It fails only for a
  // bubble that is showing in some other state.
  EXPECT_FALSE(bubble->IsShowing() && bubble->GetState() != gfsDisappear);
  bench.Run(0.2);
  EXPECT_NE(bench.Scene()->GetModalTop(), bubble);

  // The closed bubble is not deleted and can be shown again. It must be working before Escape is
  // tapped, or the test would not tell a refused key from one pressed too early.
  bubble->Show();
  bench.Run(0.2);
  ASSERT_EQ(bubble->GetState(), gfsWorking);
  bench.Tap(PhraseBubbleForm::kKeyEscape);
  bench.Step();
  EXPECT_FALSE(bubble->IsShowing() && bubble->GetState() != gfsDisappear);
}

TEST(PhraseBubbleFormTest, MissingModelGivesAnEmptyBubbleThatShows) {
  cGameBench bench(formtest::FormBenchOptions(""));
  ASSERT_TRUE(bench.Start());
  PhraseBubbleForm* bubble = MakeBubble(bench);
  EXPECT_TRUE(bench.LogHas("PhraseBubbleForm: Can not load model \"bubble_window\""));
  EXPECT_TRUE(bubble->GetChildren().empty());
  // With no children at all the bubble still passes from appearing to working, so showing it does
  // not depend on the model.
  bubble->Show();
  bench.Run(0.2);
  EXPECT_EQ(bubble->GetState(), gfsWorking);
}

}  // namespace
