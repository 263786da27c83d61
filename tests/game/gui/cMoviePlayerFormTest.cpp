// The movie form: a story movie over the running game (sounds and game music
// paused, the house button disabled, "finished" for the script, closing
// once the movie stopped and a close was asked), the skip button and the
// cheat key, the cursor's own camera, and a movie without a game, which
// stops the current music and starts it again.

#include "gui/cMoviePlayerForm.h"

#include <cmath>

#include "devtools/CheatMode.h"
#include "game/gamepanel/PanelTestSupport.h"
#include "movie/cRectMoviePlayer.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cCursorSystem.h"
#include "shell/cSimpleFormList.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundSource.h"
#include "support/TestFolders.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(MovieFormNoGameTest);

namespace {

testsupport::sBenchOptions MovieFormBenchOptions(testsupport::sBenchOptions options) {
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/movie/form");
  // Every frame decodes when shown: the movie ends on an exact game frame.
  options.movieWorker = false;
  return options;
}

constexpr int kMovieFormSpace = 57;

class MovieFormTest : public paneltest::PanelTest {
 protected:
  MovieFormTest() : PanelTest(MovieFormBenchOptions(PanelOptions("full"))) {}

  void SetUp() override {
    PanelTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(Enter(), nullptr);
    form = game->GetSimpleFormList()->GetMovieForm(true);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->GetSkipButton(), nullptr);
    bench.Step();
  }

  void TearDown() override {
    SetCheatMode(false);
    PanelTest::TearDown();
  }

  void Play(bool skipAtOnce = false) { form->PlayMovie(game->GetCurrentLocation(), "story", skipAtOnce); }
  cGameObject* House() { return FindGamePanel()->FindChildRecursive("house"); }

  // Steps until the condition holds (at most `frames`); false otherwise.
  template <class Condition>
  bool StepUntil(Condition condition, int frames = 200) {
    for (int i = 0; i < frames && !condition(); ++i) bench.Step();
    return condition();
  }

  cMoviePlayerForm* form = nullptr;
};

TEST_F(MovieFormTest, PlayMovieStartsTheMovieOverAPausedGame) {
  form->PlayMovie(nullptr, "story", false);
  EXPECT_EQ(form->GetState(), gfsIdle) << "no owner, no movie";
  EXPECT_TRUE(form->IsFinished());

  Play();
  EXPECT_FALSE(form->IsFinished());
  EXPECT_EQ(form->GetMovieName(), "story");
  EXPECT_EQ(form->GetState(), gfsAppear);
  EXPECT_TRUE(IsAnimationPlaying(form->GetMovieObject(), cMoviePlayerForm::kPlayClip));
  EXPECT_EQ(music->pauses, 1);
  EXPECT_FALSE(IsClickEnabled(House()));
  EXPECT_TRUE(game->IsInputBlocked()) << "the location waits under the movie";
}

TEST_F(MovieFormTest, AfterTheMovieAndSetSkippedTheNextUpdateHidesIt) {
  Play();
  bench.Step();
  EXPECT_TRUE(Engine()->UsesOwnCamera());
  ASSERT_TRUE(StepUntil([&] { return form->IsFinished(); }));
  EXPECT_GT(bench.Time(), 1.9) << "the 2 s movie ran";
  bench.Run(0.5);
  EXPECT_EQ(form->GetState(), gfsWorking) << "no close asked: the last picture stays";
  const int resumes = music->resumes;

  form->SetSkipped();
  bench.Step();
  EXPECT_EQ(form->GetState(), gfsDisappear);
  EXPECT_EQ(music->resumes, resumes + 1);
  EXPECT_TRUE(IsClickEnabled(House()));
  EXPECT_FALSE(form->GetSkipButton()->IsVisible());
  ASSERT_TRUE(StepUntil([&] { return !form->IsShowing(); }, 30));
  EXPECT_FALSE(Engine()->UsesOwnCamera()) << "the cursor is drawn with the scene camera again";
}

TEST_F(MovieFormTest, TheSkipButtonFinishesAtOnceAndClosesTheForm) {
  Play();
  bench.Run(0.6);
  bench.Click(bench.ScreenPointOf("skip"));
  ASSERT_TRUE(StepUntil([&] { return form->IsFinished(); }, 5));
  EXPECT_LT(bench.Time(), 1.0) << "long before the movie's end";
  EXPECT_FALSE(IsAnimationPlaying(form, cMoviePlayerForm::kPlayClip));
  EXPECT_EQ(form->GetState(), gfsDisappear) << "closed in the update after the click";
}

