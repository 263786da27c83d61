// The movie player objects in the game: scenes of tests/fixtures/movie/players
// loaded through the game test bench, which mounts the clips beside them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MovieTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cMaterial.h"
#include "graphics/cTextRenderer.h"
#include "movie/WebmStream.h"
#include "movie/cMovieComponent.h"
#include "movie/cMoviePlayer.h"
#include "movie/cVideoSink.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/cGameObject.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundSource.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;
using testsupport::sBenchOptions;
using testsupport::sRgb;

// Exercises the movie player objects inside a running game bench. StartPlayer builds the bench
// from these options, loads one scene and starts its clip; the tests then change properties,
// advance frames and look at the result. What they look at is screen pixels, the controller's
// time, texture and sound source, or the log. A test that reads the screen has to ask for pixels
// when it starts the player, while the others run without them. Frames pass only through Run and
// Step, so a property change shows on screen after the next step.
sBenchOptions MoviePlayerOptions(bool pixels) {
  sBenchOptions options;
  options.folder = std::string(MV_FIXTURES_DIR) + "/bench";
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/frontend", std::string(MV_FIXTURES_DIR) + "/fonts",
                          std::string(MV_FIXTURES_DIR) + "/movie"};
  options.pixels = pixels;
  options.movieWorker = false;  // the clips' ends fall on exact frames
  return options;
}

// The cast is not checked at run time: the object must exist and its component must be a
// cMovieComponent, which holds for the scenes' "player".
cMovieComponent& MovieOf(cGameObject* object) { return *static_cast<cMovieComponent*>(object->GetComponent()); }

// Each channel is compared on its own and the limit is inclusive: with the default tolerance, an
// expected 253 accepts a red of 250 but not 249.
bool NearRgb(sRgb pixel, int r, int g, int b, int tolerance = 3) {
  return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
         std::abs(pixel.b - b) <= tolerance;
}

::testing::AssertionResult IsRgb(sRgb pixel, int r, int g, int b) {
  if (NearRgb(pixel, r, g, b)) return ::testing::AssertionSuccess();
  // The failure carries the colour really read, since the expression gtest prints names only the
  // expected one.
  return ::testing::AssertionFailure() << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
}

class MoviePlayerTest : public ::testing::Test {
 protected:
  // Starts the bench and shows the scene's "player" playing "movie_intro".
  cGameObject* StartPlayer(const std::string& scene, bool pixels) {
    // Returns null when the bench, the scene or the object cannot be had, so tests assert on the
    // result before using it.
    m_bench = std::make_unique<cGameBench>(MoviePlayerOptions(pixels));
    if (!m_bench->Start()) return nullptr;
    // Texts and font 7 go in after the start and before the scene is loaded, so they are already
    // there when its objects are made.
    cXmlResourceRef texts("movie_texts");
    GetTextManager()->Load(texts, "pc");
    GetTextRenderer()->RegisterFont(7, "fontbox");
    if (!m_bench->LoadScene(scene)) return nullptr;
    cGameObject* player = m_bench->Find("player");
    if (player) player->GetMotion().Play("movie_intro");
    return player;
  }

  // Lives as long as the fixture, so the player taken from its scene stays usable through the test
  // body.
  std::unique_ptr<cGameBench> m_bench;
};

TEST_F(MoviePlayerTest, AWideMovieIsLetterboxedOverBlack) {
  cGameObject* player = StartPlayer("wide_player", true);
  ASSERT_NE(player, nullptr);
  EXPECT_STREQ(player->GetTypeName(), "rect_movie_player");
  m_bench->Run(0.2);
  // Rows count from the top. All four samples share the centre column, so only the height decides:
  // 100 and 384 lie on the picture, 50 and 720 in the bars above and below it.
  EXPECT_TRUE(IsRgb(m_bench->Pixel(512, 384), 253, 0, 0));
  EXPECT_TRUE(IsRgb(m_bench->Pixel(512, 100), 253, 0, 0));
  EXPECT_TRUE(IsRgb(m_bench->Pixel(512, 50), 0, 0, 0));
  EXPECT_TRUE(IsRgb(m_bench->Pixel(512, 720), 0, 0, 0));
}

