// The clown story on tests/fixtures/minigames ("l4_2_minigame": five scenes
// of areas and characters, the girls and doors in the third; sounds
// "l4_2_<id>") and its broken twins "l4_2_four", "l4_2_empty5" and
// "l4_2_nodoor" (same settings section): the clip queue with its sounds and
// loops, blockers and optional clips, the cover between scenes, the stage's
// walks, pictures, key and door, the win and the skip.

#include "minigame/MinigameL4_2.h"

#include <algorithm>
#include <cmath>

#include "MinigameArrangeTestSupport.h"
#include "minigame/MinigameL4_2DoorStage.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cGameObject.h"

namespace {

using Events = std::vector<std::string>;

class ClownStoryTest : public minigametest::cArrangeMinigameTest<MinigameL4_2> {
 protected:
  void SetUp() override {
    cArrangeMinigameTest::SetUp();
    m_events = bench.Sounds().size();
  }
  // The sounds since the last look: "name" started, "name~" started
  // looping, "-name" stopped; the fixture's "l4_2_" left out.
  Events SoundEvents() {
    Events events;
    const auto& all = bench.Sounds();
    for (size_t i = m_events; i < all.size(); ++i) {
      std::string name = all[i].name;
      if (name.rfind("l4_2_", 0) == 0) name = name.substr(5);
      events.push_back(all[i].start ? name + (all[i].loop ? "~" : "") : "-" + name);
    }
    m_events = all.size();
    SkipSounds();
    return events;
  }
  cGameObject* SceneObject(int n) const { return game->GetScenes()[size_t(n - 1)].m_object; }
  cGameObject* InScene(int n, const std::string& name) const { return SceneObject(n)->FindChildRecursive(name); }
  testsupport::sScreenPoint At(float x, float y) const { return bench.ScreenPointOfWorld(cVector3(x, y, -500.0f)); }
  void Click(int scene, const std::string& name) { ClickObject(InScene(scene, name)); }
  std::string Cursor() { return GetCursorSystem()->GetRequestedCursor(); }
  std::string Story() const { return State(); }
  std::string Stage() const { return game->GetDoorStage()->DescribeState(); }
  bool QueueEmpty() const { return Story().find("queue=-") != std::string::npos; }
  // Frames until the queue is empty (clips, loops and fades played).
  void RunQueue() {
    for (int i = 0; i < 600 && !QueueEmpty(); ++i) bench.Step();
    ASSERT_TRUE(QueueEmpty()) << Story();
  }
  // Frames until the scene of that number has entered and its start clips ended.
  void RunToScene(int n) {
    const std::string want = "scene=" + std::to_string(n) + " ";
    for (int i = 0; i < 600 && (Story().find(want) == std::string::npos || !QueueEmpty()); ++i) bench.Step();
    ASSERT_NE(Story().find(want), std::string::npos) << Story();
    RunQueue();
  }
  float Alpha(cGameObject* object) const { return object->GetTransform().GetEffectiveAlpha(); }
  float X(const std::string& name) const { return InScene(3, name)->GetTransform().m_local.GetTranslation().x; }
  void RunStage() {
    for (int i = 0; i < 600 && !game->GetDoorStage()->GetSteps().empty(); ++i) bench.Step();
  }
  // Each scene's areas clicked in an order they take, through the stage.
  void PlayScenes(int to) {
    const std::vector<std::vector<const char*>> areas = {
        {"active_1", "active_2"}, {"active_1", "active_3", "active_2"}, {"active_1"}, {"active_1"}};
    for (int n = 1; n < to; ++n) {
      RunToScene(n);
      for (const char* area : areas[size_t(n - 1)]) {
        Click(n, area);
        RunQueue();
      }
      if (n == 3) {
        for (const char* name : {"picture_1", "picture_2", "key_2"}) {
          Click(3, name);
          RunStage();
        }
      }
    }
    RunToScene(to);
  }