TEST_F(MovieFormTest, SpaceSkipsOnlyInCheatMode) {
  for (bool cheat : {false, true}) {
    SetCheatMode(cheat);
    Play();
    bench.Step();
    bench.Tap(kMovieFormSpace);
    bench.Run(0.1);
    EXPECT_EQ(form->IsFinished(), cheat) << "cheat mode " << cheat;
  }
}

TEST_F(MovieFormTest, SkipAtOnceShowsTheSkipButtonWithoutItsEntrance) {
  Play();
  EXPECT_LT(GetAnimationProgress(form, cMoviePlayerForm::kShowSkipClip), 0.5f);
  form->Hide();
  bench.Run(0.1);
  Play(true);
  EXPECT_FLOAT_EQ(GetAnimationProgress(form, cMoviePlayerForm::kShowSkipClip), 1.0f);
}

TEST_F(MovieFormTest, TheRectPlayerCoversTheScreen) {
  Play();
  auto* player = dynamic_cast<cRectMoviePlayer*>(form->GetMovieObject());
  ASSERT_NE(player, nullptr);
  const cBox3& rect = player->GetSink().GetTargetRect();
  EXPECT_EQ(rect.min.x, -512.0f);
  EXPECT_EQ(rect.min.y, -384.0f);
  EXPECT_EQ(rect.max.x, 512.0f);
  EXPECT_EQ(rect.max.y, 384.0f);
}

TEST(MovieFormRectTest, CursorCameraAndMovieRectangleFollowTheScreen) {
  struct Row {
    int width, height, backWidth, backHeight;
    float halfWidth, halfHeight;
  };
  const Row rows[] = {
      {1024, 768, 1024, 768, 512.0f, 384.0f},           // windowed
      {1920, 1080, 1024, 768, 682.6667f, 384.0f},       // full screen over a smaller back buffer
      {1024, 768, 1920, 1080, 512.0f, 384.0f},          // a back buffer larger than the screen
  };
  for (const Row& row : rows) {
    const cMoviePlayerForm::sHalfSize half =
        cMoviePlayerForm::ComputeCursorHalfSize(1024, 768, row.width, row.height, row.backWidth, row.backHeight);
    EXPECT_NEAR(half.width, row.halfWidth, 0.01f) << row.width << "x" << row.height;
    EXPECT_NEAR(half.height, row.halfHeight, 0.01f) << row.width << "x" << row.height;
  }
  const cBox3 rect = cMoviePlayerForm::ComputeMovieRect(1365, 768);
  EXPECT_EQ(rect.min.x, -682.0f);
  EXPECT_EQ(rect.min.y, -384.0f);
  EXPECT_EQ(rect.max.x, 682.0f);
  EXPECT_EQ(rect.max.y, 384.0f);
}

// The bonus section's way: no game, SetSkipped as the movie starts, so it
// closes by itself; the menu music stops at once and plays again after.
TEST(MovieFormNoGameTest, TheCurrentMusicStopsAndStartsAgainAndSoundsPause) {
  testsupport::sBenchOptions options;
  options.folder = std::string(MV_FIXTURES_DIR) + "/bench";
  options.realSound = true;
  options.waveFile = testfolders::MakeProcessFolder("movie-form") + "/mix.wav";
  testsupport::cGameBench bench(MovieFormBenchOptions(options));
  ASSERT_TRUE(bench.Start());
  cSoundPlayer* player = GetSoundPlayer();
  cSoundRef music, effect;
  music.SetByName("story_music");
  effect.SetByName("click");
  player->PlayMusic(music, 0.0f, 1.0f, true);
  cSoundSource* sound = player->PlaySound(effect, true, 0.0f, 1.0f);
  ASSERT_NE(sound, nullptr);
  bench.Step();
  ASSERT_TRUE(player->IsMusicPlaying());

  auto* form = new cMoviePlayerForm("movie_form", bench.Scene()->GetDefaultCamera());
  form->PlayMovie(bench.Scene()->GetDefaultCamera(), "story", false);
  form->SetSkipped();
  bench.Step();
  EXPECT_FALSE(player->IsMusicPlaying());
  EXPECT_TRUE(sound->IsPaused());

  // The movie's clock follows its sound, which plays in wall time.
  bench.SetPaced(true);
  for (int i = 0; i < 300 && form->IsShowing(); ++i) bench.Step();
  EXPECT_FALSE(form->IsShowing()) << "closed by itself after the movie";
  EXPECT_TRUE(player->IsMusicPlaying());
  EXPECT_FALSE(sound->IsPaused());
}

}  // namespace
