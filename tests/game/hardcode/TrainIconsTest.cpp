// The train icons on tests/fixtures/hardcode/data "train_loc": icon N's
// click area at x -300 + 200 (N - 1) .. +100, y 0..50, its five pictures
// above it; "train5_loc" has a fifth icon at x -300..-200, y -200..-150.
// Start 4, 4, 4, 4, win 1, 5, 2, 5; every click fades for 0.2 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcCeL2_3Train.h"

namespace {

using puzzletest::ScenePixel;

// Clicks the train's icons through the bench and checks the pictures they turn to, the fades,
// sounds, hints, completion event and saved text. Entering the location, with or without a saved
// text, sets the train pointer that the other helpers read, so it comes before any of them. Clicks
// then go to the middle of an icon's click area, and bench time is run to carry a fade to its end
// or to stop inside it. A second visit in one test restarts the bench first.
testsupport::sScreenPoint IconPoint(int n) { return n <= 4 ? ScenePixel(-250 + 200 * (n - 1), 25) : ScenePixel(-250, -175); }

class TrainIconsTest : public puzzletest::PuzzleBenchTest {
 protected:
  // An empty saved text writes no state variable, so the train begins with its start pictures. The
  // cast gives null for a missing object or another type, which the tests assert on before they
  // use the result.
  HcCeL2_3Train* EnterTrain(const std::string& saved = std::string(), const std::string& location = "train_loc") {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({location + ".__hc_ce_l2_3_train_state", "i\t" + saved});
    return train = dynamic_cast<HcCeL2_3Train*>(Enter(location, "train", variables));
  }
  std::vector<int> Positions() const {
    std::vector<int> positions;
    for (const IconRecord& icon : train->GetIcons()) positions.push_back(icon.m_position);
    return positions;
  }
  float Alpha(int icon, int picture) const {
    return Object("icon_" + std::to_string(icon) + "_" + std::to_string(picture))->GetTransform().m_color.a;
  }
  // A click and the whole fade after it.
  void TapIcon(int n, int times = 1) {
    // Each click gets 0.3 s, longer than the 0.2 s fade, because a click made during a fade is
    // ignored and would be lost from the count.
    for (int i = 0; i < times; ++i) {
      bench->Click(IconPoint(n));
      bench->Run(0.3);
    }
  }