  size_t m_events = 0;
};

TEST_F(ClownStoryTest, ShowStartsTheFirstSceneAndItsLoopsWhilePressesWaitForTheQueue) {
  // From the start: "1_start" with its sound and "steps" looping.
  m_events = 0;
  Events start = SoundEvents();
  ASSERT_GE(start.size(), 2u);
  EXPECT_EQ((Events{start[0], start[1]}), (Events{"s1_1_start", "steps~"}));
  EXPECT_TRUE(SceneObject(1)->IsVisible());
  for (int n = 2; n <= 5; ++n) EXPECT_FALSE(SceneObject(n)->IsVisible()) << n;
  EXPECT_EQ(Alpha(game->FindChildRecursive("back")), 0.0f);
  ASSERT_EQ(Story(), "scene=1 queue=1_start,idle_clown actions=2");

  // A press while "1_start" plays: nothing, and the plain cursor over an area.
  ClickObject(InScene(1, "clown"));
  EXPECT_EQ(Story(), "scene=1 queue=1_start,idle_clown actions=2");
  EXPECT_EQ(Cursor(), "cursor");

  RunQueue();
  const Events idle = SoundEvents();
  EXPECT_EQ(idle, (Events{"-steps", "clown_idle~"}));
  EXPECT_EQ(Story(), "scene=1 queue=- actions=2");
  EXPECT_TRUE(IsAnimationPlaying(SceneObject(1), "idle_clown"));
}

TEST_F(ClownStoryTest, CharactersOnlySoundAndSceneOneFadesIntoSceneTwo) {
  RunQueue();
  SoundEvents();
  // The clown lies over the first area: its sound alone.
  ClickObject(InScene(1, "clown"));
  EXPECT_EQ(SoundEvents(), Events{"click_clown"});
  EXPECT_EQ(Cursor(), "finger");
  ClickAt(At(300.0f, 250.0f));
  EXPECT_EQ(SoundEvents(), Events{"click_back"});
  EXPECT_EQ(Cursor(), "cursor");
  EXPECT_EQ(Story(), "scene=1 queue=- actions=2");

  Click(1, "active_1");
  EXPECT_EQ(SoundEvents(), Events{"s1_open_box"});
  EXPECT_EQ(Story(), "scene=1 queue=open_box actions=1");
  RunQueue();
  Click(1, "active_2");
  EXPECT_EQ(SoundEvents(), Events{"s1_clown_wave"});
  // The last area ends the clown's idle loop.
  EXPECT_FALSE(SceneObject(1)->GetMotion().IsLooping("idle_clown"));
  for (int i = 0; i < 60 && Story().find("__fade_out") == std::string::npos; ++i) bench.Step();
  // The next scene is current from here; the cover hides the change.
  EXPECT_EQ(Story(), "scene=2 queue=__fade_out,__fade_in actions=3");

  // The cover comes in over 0.3 s, then scene 2 shows under it and it goes.
  cGameObject* back = game->FindChildRecursive("back");
  bench.Run(0.15);
  EXPECT_GT(Alpha(back), 0.3f);
  EXPECT_LT(Alpha(back), 0.7f);
  EXPECT_TRUE(SceneObject(1)->IsVisible());
  bench.Run(0.25);
  EXPECT_FALSE(SceneObject(1)->IsVisible());
  EXPECT_TRUE(SceneObject(2)->IsVisible());
  EXPECT_GT(Alpha(back), 0.0f);
  RunToScene(2);
  EXPECT_LE(Alpha(back), 0.0001f);
  EXPECT_EQ(Story(), "scene=2 queue=- actions=3");
}

TEST_F(ClownStoryTest, BlockersHideLaterAreasAndASharedOptionalClipPlaysOnce) {
  PlayScenes(2);
  SoundEvents();
  // Behind the first area, a blocker.
  Click(2, "active_2");
  EXPECT_EQ(SoundEvents(), Events{"click_back"});
  EXPECT_EQ(Story(), "scene=2 queue=- actions=3");

  Click(2, "active_1");
  RunQueue();
  Click(2, "active_3");
  EXPECT_EQ(Story(), "scene=2 queue=wave,x actions=1");
  RunQueue();
  EXPECT_EQ(SoundEvents(), (Events{"s2_push", "s2_wave", "s2_x"}));
  // "active_3" blocks, so "active_2" before it became a blocker; its "x" went.
  EXPECT_TRUE(game->GetScenes()[1].m_actions[0].m_blocker);
  EXPECT_TRUE(game->GetScenes()[1].m_actions[0].m_optionalClips.empty());

  // Its clip's key has no sound: the alias's.
  Click(2, "active_2");
  EXPECT_EQ(SoundEvents(), Events{"pull_alias"});
  EXPECT_EQ(Story(), "scene=2 queue=pull actions=0");
  RunToScene(3);
}

TEST_F(ClownStoryTest, TheGirlWalksToPicturesFetchesTheKeyAndOpensTheDoor) {
  PlayScenes(3);
  Click(3, "active_1");
  RunQueue();
  MinigameL4_2DoorStage* stage = game->GetDoorStage();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(Stage(), "steps=0 pictures=1,2 key=- door=0");
  EXPECT_EQ(Alpha(InScene(3, "girl02")), 1.0f);
  for (const char* name : {"girl_3", "girl_door_parent", "girl_door_move", "girl_picture_1"})
    EXPECT_EQ(Alpha(InScene(3, name)), 0.0f) << name;
  // Picture 3 has no girl: it is no picture of the stage, and its key stays.
  for (const char* name : {"key_1", "key_2"}) EXPECT_FALSE(InScene(3, name)->IsVisible()) << name;
  EXPECT_TRUE(InScene(3, "key_3")->IsVisible());
  SoundEvents();

  // Picture 1 lies left: "girl_3" before a 0.5 s walk with the steps. The
  // switch to her is done within the frame of the click (input comes first).
  Click(3, "picture_1");
  EXPECT_EQ(Stage(), "steps=4 pictures=2 key=- door=0");
  EXPECT_EQ(stage->GetCurrentGirl(), InScene(3, "girl_3"));
  EXPECT_EQ(InScene(3, "girl02")->GetTransform().GetAlpha(), 0.0f);
  EXPECT_EQ(SoundEvents(), Events{"steps~"});
  // Presses while steps run are ignored; a picture still shows the finger.
  Click(3, "picture_2");
  EXPECT_TRUE(SoundEvents().empty());
  EXPECT_EQ(Cursor(), "finger");
  bench.Run(0.2);
  EXPECT_GT(X("girl02"), -100.0f);
  EXPECT_LT(X("girl02"), 100.0f);
  bench.Run(0.4);
  EXPECT_FLOAT_EQ(X("girl02"), -100.0f);
  // The other figures follow a frame behind.
  for (const char* name : {"girl_3", "girl_door_parent", "girl_door_move"}) EXPECT_FLOAT_EQ(X(name), -100.0f) << name;
  EXPECT_EQ(stage->GetCurrentGirl(), InScene(3, "girl_picture_1"));
  EXPECT_EQ(SoundEvents(), (Events{"-steps", "throw_13"}));
  RunStage();
  EXPECT_EQ(stage->GetCurrentGirl(), InScene(3, "girl02"));
  EXPECT_EQ(Stage(), "steps=0 pictures=2 key=- door=0");

  // Picture 3 has no girl: a miss.
  Click(3, "picture_3");
  EXPECT_EQ(SoundEvents(), Events{"click_back"});
  Click(3, "picture_2");
  RunStage();
  EXPECT_EQ(Stage(), "steps=0 pictures=- key=2 door=0");
  EXPECT_TRUE(InScene(3, "key_2")->IsVisible());
  EXPECT_FLOAT_EQ(X("girl02"), 100.0f);
  SoundEvents();

  // The key: taken, a walk of no length to the door, the door opens.
  Click(3, "key_2");
  EXPECT_EQ(Stage(), "steps=4 pictures=- key=- door=1");
  RunStage();
  // Finished: scene 3 ends, and its clown's idle hum with it.
  EXPECT_EQ(SoundEvents(), (Events{"key_take", "steps~", "-steps", "open_door", "-clown_idle"}));
  const cMatrix4& girl = InScene(3, "girl02")->GetTransform().m_local;
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(girl.Data()[i])) << i;
  EXPECT_EQ(girl.GetTranslation(), cVector3(100.0f, -100.0f, -20.0f));
  EXPECT_EQ(stage->GetCurrentGirl(), InScene(3, "girl_door_parent"));
  EXPECT_TRUE(stage->IsFinished());
  RunToScene(4);
}

