// Resuming the game music reaches the game screen's music manager, and is
// harmless in the menu.

#include "music/GameMusic.h"

#include "game/shell/ScreenTestSupport.h"

namespace {

class GameMusicTest : public screentest::ScreenTest {};

TEST_F(GameMusicTest, ResumesTheScreensMusicAndDoesNothingWithoutAScreen) {
  ASSERT_EQ(GetGameMainForm(), nullptr);
  ResumeGameMusic();
  ASSERT_NE(EnterGame("A"), nullptr);
  ASSERT_NE(music, nullptr);
  const int resumes = music->resumes;  // the shown location's sounds resume it too
  ResumeGameMusic();
  EXPECT_EQ(music->resumes, resumes + 1);
}

}  // namespace