  HcCeL2_3Train* train = nullptr;
};

TEST_F(TrainIconsTest, TheRightPicturesSolveTheTrainAfterTheLastFade) {
  ASSERT_NE(EnterTrain(), nullptr);
  ASSERT_EQ(train->GetIcons().size(), 4u);
  EXPECT_EQ(Positions(), (std::vector<int>{4, 4, 4, 4}));
  EXPECT_FLOAT_EQ(Alpha(1, 4), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(1, 5), 0.0f);
  Hover(IconPoint(1));
  EXPECT_TRUE(FingerRequested());
  // Icons step 4, 5, 1, 2: two clicks bring icon 1 to 1, one brings icon 2 to 5 and three bring
  // icon 3 to 2. Icon 4 alone is still wrong.
  TapIcon(1, 2);
  TapIcon(2);
  TapIcon(3, 3);
  EXPECT_EQ(Positions(), (std::vector<int>{1, 5, 2, 4}));

  bench->Click(IconPoint(4));
  bench->Click(IconPoint(1));  // during the fade: nothing
  EXPECT_EQ(train->GetTrainState(), HcCeL2_3Train::kFading);
  EXPECT_FALSE(HasEvent("train_complete")) << "not before the fade ends";
  bench->Run(0.3);
  EXPECT_EQ(Positions(), (std::vector<int>{1, 5, 2, 5}));
  EXPECT_TRUE(HasEvent("train_complete"));
  // Six clicks through the helper and the one on icon 4 make seven; the click during the fade is
  // silent.
  EXPECT_EQ(SoundStarts("train_click"), 7u);
  EXPECT_EQ(SoundStarts("train_final"), 1u);
  EXPECT_FLOAT_EQ(Alpha(4, 5), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(4, 4), 0.0f);
  EXPECT_EQ(SavedText(), "*,1,5,2,5,");

  // With the first event removed, a second one would show.
  GetCurrentGameProfile()->RemoveEvent("train_loc", "train_complete");
  TapIcon(1);
  EXPECT_EQ(Positions()[0], 1) << "solved: deaf";
  EXPECT_FALSE(HasEvent("train_complete"));
  EXPECT_EQ(SoundStarts("train_final"), 1u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

// From 5 the icon wraps to 1: picture 5 fades out while picture 1 fades in.
TEST_F(TrainIconsTest, AnIconAtFiveCrossFadesToPictureOne) {
  ASSERT_NE(EnterTrain("5,4,4,4,"), nullptr);
  EXPECT_FLOAT_EQ(Alpha(1, 5), 1.0f);
  bench->MoveMouse(IconPoint(1));
  bench->Press();
  bench->Step();
  bench->Release();
  // Six frames after the release the 0.2 s fade is expected to be half done, hence both alphas
  // near 0.5.
  for (int frame = 0; frame < 6; ++frame) bench->Step();
  EXPECT_NEAR(Alpha(1, 5), 0.5f, 0.02f);
  EXPECT_NEAR(Alpha(1, 1), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(Alpha(1, 2), 0.0f);
  bench->Run(0.2);
  EXPECT_EQ(Positions()[0], 1);
  EXPECT_FLOAT_EQ(Alpha(1, 5), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(1, 1), 1.0f);
  EXPECT_EQ(train->GetTrainState(), HcCeL2_3Train::kIdle);
}

TEST_F(TrainIconsTest, TheHintPointsAtTheFirstWrongIconAndIsTrueWithNothingWrong) {
  // Icon 3 shows 3 where 2 wins, and the icons before it are right.
  ASSERT_NE(EnterTrain("1,5,3,5,"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_EQ(panel->hint.hints[0].type, 2);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, 100.0f) << "icon 3's click area";
  EXPECT_EQ(panel->hint.hints[0].item, "");
  Restart();
  // Without "*" even the winning pictures restore an unsolved train, since the win comes from a
  // fade that ends on them.
  ASSERT_NE(EnterTrain("1,5,2,5,"), nullptr);
  EXPECT_TRUE(room->GetLogic().TryPuzzleHint()) << "unsolved, though every icon is right";
  EXPECT_TRUE(panel->hint.hints.empty());
}

// Saved texts as a profile may hold them: numbers outside 1..5 leave their
// icon, "*" restores the solved train without an event.
TEST_F(TrainIconsTest, SavedTextsRestoreTheIconsSilently) {
  struct {
    const char* saved;
    int state;
    std::vector<int> positions;
  } cases[] = {
      {"*,1,5,2,5,", HcCeL2_3Train::kSolved, {1, 5, 2, 5}},
      {"1,5,2,4,", HcCeL2_3Train::kIdle, {1, 5, 2, 4}},
      {"9,0,-2,", HcCeL2_3Train::kIdle, {4, 4, 4, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    ASSERT_NE(EnterTrain(c.saved), nullptr);
    // Longer than a fade, so that a late event or sound would be caught too.
    bench->Run(0.3);
    EXPECT_EQ(train->GetTrainState(), c.state);
    // In the last case the three numbers are out of range and the fourth is absent, so all four
    // icons keep 4.
    EXPECT_EQ(Positions(), c.positions);
    EXPECT_FLOAT_EQ(Alpha(4, c.positions[3]), 1.0f);
    EXPECT_FALSE(HasEvent("train_complete"));
    EXPECT_EQ(SoundStarts("train_final"), 0u);
    Restart();
  }
}

// Only four icons are bound: the fifth neither turns nor blocks the win.
TEST_F(TrainIconsTest, AFifthIconIsLeftAlone) {
  ASSERT_NE(EnterTrain("1,5,2,4,", "train5_loc"), nullptr);
  ASSERT_EQ(train->GetIcons().size(), 4u);
  TapIcon(5);
  EXPECT_EQ(SoundStarts("train_click"), 0u);
  TapIcon(4);
  EXPECT_TRUE(HasEvent("train_complete"));
}

}  // namespace
