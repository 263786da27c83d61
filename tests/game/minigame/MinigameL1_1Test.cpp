// The box i-spy minigame on tests/fixtures/minigames ("l1_1_minigame": the
// box 400 x 300 at the origin, "ring" under "lid", "coin" with its own
// sound, the wide "cloth" hit through its "click_area", "shapeless",
// "statue"), without a game screen unless said: dragging inside the box,
// finds with their sound, pulse and effect, the win, and the edges.

#include "minigame/MinigameL1_1.h"

#include <cmath>

#include "MinigameTestSupport.h"
#include "minigame/cMinigameFactory.h"
#include "scene/AnimationUtils.h"

namespace {

using minigametest::WonMinigames;

// Where the development start puts a minigame: 500 in front of "camera".
constexpr float kBoxDepth = -500.0f;

// The local translation, relative to the minigame. Its origin is the centre of the box, so x and y
// can be compared directly with the box bounds.
cVector3 BoxTranslation(const cGameObject* object) { return object->GetTransform().m_local.GetTranslation(); }

// StartBox must run before Object or At(name) are used, because both look the object up below
// "box". The input base is constructed before the member "bench", so at that point it may do no
// more than keep the reference.
class BoxIspyTest : public ::testing::Test, protected minigametest::cMinigameInput {
 protected:
  // With the found effect: the shared "ispy_item_found" of the panel fixtures.
  explicit BoxIspyTest(bool effect = true) : cMinigameInput(bench), bench(Options(effect)) {}
  // Static because the constructor calls it while the members are still being initialised.
  static testsupport::sBenchOptions Options(bool effect) {
    testsupport::sBenchOptions options = minigametest::BenchOptions();
    if (effect) options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/panel/shared");
    return options;
  }
  void SetUp() override { ASSERT_TRUE(bench.Start()); }
  // For the tests that read the won counter; the others run without a player.
  void CreatePlayer() {
    ASSERT_NE(bench.StartManager(), nullptr);
    ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  }
  cGameObject* Camera() { return GetSceneManager()->GetDefaultCamera(); }
  // Shown and stepped until it works; "l1_1_minigame" through the bench,
  // other scenes as the same class.
  MinigameL1_1Base* StartBox(const std::string& scene = "l1_1_minigame") {
    // The sounds of the opening are dropped, so the first NewSounds of a test returns what its own
    // input caused.
    box = minigametest::StartWorkingMinigame<MinigameL1_1>(bench, "l1_1_minigame", scene);
    SkipSounds();
    return box;
  }
  cGameObject* Object(const std::string& name) { return box->FindChildRecursive(name); }
  // The screen point of a point of the minigame's plane.
  testsupport::sScreenPoint At(float x, float y) { return bench.ScreenPointOfWorld(cVector3(x, y, kBoxDepth)); }
  testsupport::sScreenPoint At(const std::string& name) {
    // Uses the local x and y as world coordinates, which holds because the minigame stands at x =
    // y = 0 and kBoxDepth in z.
    const cVector3 t = BoxTranslation(Object(name));
    return At(t.x, t.y);
  }
  static float Scale(const cGameObject* object) { return object->GetTransform().m_local.GetScale().x; }
  static float Alpha(const cGameObject* object) { return object->GetTransform().GetAlpha(); }

