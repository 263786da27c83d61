// The high-scores screen on the game bench, built from the scene of
// tests/fixtures/shell with the default table of its texts.
#include "shell/cHighScoresForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShellTestSupport.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cMemoryStream.h"
#include "scene/cGameCamera.h"
#include "scene/cGameText.h"
#include "scene/cSceneManager.h"
#include "shell/cHighScores.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

class HighScoresFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::sBenchOptions options;
    options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/shell"};
    bench = std::make_unique<cGameBench>(options);
    ASSERT_TRUE(bench->Start());
    shelltest::LoadShellTexts();
  }

  // "score name" of row i; "?" for a missing text object.
  std::string Row(int i) const {
    auto text = [this](const std::string& name) {
      auto* object = dynamic_cast<cGameText*>(bench->Find("highscore_screen/back/" + name));
      return object ? WideToString(object->GetTextComponent().GetText()) : std::string("?");
    };
    return text("high_scores_" + std::to_string(i)) + " " + text("player_" + std::to_string(i));
  }

  std::unique_ptr<cGameBench> bench;
};

TEST_F(HighScoresFormTest, FillsItsRowsWhenBuiltAndOkHidesIt) {
  auto* screen = new cHighScoresForm(bench->Scene()->GetDefaultCamera());
  EXPECT_EQ(screen->GetParent(), nullptr) << "attached by the next scene update";
  bench->Step();
  ASSERT_EQ(screen->GetParent(), bench->Scene()->GetDefaultCamera());
  EXPECT_EQ(screen->GetName(), "highscore_screen");
  EXPECT_FALSE(screen->IsVisible());

  // Ten records, eight rows; the record of "x" (0) is the last and unseen.
  EXPECT_EQ(Row(1), "10000 Ada");
  EXPECT_EQ(Row(4), "7000 Dag");
  EXPECT_EQ(Row(5), "5000 Finn");
  EXPECT_EQ(Row(8), "2000 Ivo");
  // Written once: a later score is not shown until the screen is built again.
  ASSERT_TRUE(GetHighScores()->AddScore(50000, u"Zed"));
  EXPECT_EQ(Row(1), "10000 Ada");

  screen->Show();
  bench->Run(0.5);
  EXPECT_TRUE(screen->IsVisible());
  bench->Click(bench->ScreenPointOf("highscore_screen/back/ok"));
  bench->Run(0.5);
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_FALSE(screen->IsVisible());
}

TEST_F(HighScoresFormTest, RowsWithoutARecordKeepTheSceneTexts) {
  cMemoryStream block;
  StreamWriteU32(block, 0);
  StreamWriteU32(block, 2);
  for (const auto& [score, name] : {std::pair<int, std::u16string>{70, u"Ola"}, {60, u"%02"}}) {
    StreamWriteU32(block, uint32_t(score));
    StreamWriteWString(block, name);
  }
  StreamWriteU32(block, 0);
  block.Seek(0, cStream::soBegin);
  ASSERT_TRUE(GetHighScores()->Load(block, 1));
  new cHighScoresForm(bench->Scene()->GetDefaultCamera());
  bench->Step();
  EXPECT_EQ(Row(1), "70 Ola");
  EXPECT_EQ(Row(2), "60 Bram");
  EXPECT_EQ(Row(3), "- -");
  EXPECT_EQ(Row(8), "- -");
}

}  // namespace
