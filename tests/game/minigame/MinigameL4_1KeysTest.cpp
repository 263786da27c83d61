// The keys minigame on tests/fixtures/minigames ("l4_1_minigames_keys":
// twelve keys on the tray at y -250 from x -440 by 80, their holes at y 100
// above them) and on tests/fixtures/minigames_broken (no "shadow_3"):
// carrying, wrong and right holes, swaps on a full hole, the way home, the
// skip, a new show and the win.

#include "minigame/MinigameL4_1Keys.h"

#include "MinigameArrangeTestSupport.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"

namespace {

using Sounds = std::vector<std::string>;
using minigametest::WonMinigames;

class KeysTest : public minigametest::cArrangeMinigameTest<MinigameL4_1Keys> {
 protected:
  using cArrangeMinigameTest::cArrangeMinigameTest;
  const KeyEntry& Key(int n) const { return game->GetKeys()[size_t(n - 1)]; }
  void ClickKey(int n) { ClickObject(Key(n).key); }
  void ClickHole(int n) { ClickObject(Object("pos_" + std::to_string(n))); }
  static std::string Cursor() { return GetCursorSystem()->GetCurrentName(); }
  // Every key on the tray as authored: big key and shadow shown.
  void ExpectAllOnTray() {
    for (int n = 1; n <= MinigameL4_1Keys::kKeyCount; ++n) {
      EXPECT_TRUE(Key(n).key->IsVisible()) << n;
      EXPECT_TRUE(Key(n).shadow->IsVisible()) << n;
      EXPECT_FALSE(Key(n).small->IsVisible()) << n;
      EXPECT_EQ(Position(Key(n).key), Key(n).home) << n;
    }
  }
};

class BrokenKeysTest : public KeysTest {
 protected:
  BrokenKeysTest() : KeysTest("minigames_broken") {}
};

TEST_F(KeysTest, KeysGoIntoAnyHoleSwapOnAFullOneAndTheRightButtonSendsThemHome) {
  ExpectAllOnTray();
  MoveTo(bench.ScreenPointOfWorld(Key(3).key->GetTransform().m_world.GetTranslation()));
  bench.Step();
  EXPECT_EQ(Cursor(), "hand");

  ClickKey(3);
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_FALSE(Key(3).shadow->IsVisible());
  EXPECT_EQ(Position(Key(3).key).z, MinigameL4_1Keys::kCarryDepth);
  bench.Step();
  EXPECT_EQ(Cursor(), "empty");
  EXPECT_EQ(State(), "carried=3 in=- lit=-");

  ClickHole(5);
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_wrong"});
  EXPECT_FALSE(Key(3).key->IsVisible());
  EXPECT_TRUE(Key(3).small->IsVisible());
  bench.Step();
  EXPECT_EQ(Key(3).small->GetTransform().m_world, Object("pos_5")->GetTransform().m_world);
  EXPECT_FALSE(IsAnimationPlaying(Object("pos_5"), "show_light"));
  EXPECT_EQ(State(), "carried=- in=3:5 lit=-");

  // Key 5 onto its own hole lifts key 3 out of it.
  ClickKey(5);
  ClickHole(5);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_put_right", "snd_take"}));
  EXPECT_TRUE(IsAnimationPlaying(Object("pos_5"), "show_light"));
  EXPECT_EQ(State(), "carried=3 in=5:5 lit=5");

  // Key 3 back onto the lit hole: its light goes out as key 5 comes up.
  bench.Run(0.4);
  ClickHole(5);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_put_wrong", "snd_take"}));
  EXPECT_TRUE(IsAnimationPlaying(Object("pos_5"), "hide_light"));
  EXPECT_EQ(State(), "carried=5 in=3:5 lit=-");

  // A key in a hole is taken through its small key; here key 5 is carried,
  // so a right click sends it home, and a second one does nothing.
  RightClickAt({900, 700});
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_wrong"});
  EXPECT_EQ(Position(Key(5).key), Key(5).home);
  EXPECT_TRUE(Key(5).shadow->IsVisible());
  RightClickAt({900, 700});
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(State(), "carried=- in=3:5 lit=-");

  // A primary click outside every hole sends a carried key home too.
  ClickKey(3);
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_EQ(State(), "carried=3 in=- lit=-");
  ClickAt({900, 700});
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_wrong"});
  EXPECT_EQ(State(), "carried=- in=- lit=-");
}

TEST_F(KeysTest, TheSkipPlacesEveryKeyUncountedAndANewShowPutsThemBackOnTheTray) {
  CreatePlayer();
  const int won = WonMinigames();
  ClickKey(3);
  ClickHole(5);
  game->Skip();
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won);
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(State(), "carried=- in=1:1,2:2,3:3,4:4,5:5,6:6,7:7,8:8,9:9,10:10,11:11,12:12 lit=1,2,3,4,5,6,7,8,9,10,11,12");

  game->Show();
  EXPECT_EQ(State(), "carried=- in=- lit=-");
  ExpectAllOnTray();
}

TEST_F(KeysTest, TheTwelfthKeyInItsOwnHoleWinsWithTheFinishAndTheVictorySound) {
  CreatePlayer();
  const int won = WonMinigames();
  for (int n = 1; n <= MinigameL4_1Keys::kKeyCount; ++n) {
    ClickKey(n);
    ClickHole(n);
    EXPECT_EQ(game->GetResult(), n == MinigameL4_1Keys::kKeyCount ? "win" : "") << n;
  }
  EXPECT_EQ(WonMinigames(), won + 1);
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(State(), "carried=- in=1:1,2:2,3:3,4:4,5:5,6:6,7:7,8:8,9:9,10:10,11:11,12:12 lit=1,2,3,4,5,6,7,8,9,10,11,12");
  const Sounds sounds = NewSounds();
  EXPECT_EQ(sounds.back(), "snd_victory");
  // Won: keys no longer react.
  ClickKey(1);
  EXPECT_TRUE(NewSounds().empty());
  bench.Step();
  EXPECT_EQ(Cursor(), "cursor");
}

TEST_F(BrokenKeysTest, AKeyWithoutShadowIsNamedOnceAndStaysOutOfPlayUntilTheSkip) {
  EXPECT_EQ(bench.LogCount("Minigame \"l4_1_minigames_keys\": missing object \"shadow_3\""), 1);
  ClickKey(3);
  EXPECT_EQ(State(), "carried=- in=- lit=-");
  ClickKey(4);
  EXPECT_EQ(State(), "carried=4 in=- lit=-");
  ClickHole(4);
  EXPECT_EQ(State(), "carried=- in=4:4 lit=4");
  game->Skip();
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