  testsupport::cGameBench bench;
  MinigameL1_1Base* box = nullptr;
};

// Leaves out the shared panel folder, so the effect scene cannot be found and GetFoundEffect is
// null.
class BoxIspyWithoutEffectTest : public BoxIspyTest {
 protected:
  BoxIspyWithoutEffectTest() : BoxIspyTest(false) {}
};

std::vector<std::string> BoxNames(const std::vector<cGameObject*>& objects) {
  std::vector<std::string> names;
  for (const cGameObject* object : objects) names.push_back(object->GetName());
  return names;
}

TEST_F(BoxIspyTest, ConstructionSortsTheMovablesCollectsTheWantedAndTakesTheBox) {
  cMinigameBase* made = GetMinigameFactory()->Create("l1_1_minigame", Camera());
  auto* minigame = dynamic_cast<MinigameL1_1Base*>(made);
  ASSERT_NE(minigame, nullptr);
  EXPECT_STREQ(minigame->GetTypeName(), "l1_1_minigame");
  // The list runs from back to front, not in scene order: z falls from -10 for "ring" to -40 for
  // "lid", and the last entry is the one DescribeState calls "front". "statue" is absent because
  // it cannot be moved.
  EXPECT_EQ(BoxNames(minigame->GetMovableObjects()),
            (std::vector<std::string>{"ring", "coin", "cloth", "shapeless", "lid"}));
  EXPECT_EQ(BoxNames(minigame->GetWantedItems()), (std::vector<std::string>{"ring", "coin"}));
  ASSERT_NE(minigame->GetFoundEffect(), nullptr);
  EXPECT_EQ(minigame->GetFoundEffect()->GetParent(), minigame);
  EXPECT_FALSE(minigame->GetFoundEffect()->IsVisible());
  const cBox3& bounds = minigame->GetBoxBounds();
  // The box is centred on the origin, so 400 x 300 gives -200 to 200 in x and -150 to 150 in y.
  EXPECT_NEAR(bounds.min.x, -200.0f, 1e-3f);
  EXPECT_NEAR(bounds.max.x, 200.0f, 1e-3f);
  EXPECT_NEAR(bounds.min.y, -150.0f, 1e-3f);
  EXPECT_NEAR(bounds.max.y, 150.0f, 1e-3f);
  EXPECT_EQ(minigame->DescribeState(), "result= wanted=ring,coin drag=- front=lid");
  EXPECT_EQ(bench.LogCount("has no \"mg_game_box\""), 0);
  // It was not shown or handed to the bench, so the test deletes it itself.
  delete minigame;
}

TEST_F(BoxIspyTest, DraggingUncoversFindsCollectAndTheLastFindWinsWithoutTheCounter) {
  CreatePlayer();
  const int won = WonMinigames();
  ASSERT_NE(StartBox(), nullptr);
  cGameObject* ring = Object("ring");
  cGameObject* coin = Object("coin");
  cGameObject* lid = Object("lid");
  cGameObject* effect = box->GetFoundEffect();
  // Taken once at the start and reused for later presses, as the ring keeps its x and y throughout
  // this test.
  const testsupport::sScreenPoint ringPoint = At("ring");

  // The lid lies over the ring: the press takes the lid.
  PressAt(ringPoint);
  EXPECT_EQ(box->DescribeState(), "result= wanted=ring,coin drag=lid front=lid");
  // The press alone is silent; "snd_take" comes with the release.
  EXPECT_TRUE(NewSounds().empty());
  MoveTo({ringPoint.x + 150, ringPoint.y});
  ReleaseAt({ringPoint.x + 150, ringPoint.y});
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"snd_take"});
  EXPECT_EQ(box->DescribeState(), "result= wanted=ring,coin drag=- front=lid");
  EXPECT_NEAR(BoxTranslation(lid).x, 50.0f, 1e-3f);
  EXPECT_NEAR(BoxTranslation(lid).y, 0.0f, 1e-3f);

  // Uncovered, the ring is collected at once: front, sound, pulse, effect.
  ClickAt(ringPoint);
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"snd_victory"});
  EXPECT_EQ(box->DescribeState(), "result= wanted=coin drag=- front=ring");
  EXPECT_TRUE(effect->IsVisible());
  EXPECT_TRUE(IsAnimationPlaying(effect, "ispy"));
  EXPECT_EQ(BoxTranslation(effect), BoxTranslation(ring));
  EXPECT_EQ(BoxTranslation(ring).z, -40.0f) << "the front z";

  // 1.1 s after the ring's press (the click's release frames included).
  bench.Run(1.1 - 2 * testsupport::cGameBench::kFrame);
  EXPECT_FALSE(effect->IsVisible()) << "hidden once its clip ended";
  ClickAt(At("coin"));
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"bell"});
  EXPECT_EQ(box->DescribeState(), "result= wanted= drag=- front=coin");
  // The second find took the animator: the ring keeps where it was.
  EXPECT_NEAR(Alpha(ring), 0.6f, 0.08f);
  // At 1.1 s the ring is 0.1 s into the last leg, which runs from 1.0 s to 1.25 s, so 0.4 of the
  // way. Scale is 1 + 0.4 * 0.5 = 1.2 and alpha is 1 - 0.4 = 0.6.
  EXPECT_NEAR(Scale(ring), 1.2f, 0.04f);
  const float ringAlpha = Alpha(ring);

  // A found item stays movable; it waits while the coin animates.
  const cVector3 ringBefore = BoxTranslation(ring);
  PressAt(ringPoint);
  EXPECT_EQ(box->DescribeState(), "result= wanted= drag=ring front=ring");
  MoveTo({ringPoint.x + 40, ringPoint.y + 40});
  // Compares x and y but not z, because the press brings the ring to the front and so changes its
  // depth from -30 to -40.
  EXPECT_EQ(BoxTranslation(ring).x, ringBefore.x);
  EXPECT_EQ(BoxTranslation(ring).y, ringBefore.y);
  EXPECT_EQ(box->DescribeState(), "result= wanted= drag=ring front=ring");
  ReleaseAt({ringPoint.x + 40, ringPoint.y + 40});
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"snd_take"});
  // The drag did not restart or finish the ring's fade.
  EXPECT_EQ(Alpha(ring), ringAlpha);

  const cGameObjectHandle handle = box->GetHandle();
  // Longer than the 1.25 s of the coin's animation, so the win has been given, but short enough
  // that the minigame is still closing.
  bench.Run(1.3);
  ASSERT_NE(handle.Get(), nullptr);
  EXPECT_EQ(box->GetResult(), "win");
  EXPECT_EQ(box->GetState(), gfsDisappear);
  EXPECT_NEAR(Alpha(coin), 0.0f, 1e-4f);
  EXPECT_NEAR(Scale(coin), 1.5f, 1e-4f);
  int state = box->GetState();
  // Keeps the last state read while the minigame exists, since it cannot be asked after its
  // deletion. The last one seen must be gfsFinished.
  for (int i = 0; i < 30 && handle.Get(); ++i) {
    bench.Step();
    if (handle.Get()) state = box->GetState();
  }
  EXPECT_EQ(handle.Get(), nullptr) << "deleted by its parent";
  EXPECT_EQ(state, gfsFinished);
  EXPECT_EQ(WonMinigames(), won);
}