TEST_F(MoviePlayerTest, ATallMovieIsPillarboxedOverBlack) {
  cGameObject* player = StartPlayer("tall_player", true);
  ASSERT_NE(player, nullptr);
  m_bench->Run(0.2);
  EXPECT_TRUE(IsRgb(m_bench->Pixel(512, 384), 253, 0, 0));
  // Columns 100 and 924 are both 412 away from the centre column 512, one in each side bar.
  EXPECT_TRUE(IsRgb(m_bench->Pixel(100, 384), 0, 0, 0));
  EXPECT_TRUE(IsRgb(m_bench->Pixel(924, 384), 0, 0, 0));
}

TEST_F(MoviePlayerTest, AModelPlayerShowsTheMovieOnItsModel) {
  cGameObject* player = StartPlayer("model_player", true);
  ASSERT_NE(player, nullptr);
  EXPECT_STREQ(player->GetTypeName(), "movie_player");
  ASSERT_NE(MovieOf(player).GetModelInstance(), nullptr);
  EXPECT_FALSE(player->GetTransform().m_localBounds.IsEmpty());
  m_bench->Run(0.2);
  EXPECT_TRUE(IsRgb(m_bench->Pixel(512, 384), 253, 0, 0));
  // A quad 200 wide around column 512 spans about 412 to 612, so 430 tests the picture close to
  // its left edge.
  EXPECT_TRUE(IsRgb(m_bench->Pixel(430, 300), 253, 0, 0));
  // The wide tolerance makes this negative check stricter: some channel has to differ from the
  // movie's red by more than 30.
  EXPECT_FALSE(NearRgb(m_bench->Pixel(512, 100), 253, 0, 0, 30)) << "the quad is 200 pixels wide";
  // Reloading the model's textures by name keeps the movie on it.
  player->ReloadTextures();
  // A new frame has to be drawn first, or the pixel would still come from before the reload.
  m_bench->Step();
  EXPECT_TRUE(IsRgb(m_bench->Pixel(512, 384), 253, 0, 0));
}

TEST_F(MoviePlayerTest, OnlyDeclaredMovieClipsPlay) {
  cGameObject* player = StartPlayer("wide_player", false);
  ASSERT_NE(player, nullptr);
  cGameObjectMotion& motion = player->GetMotion();
  EXPECT_TRUE(motion.IsPlaying("movie_intro"));
  // Stops the clip StartPlayer began; otherwise it would keep IsAnyPlaying true and hide whether
  // the next Play was refused.
  motion.StopAll();
  EXPECT_FALSE(motion.IsAnyPlaying());

  motion.Play("movie_other");  // not declared yet
  EXPECT_FALSE(motion.IsAnyPlaying());
  motion.SetSpeed("intro", 1.0f);  // no "movie_" prefix: never a clip
  motion.Play("intro");
  EXPECT_FALSE(motion.IsAnyPlaying());

  // Giving a "movie_" name a speed is what declares it: the same Play that did nothing above now
  // starts the clip.
  motion.SetSpeed("movie_other", 1.0f);
  motion.Play("movie_other");
  EXPECT_TRUE(motion.IsPlaying("movie_other"));
  EXPECT_FALSE(motion.IsPlaying("movie_intro")) << "another clip is current";
  EXPECT_EQ(motion.GetCurrentName(), "movie_other");

  // The clip lasts 2 s: it ends unless it loops.
  m_bench->Run(2.5);
  EXPECT_FALSE(motion.IsAnyPlaying());
  motion.Play("movie_intro");
  motion.SetLoop("movie_intro", true);
  // Looped, 2.5 s of a 2 s clip leaves the time near 0.5 s in the second round, hence the bound of
  // 1.0 below.
  m_bench->Run(2.5);
  EXPECT_TRUE(motion.IsPlaying("movie_intro"));
  EXPECT_TRUE(MovieOf(player).IsLooping());
  EXPECT_LT(MovieOf(player).GetController().GetTime(), 1.0f) << "wrapped";
}