TEST_F(ClownStoryTest, AStagePressOnNothingSoundsOnce) {
  PlayScenes(3);
  Click(3, "active_1");
  RunQueue();
  SoundEvents();
  ClickAt(At(-300.0f, -250.0f));
  EXPECT_EQ(SoundEvents(), Events{"click_back"});
}

TEST_F(ClownStoryTest, TheDoorBreaksUntilSceneFiveWhoseFirstAreaTakesTwoMoreClicksAndWins) {
  ASSERT_NO_FATAL_FAILURE(CreatePlayer());
  const int won = minigametest::WonMinigames();
  PlayScenes(4);
  EXPECT_TRUE(IsAnimationPlaying(SceneObject(4), "idle_door"));
  Events events = SoundEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "door_breaking~"), events.end());
  Click(4, "active_1");
  RunToScene(5);
  events = SoundEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "-door_breaking"), events.end());
  EXPECT_EQ(Story(), "scene=5 queue=- actions=4");

  Click(5, "active_1");
  RunQueue();
  Click(5, "active_1");  // behind the second area now
  RunQueue();
  Click(5, "active_2");
  RunQueue();
  Click(5, "active_1");
  RunQueue();
  EXPECT_EQ(SoundEvents(), (Events{"s5_girl_try_escape", "click_back", "s5_man_come", "s5_girl_try_escape2"}));
  Click(5, "active_1");
  EXPECT_EQ(SoundEvents(), Events{"s5_finish"});
  EXPECT_EQ(Story(), "scene=5 queue=finish actions=0");
  bench.Run(0.3);
  EXPECT_EQ(game->GetResult(), "");
  bench.Run(0.3);
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(minigametest::WonMinigames(), won + 1);
}