TEST_F(BoxIspyTest, TheDraggedObjectStaysInsideTheBox) {
  ASSERT_NE(StartBox(), nullptr);
  cGameObject* cloth = Object("cloth");
  // Wider than the box: both corrections apply where it sticks out on both sides.
  PressAt(At(0, -100));
  ASSERT_EQ(box->GetDraggedObject(), cloth) << "through its click area";
  // The rows fit a cloth reaching 250 to each side, in a box reaching 200. With the cursor at 20
  // it spans -230 to 270: 30 too far left and 70 too far right, so it moves by +30 - 70 to -20.
  // With the cursor at 100 it spans -150 to 350, and the right side alone corrects it by -150 to
  // -50.
  const struct {
    float cursorX, clothX;
  } rows[] = {{0, 0}, {100, -50}, {20, -20}, {-100, 50}};
  for (const auto& row : rows) {
    MoveTo(At(row.cursorX, -100));
    EXPECT_NEAR(BoxTranslation(cloth).x, row.clothX, 1e-3f) << row.cursorX;
    EXPECT_NEAR(BoxTranslation(cloth).y, -100.0f, 1e-3f) << row.cursorX;
  }
  // The cloth already touches the bottom edge at y = -100, so pulling it further down leaves it
  // there.
  MoveTo(At(0, -300));
  EXPECT_NEAR(BoxTranslation(cloth).y, -100.0f, 1e-3f) << "the bottom edge";
  ReleaseAt(At(0, -300));
  NewSounds();

  // Dragged past the right edge and let go outside: it stays where clamped.
  cGameObject* lid = Object("lid");
  PressAt(At("lid"));
  ASSERT_EQ(box->GetDraggedObject(), lid);
  MoveTo(At(488, 0));
  // The lid reaches 40 to each side of its centre, so its right side meets the box edge at 200
  // when the centre is at 160.
  EXPECT_NEAR(BoxTranslation(lid).x, 160.0f, 1e-3f);
  ReleaseAt(At(488, 0));
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"snd_take"});
  EXPECT_NEAR(BoxTranslation(lid).x, 160.0f, 1e-3f);
  EXPECT_NEAR(BoxTranslation(lid).y, 0.0f, 1e-3f);
  EXPECT_EQ(BoxTranslation(lid).z, -40.0f);
}

