// The demo's diary and note movie in the study, built from data/demo with the
// real panel, dialog manager and diary: the diary opens on its journal, the
// locked map tab gets the heroine's line, and the note's movie fills the
// picture with its subtitles, covering the panel and taking its presses.

#include <gtest/gtest.h>

#include <string>

#include "gamepanel/cGamePanel.h"
#include "gui/cActivateObject.h"
#include "gui/cDialogManager.h"
#include "gui/cDiary.h"
#include "gui/cHelpManager.h"
#include "gui/cMoviePlayerForm.h"
#include "location/cLocationForm.h"
#include "movie/cRectMoviePlayer.h"
#include "shell/GameMainForm.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameProfile.h"
#include "shell/cSimpleFormList.h"
#include "support/DemoRoomIntro.h"
#include "support/cGameBench.h"

namespace {

class DemoDiaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnterDemoStudy(bench, room);
    if (HasFatalFailure()) return;
    bench.Step();
    diary = dynamic_cast<cDiary*>(GetGameMainForm()->GetDiary());
    ASSERT_NE(diary, nullptr);
  }

  void TearDown() override { SetGameScreenCreators(sGameScreenCreators()); }

  testsupport::cGameBench bench{testsupport::DemoStudyOptions(true)};
  cLocationForm* room = nullptr;
  cDiary* diary = nullptr;
};

TEST_F(DemoDiaryTest, TheDiaryOpensOnItsJournalAndTheLockedMapGetsTheHeroinesLine) {
  diary->Show();
  bench.Run(0.4);
  ASSERT_EQ(diary->GetState(), gfsWorking);
  EXPECT_EQ(diary->GetTabControl()->GetCurrent(), cDiary::kJournalTab);
  EXPECT_EQ(bench.LogCount("Diary: model \"diary\" not found"), 0);
  EXPECT_EQ(bench.LogCount("Journal: model \"journal\" not found"), 0);

  // The map tab's centre: (-160, 290) in the centred picture.
  cDialogManager* dialogs = GetDialogManager();
  ASSERT_NE(dialogs, nullptr);
  // As a shown location shows it.
  dialogs->Show();
  bench.Click(512 - 160, 384 - 290);
  bench.Step();
  EXPECT_EQ(dialogs->GetCurrentDialog(), "no_map");
  ASSERT_FALSE(dialogs->GetQueue().empty());
  EXPECT_EQ(dialogs->GetQueue().front().name, "heroine");
  EXPECT_EQ(dialogs->GetQueue().front().text, u"I have no map of these parts yet.");
  EXPECT_TRUE(diary->IsOpen()) << "the press on the locked tab does not close the diary";
}

TEST_F(DemoDiaryTest, AnOpenMapShowsItsTutorialUntilTheDiaryCloses) {
  GetCurrentGameProfile()->GetVariable("global.map_enabled") = "true";
  auto* help = dynamic_cast<cHelpManager*>(GetGameMainForm()->GetHelpManager());
  ASSERT_NE(help, nullptr);
  diary->Show();
  bench.Run(0.4);
  EXPECT_TRUE(diary->GetMapTab()->IsEnabled());
  EXPECT_TRUE(help->IsActive());
  EXPECT_EQ(help->GetTutorialId(), "9");
  diary->Hide();
  EXPECT_FALSE(help->IsActive()) << "the diary ends its tutorial when it closes";
}

TEST_F(DemoDiaryTest, TheNoteMovieFillsThePictureWithSubtitles) {
  cMoviePlayerForm* movie = GetGameMainForm()->GetSimpleFormList()->GetMovieForm(true);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(bench.LogCount("Movie form: model \"movie_screen\" not found"), 0);
  movie->PlayMovie(room, "demo_note", false);
  bench.Run(0.8);
  EXPECT_FALSE(movie->IsFinished());
  // The note's parchment (#E8D8B0) over the whole picture, letterboxed.
  const testsupport::sRgb centre = bench.Pixel(512, 300);
  EXPECT_NEAR(centre.r, 0xE8, 16);
  EXPECT_NEAR(centre.g, 0xD8, 16);
  EXPECT_NEAR(centre.b, 0xB0, 16);
  auto* player = dynamic_cast<cRectMoviePlayer*>(movie->GetMovieObject());
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->GetMovieComponent().GetLaidOut(), nullptr) << "the first subtitle shows";
  movie->SetSkipped();
  for (int i = 0; i < 240 && movie->IsShowing(); ++i) bench.Step();
  EXPECT_TRUE(movie->IsFinished());
  EXPECT_FALSE(movie->IsShowing()) << "closed after the movie";
}

// While the note plays the movie covers the panel: a press on the panel's
// diary button does nothing, and one where "Menu" stands meets the movie's
// skip button (drawn over it), which closes the movie without the menu.
// Once the movie has gone the same press opens the menu.
TEST_F(DemoDiaryTest, TheNoteMovieCoversThePanelAndTakesItsPresses) {
  cGamePanel* panel = FindGamePanel();
  ASSERT_NE(panel, nullptr);
  cGameObject* menuButton = panel->FindChildRecursive("menu");
  cGameObject* diaryButton = panel->FindChildRecursive("diary");
  ASSERT_TRUE(menuButton && diaryButton);
  const testsupport::sScreenPoint menu = bench.ScreenPointOf(menuButton);
  const auto press = [&](testsupport::sScreenPoint point) {
    bench.MoveMouse(point);
    bench.Step();
    bench.Click(point);
    bench.Run(0.3);
  };
  cMoviePlayerForm* movie = GetGameMainForm()->GetSimpleFormList()->GetMovieForm(true);
  ASSERT_NE(movie, nullptr);
  ASSERT_NE(movie->GetSkipButton(), nullptr);
  movie->PlayMovie(room, "demo_note", true);
  bench.Run(0.5);
  EXPECT_LT(movie->GetSkipButton()->GetTransform().m_world.GetTranslation().z,
            menuButton->GetTransform().m_world.GetTranslation().z)
      << "the skip button draws over the panel";
  press(bench.ScreenPointOf(diaryButton));
  EXPECT_FALSE(diary->IsOpen());
  EXPECT_FALSE(movie->IsFinished()) << "the movie plays on";

  press(menu);
  EXPECT_FALSE(panel->IsMenuOpen());
  for (int i = 0; i < 120 && movie->IsShowing(); ++i) bench.Step();
  ASSERT_FALSE(movie->IsShowing()) << "skipped and closed";
  press(menu);
  EXPECT_TRUE(panel->IsMenuOpen()) << "the same press once the movie has gone";
}

}  // namespace