TEST_F(MoviePlayerTest, PropertiesReachTheSinkMaterialAndTheSubtitleText) {
  cGameObject* player = StartPlayer("wide_player", false);
  ASSERT_NE(player, nullptr);
  SharedPtr<cMaterial> material = MovieOf(player).GetSink()->GetMaterial();
  ASSERT_TRUE(material);
  // Reads the key anew at each call, so it reflects the property set just before.
  auto filter = [&] { return material->m_stages[0].GetSamplerKey().filter; };
  // "anisotropic" comes again before "linear" so that both "true" and "linear" have to bring the
  // filter back from 3 to 1; a value that was ignored would leave 3.
  const std::pair<const char*, int> filters[] = {{"anisotropic", 3}, {"true", 1}, {"anisotropic", 3},
                                                 {"linear", 1},      {"point", 1}, {"", 1}};
  for (const auto& [text, expected] : filters) {
    player->SetProperty("filter", text);
    EXPECT_EQ(filter(), expected) << text;
  }
  player->SetProperty("intensive", "1");
  // "intensive" switches only the blend destination checked here, to 2 when on and 6 when off.
  EXPECT_EQ(material->GetBlendDescription().destination, 2);
  player->SetProperty("intensive", "false");
  EXPECT_EQ(material->GetBlendDescription().destination, 6);
  player->SetProperty("shader", "movie_shader");
  EXPECT_EQ(material->GetEffect(), nullptr);
  player->SetProperty("y", "12.5");
  std::string y;
  ASSERT_TRUE(player->GetProperty("y", y));
  // The property is read back as text formatted from the float, with six decimals, not as the
  // string that was set.
  EXPECT_EQ(y, "12.500000");
  EXPECT_FLOAT_EQ(MovieOf(player).GetTextY(), 12.5f);

  // An unknown name must also drop the movie loaded before: no texture or stream remains, and the
  // clip does not outlast one step.
  player->SetProperty("video", "no_such_movie");
  player->GetMotion().Play("movie_intro");
  m_bench->Step();
  EXPECT_FALSE(player->GetMotion().IsAnyPlaying());
  EXPECT_EQ(MovieOf(player).GetController().GetTexture(), nullptr);
  EXPECT_EQ(MovieOf(player).GetController().GetStream(), nullptr);
}

TEST_F(MoviePlayerTest, AModelPlayerWithoutModelLeavesMaterialsAlone) {
  // Only the running bench is needed here; the scene's own player is not used further.
  ASSERT_NE(StartPlayer("wide_player", false), nullptr);
  // Built directly, outside the scene and with no model. As a local it is destroyed before the
  // fixture's bench.
  cMoviePlayer player("bare", nullptr);
  player.SetProperty("video", "red");
  player.SetProperty("filter", "anisotropic");
  player.SetProperty("intensive", "1");
  player.SetProperty("shader", "default");
  EXPECT_FALSE(player.GetMovieComponent().GetSink()->GetMaterial());
  ASSERT_NE(player.GetMovieComponent().GetController().GetTexture(), nullptr);
  // No scene file has declared a clip for this object, so the test does it before Play.
  player.GetMotion().SetSpeed("movie_intro", 1.0f);
  player.GetMotion().Play("movie_intro");
  EXPECT_TRUE(player.GetMotion().IsAnyPlaying());
  player.Draw();  // nothing to draw on
}