TEST_F(ClownStoryTest, ASkipStopsTheLoopsAtOnceAndWins) {
  game->Skip();
  const Events events = SoundEvents();
  for (const char* loop : {"-steps", "-clown_idle", "-clown_jump", "-door_breaking"})
    EXPECT_NE(std::find(events.begin(), events.end(), loop), events.end()) << loop;
  EXPECT_EQ(game->GetResult(), "win");
}

TEST_F(ClownStoryTest, ASecondShowStartsTheStoryOver) {
  PlayScenes(2);
  game->Show();
  EXPECT_EQ(Story(), "scene=1 queue=1_start,idle_clown actions=2");
  EXPECT_EQ(game->GetScenes()[4].m_actions.size(), 4u);
  EXPECT_EQ(Stage(), "steps=0 pictures=1,2 key=- door=0");
}

// The broken twins: scene 3 ends like the others without its stage, and a
// fifth scene without areas wins after its start clips.
class ClownStoryBrokenTest : public ClownStoryTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    game = minigametest::StartWorkingMinigame<MinigameL4_2>(bench, MinigameL4_2::kId, GetParam());
    ASSERT_NE(game, nullptr);
  }
};

TEST_P(ClownStoryBrokenTest, EveryAreaClickedWins) {
  const std::string scene = GetParam();
  if (scene == "l4_2_four") EXPECT_EQ(game->GetDoorStage(), nullptr);
  if (scene == "l4_2_nodoor") EXPECT_TRUE(game->GetDoorStage()->IsFinished());
  for (int i = 0; i < 3000 && game->GetResult().empty(); ++i) {
    const std::string story = Story();
    if (story.find("queue=-") != std::string::npos && story.find("actions=0") == std::string::npos)
      Click(story[6] - '0', "active_1");
    else
      bench.Step();
  }
  EXPECT_EQ(game->GetResult(), "win");
}

INSTANTIATE_TEST_SUITE_P(Scenes, ClownStoryBrokenTest, ::testing::Values("l4_2_four", "l4_2_empty5", "l4_2_nodoor"));

}  // namespace