TEST_F(BoxIspyTest, PressesOnNoShapeOrOnAnItemThatCannotMoveDoNothing) {
  ASSERT_NE(StartBox(), nullptr);
  // "shapeless" is in the movable list but offers nothing to hit; "statue" is not in the list. The
  // unchanged "front=lid" shows that neither press reordered the depths.
  for (const char* name : {"shapeless", "statue"}) {
    ClickAt(At(name));
    EXPECT_EQ(box->DescribeState(), "result= wanted=ring,coin drag=- front=lid") << name;
    EXPECT_TRUE(NewSounds().empty()) << name;
  }
  EXPECT_FALSE(box->GetFoundEffect()->IsVisible());
}

TEST_F(BoxIspyTest, BringToFrontRotatesTheDepthsOfThoseInFront) {
  ASSERT_NE(StartBox(), nullptr);
  // ring -10, coin -15, cloth -20, shapeless -30, lid -40: "coin" (second).
  box->BringToFront(Object("coin"));
  // The coin moves to the end of the list and takes the front depth. Those that were in front of
  // it each step back to the depth of their neighbour behind: cloth -20 to -15, shapeless -30 to
  // -20, lid -40 to -30. The ring was behind the coin and keeps -10, so the same five depths stay
  // in use.
  EXPECT_EQ(BoxNames(box->GetMovableObjects()), (std::vector<std::string>{"ring", "cloth", "shapeless", "lid", "coin"}));
  const struct {
    const char* name;
    float z;
  } rows[] = {{"ring", -10}, {"cloth", -15}, {"shapeless", -20}, {"lid", -30}, {"coin", -40}};
  for (const auto& row : rows) EXPECT_EQ(BoxTranslation(Object(row.name)).z, row.z) << row.name;
  // The front one stays where it is.
  box->BringToFront(Object("coin"));
  EXPECT_EQ(BoxTranslation(Object("coin")).z, -40.0f);
  EXPECT_EQ(BoxTranslation(Object("lid")).z, -30.0f);
}

TEST_F(BoxIspyTest, TheFoundAnimationPulsesTwiceThenFadesAtTheLargerSize) {
  ASSERT_NE(StartBox(), nullptr);
  cGameObject* coin = Object("coin");
  const cMatrix4 rest = coin->GetTransform().m_local;
  // Called directly instead of through a click, so no input frames shift the times checked below.
  box->OnItemFound(coin);
  EXPECT_EQ(coin->GetTransform().m_local, rest) << "the first update runs at once with dt 0";
  EXPECT_EQ(Alpha(coin), 1.0f);
  EXPECT_TRUE(box->GetFoundEffect()->IsVisible());
  // Each frame shows its time, then advances: this one shows 0 again.
  bench.Step(0.05);
  // Each leg takes 0.25 s: up to 1.5, back to 1, up and back again, then a last rise to 1.5 during
  // which alpha falls from 1 to 0.
  const struct {
    float time, scale, alpha;
  } rows[] = {{0.25f, 1.5f, 1}, {0.5f, 1.0f, 1}, {0.75f, 1.5f, 1}, {1.0f, 1.0f, 1}, {1.25f, 1.5f, 0}};
  float elapsed = 0.0f;
  for (const auto& row : rows) {
    // Runs just the time since the previous row. In steps of 0.05, five frames make one leg, so
    // each check falls on a turning point.
    bench.Run(row.time - elapsed, 0.05);
    elapsed = row.time;
    const cMatrix4& m = coin->GetTransform().m_local;
    EXPECT_NEAR(m.m[0][0], row.scale, 1e-3f) << row.time;
    EXPECT_NEAR(m.m[1][1], row.scale, 1e-3f) << row.time;
    // The pulse scales x and y alone; depth keeps its scale of 1, and the translation below stays
    // at rest, so the item grows in place.
    EXPECT_NEAR(m.m[2][2], 1.0f, 1e-5f) << row.time;
    EXPECT_NEAR(Alpha(coin), row.alpha, 1e-3f) << row.time;
    EXPECT_EQ(m.GetTranslation(), rest.GetTranslation()) << row.time;
  }
  EXPECT_FALSE(box->GetFoundEffect()->IsVisible()) << "hidden once its clip and motion stopped";
}