TEST_F(MoviePlayerTest, TheAlphaCompanionGivesTheTextureAlpha) {
  for (const char* movie : {"tinted", "voiced"}) {
    cGameObject* player = StartPlayer("wide_player", false);
    ASSERT_NE(player, nullptr);
    player->SetProperty("video", movie);
    player->GetMotion().Play("movie_intro");
    m_bench->Run(0.1);
    cMovieController& controller = MovieOf(player).GetController();
    // Covers both kinds of movie: "voiced" must have a sound source and "tinted" none, with the
    // same alpha expected from either.
    EXPECT_EQ(controller.GetSoundSource() != nullptr, std::string(movie) == "voiced") << movie;
    cDirectXTexture* texture = controller.GetTexture();
    ASSERT_NE(texture, nullptr);
    // Alpha is in the top byte, then red, then green: 0x80FD0000 would read as alpha 128, red 253
    // and green 0.
    const uint32_t pixel = movietest::PixelAt(*texture, 32, 24);
    EXPECT_NEAR(int(pixel >> 24), 128, 2) << movie << ": the gray companion's luma";
    EXPECT_NEAR(int(pixel >> 16 & 0xFF), 253, 2) << movie << ": red from the movie";
    EXPECT_LE(int(pixel >> 8 & 0xFF), 2) << movie;
    // StartPlayer makes the new bench before its assignment destroys the old one, so without this
    // reset two benches would exist at once in the second round.
    m_bench.reset();
  }
}

TEST_F(MoviePlayerTest, AMovieWithSoundHasOneEffectsSource) {
  cGameObject* player = StartPlayer("wide_player", false);
  ASSERT_NE(player, nullptr);
  cMovieController& controller = MovieOf(player).GetController();
  EXPECT_EQ(controller.GetSoundSource(), nullptr) << "no sound track: the own cursor";
  EXPECT_TRUE(controller.IsPlaying());
  m_bench->Run(0.5);
  EXPECT_NEAR(controller.GetTime(), 0.5f, 0.02f);

  cSoundManager* sounds = GetSoundManager();
  player->SetProperty("video", "voiced");
  // No frame is run between these changes: setting "video" alone creates the source or gives it
  // back.
  ASSERT_NE(controller.GetSoundSource(), nullptr);
  EXPECT_FALSE(controller.GetSoundSource()->IsMusic());
  EXPECT_EQ(sounds->GetEffectSources().size(), 1u);
  player->SetProperty("video", "av44");
  EXPECT_EQ(sounds->GetEffectSources().size(), 1u) << "the first movie's source was given back";
  EXPECT_EQ(sounds->GetMusicSources().size(), 0u);
  player->SetProperty("video", "red");
  EXPECT_EQ(sounds->GetEffectSources().size(), 0u);
}

