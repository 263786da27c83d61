/*
 * Checks when the rating prompt may open and what an answer does to its stored state, its
 * listener, the opened link and the reports. Start brings up the windows with the given scenes and
 * fetches the prompt; Show then puts a window under the default camera, and Answer clicks one of
 * its buttons and waits until it is gone. The listener receives 0 for rate, 1 for no and 2 for
 * remind.
 */
#include "frontend/cRatePrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontWindowTestSupport.h"
#include "foundation/cMemoryStream.h"
#include "frontend/cRatingWindow.h"

namespace {

class RatePromptTest : public fwtest::FrontWindowTest {
 protected:
  void Start(std::vector<std::string> scenes = {"rating.rscene"}) {
    StartWindows(1920, 1080, std::move(scenes));
    if (HasFatalFailure()) return;
    CreateWindows();
    // This name becomes part of the opened link, which ends in "P-Rate".
    SetConfig("short_name", "P");
    prompt = GetRatePrompt();
  }
  // Collects the results in the order they arrive. The callback holds the fixture's pointer, so it
  // must not be called after the test has ended.
  cRatePrompt::Listener Listen() {
    return [this](int result) { answers.push_back(result); };
  }
  // Looked up afresh on each call, since an answered window goes away and a kept pointer would
  // dangle. Null when no window is open.
  cRatingWindow* Window() {
    return dynamic_cast<cRatingWindow*>(manager->GetDefaultCamera()->FindChild("rate_menu"));
  }
  // The open window's button clicked, then the window gone.
  void Answer(const char* button) {
    Frames(30);
    ASSERT_NE(Window(), nullptr);
    Window()->FindChildRecursive(button)->FireEvent("on_click");
    // The window needs these frames to go away; a Show made before that is refused.
    Frames(30);
  }
  std::vector<uint8_t> Saved() {
    cMemoryStream s;
    prompt->Save(u"", s);
    return {s.GetData(), s.GetData() + s.GetSize()};
  }

  cRatePrompt* prompt = nullptr;
  std::vector<int> answers;
};

// After remind at level 3, level 3 is refused, while -1 passes the level check and leaves the
// stored 3 alone. After no, the higher level 4 still opens the window. Once rated, neither -1 nor
// 9 does.
TEST_F(RatePromptTest, LevelsDecideWhenThePromptShows) {
  Start();
  EXPECT_TRUE(prompt->Show(u"", Listen(), 3));
  EXPECT_FALSE(prompt->Show(u"", Listen(), 5)) << "a window is open";
  Answer("remind");
  EXPECT_EQ(answers, std::vector<int>{2});
  EXPECT_FALSE(prompt->Show(u"", Listen(), 3));
  EXPECT_TRUE(prompt->Show(u"", Listen(), -1));
  EXPECT_EQ(prompt->GetLevel(), 3);
  Answer("no");
  EXPECT_TRUE(prompt->IsDeclined());
  EXPECT_FALSE(prompt->IsRated());
  EXPECT_TRUE(prompt->Show(u"", Listen(), 4));
  Answer("rate");
  EXPECT_EQ(answers, (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(prompt->IsRated());
  EXPECT_FALSE(prompt->Show(u"", Listen(), -1));
  EXPECT_FALSE(prompt->Show(u"", Listen(), 9));
  EXPECT_EQ(Recorded("xdg-open", 1), std::vector<std::string>{std::string(cAppLinks::kLinkBase) + "P-Rate|"});
  EXPECT_EQ(TakeFullReports(), (std::vector<std::string>{
                                   "Rate Button appears|=",
                                   "Remind Me Later tapped|=",
                                   "Rate Prompt|Answer=remind|Remind at=level 3",
                                   "Rate Button appears|=",
                                   "No Thanks tapped|=",
                                   "Rate Prompt|Answer=no|No at=level 3",
                                   "Rate Button appears|=",
                                   "Rate Prompt|Answer=rate|Rate at=level 4",
                               }));
}

TEST_F(RatePromptTest, TheAnswerIsStoredInTheSharedData) {
  Start();
  ASSERT_TRUE(prompt->Show(u"", Listen(), 3));
  Answer("rate");
  // The level as four bytes, lowest first, then one byte for rated and one for declined.
  EXPECT_EQ(Saved(), (std::vector<uint8_t>{3, 0, 0, 0, 1, 0}));
  prompt->Reset(u"");
  // Reset puts the level back to -1, which is four bytes of 0xFF.
  EXPECT_EQ(Saved(), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
  cMemoryStream stored;
  // Level 7, not rated, and a 2 for declined, to show that a flag byte other than 1 also reads as
  // set.
  for (uint8_t byte : {7, 0, 0, 0, 0, 2}) stored.Write(&byte, 1);
  stored.Seek(0, cStream::soBegin);
  prompt->Load(u"", stored, 0);
  EXPECT_EQ(prompt->GetLevel(), 7);
  EXPECT_FALSE(prompt->IsRated());
  EXPECT_TRUE(prompt->IsDeclined());
}

TEST_F(RatePromptTest, TheMenuWindowFallsBackToRatingAndRatesWithoutALevel) {
  Start();
  ASSERT_TRUE(prompt->Show(u"", Listen(), 2));
  Answer("rate");
  // The player has already rated, which blocks Show but not the window opened from the menu.
  ASSERT_TRUE(prompt->ShowFromMenu());
  Frames(30);
  ASSERT_NE(Window(), nullptr);
  EXPECT_NE(Window()->FindChildRecursive("rate"), nullptr);
  // The result is set before any button is clicked.
  EXPECT_EQ(Window()->GetResult(), cRatingWindow::kRateFromMenu);
  // Empties the list, so that the first report below comes from the menu's answer.
  TakeFullReports();
  Answer("rate");
  EXPECT_EQ(Recorded("xdg-open", 2).size(), 2u);
  const std::vector<std::string> reports = TakeFullReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), "Rate tapped|=") << "the menu's answer is a rate tap";
}

TEST_F(RatePromptTest, WithoutAnySceneTheWindowClosesAtOnceWithNoThanks) {
  Start({});
  ASSERT_TRUE(prompt->Show(u"", Listen(), 1));
  Frames(30);
  // Nothing was clicked, yet the listener still gets its one answer, the 1 for no.
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(prompt->IsShowing());
}

// The fixture's clips do not play here: the tap ends at once, so a press
// untaps and the next frame resumes.
TEST_F(RatePromptTest, PictureButtonsTapTheirFirstOpaqueChildAndAPressUntaps) {
  Start();
  ASSERT_TRUE(prompt->Show(u"", Listen(), 1));
  Frames(30);
  cRatingWindow* window = Window();
  window->FindChildRecursive("but1")->FireEvent("on_click");
  Frame();
  EXPECT_EQ(window->GetTapping(), window->FindChildRecursive("star"));
  // The tapped child stays set after its clip has ended, until a press releases it.
  Frames(5);
  EXPECT_NE(window->GetTapping(), nullptr);
  Frame({}, "", true);
  Frame();
  EXPECT_EQ(window->GetTapping(), nullptr);
  EXPECT_EQ(window->GetState(), gfsWorking) << "the press went to the untap, not to the buttons";
}

}  // namespace
