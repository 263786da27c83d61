// The differences minigame on tests/fixtures/minigames
// ("l4_1_minigames_differences": back_1 with dif1 to dif3, twins dif1_e and
// dif2_e; back_2 with dif1 and dif2; 0.3 s "hide_details", the 1 s
// "progress" of the "hint" button, the pointer model "gamehint_effect_all"
// with its 0.5 s "hint"): finding, the counter, the backs in turn, the hint,
// the win and the skip.

#include "minigame/MinigameL4_1Differences.h"

#include "MinigameSequenceTestSupport.h"
#include "foundation/TextEncoding.h"
#include "scene/AnimationUtils.h"
#include "scene/cTextComponent.h"

namespace {

using Sounds = std::vector<std::string>;

class DifferencesTest : public minigametest::cSequenceMinigameTest<MinigameL4_1Differences> {
 protected:
  cGameObject* Difference(int back, const std::string& name) {
    return Object("back_" + std::to_string(back))->FindChildRecursive(name);
  }
  void ClickDifference(int back, const std::string& name) { ClickObject(Difference(back, name)); }
  std::string Counter() {
    auto* text = dynamic_cast<cTextComponent*>(Object("moves_left")->GetComponent());
    return text ? WideToString(text->GetText()) : std::string("(no text)");
  }
  // Every "hide_details" to its end.
  void RunHiding() { bench.Run(0.35); }
};

TEST_F(DifferencesTest, FoundDifferencesHideWithTheirTwinsAndCountDown) {
  EXPECT_EQ(State(), "back=0 left=1,2,3 hint=0");
  EXPECT_EQ(Counter(), "3");
  EXPECT_TRUE(IsAnimationPlaying(Object("hint"), "progress"));
  ASSERT_TRUE(RunUntil("hint=1", 1.1));
  SkipSounds();

  ClickDifference(1, "dif2");
  EXPECT_TRUE(IsAnimationPlaying(Difference(1, "dif2"), "hide_details"));
  EXPECT_TRUE(IsAnimationPlaying(Difference(1, "dif2_e"), "hide_details"));
  EXPECT_FALSE(IsAnimationPlaying(Difference(1, "dif1_e"), "hide_details"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_found"});
  EXPECT_EQ(State(), "back=0 left=1,3 hint=1");
  EXPECT_EQ(Counter(), "2");
  RunHiding();
  // Off every difference, and on the one already found: nothing.
  ClickAt(bench.ScreenPointOfWorld(Difference(1, "dif2_e")->GetTransform().m_world.GetTranslation()));
  ClickDifference(1, "dif2");
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_FALSE(IsAnimationPlaying(game, "hide_details"));
  EXPECT_EQ(State(), "back=0 left=1,3 hint=1");

  // The last of the back: once its hiding is over the second back comes up.
  ClickDifference(1, "dif1");
  ClickDifference(1, "dif3");
  EXPECT_EQ(State(), "back=0 left=- hint=1");
  EXPECT_EQ(Counter(), "0");
  SkipSounds();
  ClickObject("hint");  // nothing left to point at: nothing happens
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_TRUE(game->GetEffects().GetEffects().empty());
  EXPECT_EQ(State(), "back=0 left=- hint=1");
  EXPECT_FALSE(IsAnimationPlaying(game, "show_back_2"));
  RunHiding();
  EXPECT_EQ(State(), "back=1 left=1,2 hint=1");
  EXPECT_EQ(Counter(), "2");
  EXPECT_TRUE(IsAnimationPlaying(game, "show_back_2"));

  ClickDifference(2, "dif1");
  ClickDifference(2, "dif2");
  EXPECT_EQ(game->GetResult(), "");
  RunHiding();
  EXPECT_EQ(State(), "back=2 left=- hint=1");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_TRUE(IsAnimationPlaying(game, "tear_wallpaper"));
  EXPECT_EQ(minigametest::WonMinigames(), 1);
  bench.Run(0.1);
  EXPECT_EQ(NewSounds().back(), "snd_victory");
}

TEST_F(DifferencesTest, TheHintPointsAtTheFirstRemainingDifferenceAndRecharges) {
  ASSERT_TRUE(RunUntil("hint=1", 1.1));
  ClickDifference(1, "dif1");
  RunHiding();
  SkipSounds();
  ClickObject("hint");
  EXPECT_EQ(NewSounds(), Sounds{"hint"});
  EXPECT_EQ(State(), "back=0 left=2,3 hint=0");
  EXPECT_TRUE(IsAnimationPlaying(game, "progress"));
  ASSERT_EQ(game->GetEffects().GetEffects().size(), 1u);
  cGameObject* effect = game->GetEffects().GetEffects()[0].object.Get();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetParent(), game);
  bench.Step();
  const cVector3 at = effect->GetTransform().m_world.GetTranslation();
  const cVector3 difference = Difference(1, "dif2")->GetTransform().m_world.GetTranslation();
  EXPECT_NEAR(at.x, difference.x, 0.01f);
  EXPECT_NEAR(at.y, difference.y, 0.01f);
  EXPECT_NEAR(at.z, difference.z - 10.0f, 0.01f);
  EXPECT_TRUE(IsAnimationPlaying(effect, "hint"));
  // A second press while it recharges does nothing.
  ClickObject("hint");
  EXPECT_TRUE(NewSounds().empty());
  bench.Run(0.6);
  EXPECT_TRUE(game->GetEffects().GetEffects().empty());
  EXPECT_EQ(State(), "back=0 left=2,3 hint=0");
  ASSERT_TRUE(RunUntil("hint=1", 0.5));
}

TEST_F(DifferencesTest, ASkipWinsAtOnceUncounted) {
  game->Skip();
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(minigametest::WonMinigames(), 0);
}

}  // namespace