TEST_F(MoviePlayerTest, AnUnsupportedPictureEndsTheMovieAndUnsupportedSoundLeavesItSilent) {
  cGameObject* player = StartPlayer("wide_player", false);
  ASSERT_NE(player, nullptr);
  // Counts log lines that contain the text; a line holding it twice still counts once.
  auto linesWith = [&](const std::string& text) {
    int count = 0;
    for (const std::string& line : m_bench->LogLines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  };
  // Taken as a baseline, so errors logged while starting do not matter and only the increase is
  // checked.
  const int errors = m_bench->ErrorCount();
  cGameObjectMotion& motion = player->GetMotion();
  cMovieController& controller = MovieOf(player).GetController();
  player->SetProperty("video", "vp9");
  motion.Play("movie_intro");
  m_bench->Step();
  EXPECT_FALSE(controller.IsPlaying()) << "ended at once";
  EXPECT_EQ(controller.GetSoundSource(), nullptr) << "its Vorbis sound does not play either";
  EXPECT_EQ(m_bench->ErrorCount(), errors + 1);
  EXPECT_EQ(m_bench->LogCount("Movie \"" + movietest::MoviePath("vp9") +
                              "\" does not play: its video codec \"V_VP9\" is not supported"),
            1);

  player->SetProperty("video", "opus");
  motion.Play("movie_intro");
  // The picture goes on without sound, so the time follows the frames: 0.5 s run gives about 0.5.
  // After one more second, 1.5 s in all, the clip has ended.
  m_bench->Run(0.5);
  EXPECT_TRUE(controller.IsPlaying());
  EXPECT_EQ(controller.GetSoundSource(), nullptr);
  EXPECT_NEAR(controller.GetTime(), 0.5f, 0.02f);
  m_bench->Run(1.0);
  EXPECT_FALSE(controller.IsPlaying());
  EXPECT_EQ(linesWith("its audio codec \"A_OPUS\" is not supported"), 1);
  // The two zero counts show that an unsupported codec is reported by name and not as a decoding
  // failure.
  EXPECT_EQ(linesWith("Failed to decode frame"), 0);
  EXPECT_EQ(linesWith("webm vorbis init error"), 0);
  // Still one more than the baseline: the refused picture counts as an error, the refused sound
  // does not.
  EXPECT_EQ(m_bench->ErrorCount(), errors + 1);
}

// Over the red 128 x 72 movie (rows 96 to 671) the subtitle box darkens the
// bottom 80 rows; the text of the colour-box font sits inside it.
TEST_F(MoviePlayerTest, SubtitlesShowInABoxClippedToTheMovie) {
  cGameObject* player = StartPlayer("subtitled_player", true);
  ASSERT_NE(player, nullptr);
  m_bench->Run(1.0);
  ASSERT_NE(MovieOf(player).GetLaidOut(), nullptr);
  // 253 x 0.35 is 88.55, so about 89. The box covers rows 592 to 671: 600 and 671 are darkened,
  // 590 is plain movie and 672 is already the black bar.
  EXPECT_TRUE(IsRgb(m_bench->Pixel(20, 600), 89, 0, 0)) << "red x 0.35";
  EXPECT_TRUE(IsRgb(m_bench->Pixel(20, 671), 89, 0, 0));
  EXPECT_TRUE(IsRgb(m_bench->Pixel(20, 590), 253, 0, 0));
  EXPECT_TRUE(IsRgb(m_bench->Pixel(20, 672), 0, 0, 0));
  // Finds the first and last row with a green or blue glyph pixel, or -1 for both if there is
  // none. The scan reaches beyond the box on both sides, so text outside it would be noticed.
  auto glyphRows = [&](int& first, int& last) {
    first = last = -1;
    for (int y = 560; y < 700; ++y)
      for (int x = 0; x < 1024; ++x)
        if (NearRgb(m_bench->Pixel(x, y), 0, 255, 0, 40) || NearRgb(m_bench->Pixel(x, y), 0, 0, 255, 40)) {
          if (first < 0) first = y;
          last = y;
          // Leaves only the column loop: one match settles the row, and the scan goes on with the
          // next.
          break;
        }
  };
  int first = 0, last = 0;
  glyphRows(first, last);
  // Also fails when no glyph was found, as first is then -1; the check on last alone would let
  // that pass.
  EXPECT_GE(first, 592);
  EXPECT_LE(last, 671);
  EXPECT_GT(last, first);

  // Lower than the movie's bottom edge the glyphs are cut off at it.
  player->SetProperty("y", "-5");
  m_bench->Step();
  glyphRows(first, last);
  // Equality shows that the text reaches the edge and stops there; unclipped glyphs would be found
  // in the rows from 672, which are scanned too.
  EXPECT_EQ(last, 671);

  // Depth test and scissor are as they were after the draw.
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  cGraphicsTransforms* transforms = GetGraphicsTransforms();
  graphics->SetZEnable(true);
  graphics->SetScissorTest(true);
  // A rectangle unlike the movie's area, so a clip left behind by Draw would show up in the right
  // and bottom checks.
  const platform::sRdRect scissor{1, 2, 300, 400};
  transforms->SetScissorRect(scissor);
  player->Draw();
  EXPECT_TRUE(graphics->GetZEnable());
  EXPECT_TRUE(graphics->GetScissorTest());
  EXPECT_EQ(transforms->GetScissorRect().right, 300);
  EXPECT_EQ(transforms->GetScissorRect().bottom, 400);
  // Turns off the scissor test this test switched on, so the small rectangle does not go on
  // clipping.
  graphics->SetScissorTest(false);
}

}  // namespace