TEST_F(BoxIspyTest, ASceneWithNothingWantedIsWonOnItsFirstFrame) {
  // Built directly from another scene name, past the factory and StartBox, because the result has
  // to be seen on the very first frame.
  auto* minigame = new MinigameL1_1("l1_1_empty", Camera());
  const cGameObjectHandle handle = minigame->GetHandle();
  minigame->Show();
  bench.Step();
  // With no wanted items there is no find to wait for, so the result is set while the minigame is
  // still appearing.
  EXPECT_EQ(minigame->GetResult(), "win");
  EXPECT_EQ(minigame->GetState(), gfsAppear) << "closes once it works";
  bench.Run(1.0);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(BoxIspyTest, WithoutTheBoxDraggingIsNotClampedAndOneWarningSaysSo) {
  ASSERT_NE(StartBox("l1_1_nobox"), nullptr);
  EXPECT_EQ(bench.LogCount("Minigame \"l1_1_nobox\" has no \"mg_game_box\": dragging is not clamped"), 1);
  // Empty bounds are how the minigame knows there is nothing to clamp to.
  EXPECT_TRUE(box->GetBoxBounds().IsEmpty());
  cGameObject* lid = Object("lid");
  PressAt(At(0, 0));
  MoveTo(At(450, 0));
  // Well beyond the 160 at which the box stops the lid in the clamping test.
  EXPECT_NEAR(BoxTranslation(lid).x, 450.0f, 1e-3f);
  // Limits taken from an empty box could turn the position into infinity or NaN.
  EXPECT_TRUE(std::isfinite(BoxTranslation(lid).y));
  ReleaseAt(At(450, 0));
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"snd_take"});
}

TEST_F(BoxIspyTest, SkipWinsAndClosesWithoutTheCounter) {
  CreatePlayer();
  const int won = WonMinigames();
  ASSERT_NE(StartBox(), nullptr);
  const cGameObjectHandle handle = box->GetHandle();
  box->Skip();
  // Set within the call, with both items still uncollected; closing then takes further frames.
  EXPECT_EQ(box->GetResult(), "win");
  bench.Run(1.0);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(WonMinigames(), won);
}

// The base class reads the settings section "object", which has no sounds.
TEST_F(BoxIspyWithoutEffectTest, FindsGoWithoutEffectAndMissingSettingsGiveNoSoundAndNoLine) {
  auto* minigame = new MinigameL1_1Base("l1_1_minigame", Camera());
  EXPECT_EQ(minigame->GetFoundEffect(), nullptr);
  cMatrix4 world;
  world.SetTranslation(0.0f, 0.0f, kBoxDepth);
  // StartBox is bypassed here, so the test places the minigame itself, in the plane that At
  // assumes.
  minigame->GetTransform().SetWorldMatrix(world);
  minigame->Show();
  // Object and At look objects up through this member.
  box = minigame;
  const cGameObjectHandle handle = minigame->GetHandle();
  bench.Run(0.5);
  SkipSounds();
  // Counted once the minigame works, so lines logged during its start do not matter to the check
  // at the end.
  const size_t lines = bench.LogLines().size();
  ClickAt(At("coin"));
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"bell"}) << "the coin's own";
  bench.Run(1.3);  // nothing moves while a find animates
  // Looked up after the wait, when the coin's animation is over and the lid can be dragged off the
  // ring.
  const testsupport::sScreenPoint lid = At("lid");
  PressAt(lid);
  MoveTo({lid.x + 150, lid.y});
  ReleaseAt({lid.x + 150, lid.y});
  ClickAt(At("ring"));
  EXPECT_TRUE(NewSounds().empty()) << "no take or victory sound";
  EXPECT_EQ(box->DescribeState(), "result= wanted= drag=- front=ring");
  bench.Run(1.3);
  ASSERT_NE(handle.Get(), nullptr);
  EXPECT_EQ(box->GetResult(), "win");
  EXPECT_EQ(bench.LogLines().size(), lines);
}

}  // namespace
