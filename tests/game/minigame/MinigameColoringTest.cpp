// The colouring minigames on tests/fixtures/minigames (one tree under both
// ids: pencils "green" ff00a000, "blue" "1 0 0 1", "yellow" ffffd000,
// "light_green" without a colour; areas green_1, green_2, blue_1, yellow_1
// with 0.25 s "paint_over" and "paint_clear"; every settings sound but
// "draw4") and on tests/fixtures/minigames_broken (no "canvas", no
// "purple"): strokes, error signs, the win, the skip and the silent form.

#include "minigame/MinigameCeL2_3Coloring.h"
#include "minigame/MinigameL4_1Coloring.h"

#include "MinigameArrangeTestSupport.h"
#include "foundation/MathUtils.h"
#include "minigame/cMinigameFactory.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cGameObjectAnimation.h"

namespace {

using Sounds = std::vector<std::string>;

template <class T>
class ColoringTestOf : public minigametest::cArrangeMinigameTest<T> {
 protected:
  using Base = minigametest::cArrangeMinigameTest<T>;
  using Base::Base;
  using Base::bench;
  using Base::game;

  testsupport::sScreenPoint At(const std::string& name) { return bench.ScreenPointOf(name); }
  void Click(const std::string& name) { this->ClickAt(At(name)); }
  // Down on the first area, over each further one, up; then the clips end.
  void Drag(std::initializer_list<const char*> areas) {
    bool first = true;
    for (const char* area : areas) {
      if (first)
        this->PressAt(At(area));
      else
        this->MoveTo(At(area));
      first = false;
    }
    this->ReleaseAt(At(*(areas.end() - 1)));
    bench.Run(0.3);
  }
  // Takes the pencil and strokes the areas.
  void Paint(const std::string& pencil, std::initializer_list<const char*> areas) {
    Click(pencil);
    Drag(areas);
  }
  bool Visible(const std::string& name) { return this->Object(name)->IsVisible(); }
  std::string CurrentSignClip(const std::string& area) {
    cGameObjectAnimation& clips = this->Object("n_" + area)->GetAnimation();
    for (const char* clip : {"show_error", "hide_error"})
      if (clips.IsCurrent(clip)) return clip;
    return "";
  }
  // The signs whose "show_error" is current, in area order.
  std::string Signs() {
    std::string shown;
    for (const char* area : {"green_1", "green_2", "blue_1", "yellow_1"})
      if (CurrentSignClip(area) == "show_error") shown += std::string(shown.empty() ? "" : " ") + area;
    return shown;
  }
  cColorRGBA Colour(const std::string& name) { return this->Object(name)->GetTransform().m_color; }
};

using ColoringTest = ColoringTestOf<MinigameCeL2_3Coloring>;
using SilentColoringTest = ColoringTestOf<MinigameL4_1Coloring>;

class BrokenColoringTest : public ColoringTest {
 protected:
  BrokenColoringTest() : ColoringTest("minigames_broken") {}
};

TEST_F(ColoringTest, TheFactoryBuildsBothFormsWithTheirAreasAndEverySignAtRest) {
  for (const std::string& line : bench.LogLines()) {
    EXPECT_EQ(line.find("missing object"), std::string::npos) << line;
  }
  EXPECT_STREQ(game->GetTypeName(), "ce_l2_3_minigames_coloring");
  const auto& areas = game->GetAreas();
  ASSERT_EQ(areas.size(), 4u);
  const char* names[] = {"green_1", "green_2", "blue_1", "yellow_1"};
  const int correct[] = {0, 0, 1, 3};
  for (size_t i = 0; i < areas.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(areas[i].m_object->GetName(), names[i]);
    EXPECT_EQ(areas[i].m_correctIndex, correct[i]);
    EXPECT_EQ(areas[i].m_colorIndex, -1);
    cGameObjectAnimation& sign = areas[i].m_errorSign->GetAnimation();
    EXPECT_TRUE(sign.IsCurrent("hide_error"));
    EXPECT_FALSE(sign.IsPlaying("hide_error"));
    EXPECT_FLOAT_EQ(sign.GetTime("hide_error"), sign.GetLength("hide_error"));
  }
  EXPECT_EQ(game->GetTools().size(), 7u);
  EXPECT_TRUE(game->GetTools()[6].m_eraser);
  EXPECT_EQ(State(), "held=-1 painted=0 complete=0 areas=-1,-1,-1,-1");

  cMinigameBase* silent = GetMinigameFactory()->Create("l4_1_minigames_coloring", GetSceneManager()->GetDefaultCamera());
  ASSERT_NE(dynamic_cast<MinigameL4_1Coloring*>(silent), nullptr);
  EXPECT_STREQ(silent->GetTypeName(), "l4_1_minigames_coloring");
  EXPECT_EQ(static_cast<MinigameL4_1Coloring*>(silent)->GetAreas().size(), 4u);
  delete silent;
}

TEST_F(ColoringTest, APlaythroughPaintsWipesShowsTheWrongAreasAndWinsLate) {
  Click("green");
  EXPECT_EQ(NewSounds(), Sounds{"snd_take_pencil"});
  EXPECT_FALSE(Visible("shadow_green"));
  EXPECT_EQ(GetCursorSystem()->GetRequestedCursor(), "empty");
  EXPECT_EQ(State(), "held=0 painted=0 complete=0 areas=-1,-1,-1,-1");

  SeedRandom(1);
  Drag({"green_1", "blue_1"});
  // The second pick is "draw4", which the settings lack: silent.
  EXPECT_EQ(NewSounds(), Sounds{"snd_draw2"});
  EXPECT_EQ(State(), "held=0 painted=2 complete=0 areas=0,-1,0,-1");
  // The area took the pencil's colour and faded in to full alpha.
  const cColorRGBA green = Colour("green_1");
  EXPECT_FLOAT_EQ(green.r, 0.0f);
  EXPECT_NEAR(green.g, 160.0f / 255.0f, 1e-5f);
  EXPECT_FLOAT_EQ(green.a, 1.0f);

  const cMatrix4 greenHome = game->GetTools()[0].m_home;
  Click("blue");
  EXPECT_EQ(NewSounds(), (Sounds{"snd_put_pencil", "snd_take_pencil"}));
  EXPECT_EQ(Object("green")->GetTransform().m_local, greenHome);
  EXPECT_TRUE(Visible("shadow_green"));
  EXPECT_EQ(State(), "held=1 painted=2 complete=0 areas=0,-1,0,-1");

  Drag({"green_2", "yellow_1"});
  EXPECT_EQ(NewSounds(), (Sounds{"snd_draw3", "snd_draw1"}));
  EXPECT_EQ(Signs(), "green_2 blue_1 yellow_1");
  EXPECT_EQ(State(), "held=1 painted=4 complete=0 areas=0,1,0,1");

  // Repainting at a full count hides every sign and shows the wrong ones.
  Drag({"blue_1"});
  EXPECT_EQ(NewSounds(), Sounds{"snd_draw2"});
  EXPECT_EQ(Signs(), "green_2 yellow_1");
  EXPECT_EQ(State(), "held=1 painted=4 complete=0 areas=0,1,1,1");

  Click("eraser");
  EXPECT_EQ(NewSounds(), (Sounds{"snd_put_pencil", "snd_take_eraser"}));
  Drag({"green_2"});
  EXPECT_EQ(NewSounds(), Sounds{"snd_erasure"});
  EXPECT_EQ(Signs(), "");
  EXPECT_LT(Colour("green_2").a, 0.0001f);
  EXPECT_EQ(State(), "held=6 painted=3 complete=0 areas=0,-1,1,1");

  RightClickAt(At("canvas"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_eraser"});
  EXPECT_EQ(State(), "held=-1 painted=3 complete=0 areas=0,-1,1,1");

  Paint("green", {"green_2"});
  EXPECT_EQ(Signs(), "yellow_1");
  Click("yellow");
  this->PressAt(At("yellow_1"));
  this->ReleaseAt(At("yellow_1"));
  SkipSounds();
  // The last clip ends; the next frame completes and returns the pencil.
  while (game->GetAreas()[3].m_animating) bench.Step();
  EXPECT_EQ(State(), "held=3 painted=4 complete=0 areas=0,0,1,3");
  bench.Step();
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_pencil"});
  EXPECT_EQ(State(), "held=-1 painted=4 complete=1 areas=0,0,1,3");

  // Completed, input is ignored.
  Click("green");
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(GetCursorSystem()->GetRequestedCursor(), "cursor");
  // The win: 0.8 s after completion, within a frame (three frames went by).
  bench.Run(0.8 - 4.0 / 60.0);
  EXPECT_EQ(game->GetResult(), "");
  bench.Step();
  bench.Step();
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "show_code"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_final"});
}

TEST_F(ColoringTest, ClicksReturnTheToolOnlyOutsideToolsAndCanvasAndAlikeStrokesChangeNothing) {
  // A right click with empty hands does nothing.
  RightClickAt(At("canvas"));
  EXPECT_TRUE(NewSounds().empty());

  Click("green");
  SkipSounds();
  // The held pencil follows the cursor in front of the picture.
  const testsupport::sScreenPoint over = At("canvas");
  MoveTo(over);
  bench.Step();
  const cVector3 held = Position(Object("green"));
  EXPECT_FLOAT_EQ(held.z, MinigameCeL2_3Coloring::kHeldDepth);
  EXPECT_EQ(bench.ScreenPointOfWorld(Object("green")->GetTransform().m_world.GetTranslation()).x, over.x);
  // A press inside the canvas (between the areas) keeps it.
  ClickAt(over);
  EXPECT_EQ(game->GetHeldTool(), 0);
  EXPECT_TRUE(NewSounds().empty());

  // An area still fading in ignores strokes, even of another pencil.
  SeedRandom(1);
  this->PressAt(At("green_1"));
  EXPECT_TRUE(game->GetAreas()[0].m_animating);
  this->ReleaseAt(At("green_1"));
  Click("blue");
  SkipSounds();
  Drag({"green_1"});
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(State(), "held=1 painted=1 complete=0 areas=0,-1,-1,-1");
  // Same colour again, and wiping a bare area: no sound, no change.
  Click("green");
  SkipSounds();
  Drag({"green_1"});
  Click("eraser");
  SkipSounds();
  Drag({"blue_1"});
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(State(), "held=6 painted=1 complete=0 areas=0,-1,-1,-1");

  // A press outside tools and canvas returns the tool.
  ClickAt(bench.ScreenPointOfWorld(game->GetTransform().m_world.GetTranslation() + cVector3(-200.0f, 250.0f, 0.0f)));
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_eraser"});
  EXPECT_EQ(game->GetHeldTool(), -1);

  // "light_green" has no colour: it paints opaque white.
  Paint("light_green", {"yellow_1"});
  const cColorRGBA white = Colour("yellow_1");
  EXPECT_EQ(white, (cColorRGBA{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(State(), "held=5 painted=2 complete=0 areas=0,-1,-1,5");
}

TEST_F(ColoringTest, TheSkipPaintsTheWrongAreasRightAndPlaysTheFinishUncounted) {
  ASSERT_NO_FATAL_FAILURE(CreatePlayer());
  Paint("blue", {"green_1", "yellow_1"});
  SkipSounds();
  game->Skip();
  EXPECT_EQ(NewSounds(), (Sounds{"snd_put_pencil", "snd_final"}));
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "show_code"));
  EXPECT_EQ(State(), "held=-1 painted=2 complete=0 areas=1,-1,-1,1");
  const cColorRGBA green = Colour("green_1");
  EXPECT_NEAR(green.g, 160.0f / 255.0f, 1e-5f);
  EXPECT_FLOAT_EQ(green.b, 0.0f);
  const cColorRGBA yellow = Colour("yellow_1");
  EXPECT_NEAR(yellow.g, 208.0f / 255.0f, 1e-5f);
  EXPECT_EQ(Signs(), "");
  EXPECT_EQ(minigametest::WonMinigames(), 0);
}

TEST_F(SilentColoringTest, TheSamePlayIsSilentAndTheSkipWinsAtOnceLeavingTheAreas) {
  ASSERT_NO_FATAL_FAILURE(CreatePlayer());
  EXPECT_STREQ(game->GetTypeName(), "l4_1_minigames_coloring");
  Paint("blue", {"green_1", "green_2", "blue_1", "yellow_1"});
  EXPECT_EQ(Signs(), "green_1 green_2 yellow_1");
  Paint("eraser", {"green_1"});
  RightClickAt(At("canvas"));
  EXPECT_EQ(State(), "held=-1 painted=3 complete=0 areas=-1,1,1,1");
  EXPECT_TRUE(NewSounds().empty());

  game->Skip();
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(State(), "held=-1 painted=3 complete=0 areas=-1,1,1,1");
  EXPECT_FALSE(IsAnimationPlaying(game, "show_code"));
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(minigametest::WonMinigames(), 0);
}

TEST_F(SilentColoringTest, TheHeldToolGoesBackSilentlyAtCompletionAndTheWinFollows) {
  Paint("green", {"green_1", "green_2"});
  Paint("blue", {"blue_1"});
  Paint("yellow", {"yellow_1"});
  EXPECT_EQ(State(), "held=-1 painted=4 complete=1 areas=0,0,1,3");
  EXPECT_EQ(Object("yellow")->GetTransform().m_local, game->GetTools()[3].m_home);
  EXPECT_TRUE(Visible("shadow_yellow"));
  bench.Run(0.8);
  EXPECT_EQ(game->GetResult(), "win");
  // The form closes with its own sounds only.
  bench.Run(2.0);
  for (const std::string& sound : NewSounds()) EXPECT_EQ(sound.rfind("snd_", 0), std::string::npos) << sound;
}

TEST_F(BrokenColoringTest, EachMissingNameWarnsOnceAndAStrokeStillPaints) {
  EXPECT_EQ(bench.LogCount("Minigame \"ce_l2_3_minigames_coloring\": missing object \"canvas\""), 1);
  EXPECT_EQ(bench.LogCount("Minigame \"ce_l2_3_minigames_coloring\": missing object \"purple\""), 1);
  int missing = 0;
  for (const std::string& line : bench.LogLines()) missing += line.find("missing object") != std::string::npos;
  EXPECT_EQ(missing, 2);
  Click("green");
  // Without a canvas a press beside the tools keeps the tool.
  ClickAt(bench.ScreenPointOfWorld(game->GetTransform().m_world.GetTranslation() + cVector3(-200.0f, 250.0f, 0.0f)));
  EXPECT_EQ(game->GetHeldTool(), 0);
  Drag({"green_1"});
  EXPECT_EQ(State(), "held=0 painted=1 complete=0 areas=0,-1,-1,-1");
  RightClickAt(At("green_2"));
  EXPECT_EQ(game->GetHeldTool(), -1);
}

}  // namespace
