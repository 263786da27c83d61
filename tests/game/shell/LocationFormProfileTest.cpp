// The location record's command log: compaction, applying each command type
// to a scene tree built in code, replay with the scene advanced between the
// commands, emitters and "main" positions captured and restored.

#include "shell/LocationFormProfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigTestSupport.h"
#include "graphics/GSceneTestSupport.h"
#include "scene/AnimationTestSupport.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/SceneTestSupport.h"
#include "scene/cGameObject.h"
#include "support/FakeLocationForm.h"
#include "particles/MagicEmitterResource.h"
#include "particles/MagicTestSupport.h"
#include "particles/cMagicEmitterObject.h"
#include "shell/cStateReader.h"

namespace {

using testsupport::FakeLocationForm;

// Flattens the log so that a list of strings can stand for it in one comparison. Arguments are
// appended with a leading space, so an entry without arguments ends right after its path: a stop
// with no name reads "1 a", with no trailing space.
std::vector<std::string> CommandLines(const LocationFormProfile& record) {
  std::vector<std::string> lines;
  for (const cLocationCommand& command : record.m_commands) {
    std::string line = std::to_string(command.type) + " " + command.path;
    for (const std::string& arg : command.args) line += " " + arg;
    lines.push_back(line);
  }
  return lines;
}

// The count after the eight adds shows the trigger: a compaction runs when the size exceeds twice
// the size left by the last one. From 1 the next comes at 3, since 2 is not more than 2 x 1, and
// from 3 the next comes at 7.
TEST(LocationRecordLog, CompactsWhenTheLogHasDoubled) {
  LocationFormProfile record;
  std::vector<uint32_t> counts;
  for (int i = 0; i < 8; ++i) {
    // Stop commands are not superseded, so the log holds i + 1 entries after this call and the
    // counts depend on the growth rule alone.
    record.AddCommand(rcStopAnimation, "o" + std::to_string(i), "");
    counts.push_back(record.m_compactionCount);
  }
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 1, 3, 3, 3, 3, 7, 7}));
}

TEST(LocationRecordLog, LaterCommandsSupersedeTheirKind) {
  // What replaces an earlier entry for the same path differs by type. Type 4 and type 7 keep the
  // last entry whatever its value, type 0 drops a repeat of the same animation name, and type 6
  // drops a repeat of the same value. So visibility true, false, true loses its first entry and
  // keeps the change from false to true.
  const struct {
    const char* name;
    std::vector<std::vector<std::string>> logged;  // type, path, first argument
    std::vector<std::string> kept;
  } cases[] = {
      {"visibility true, false, true", {{"6", "a", "true"}, {"6", "a", "false"}, {"6", "a", "true"}},
       {"6 a false", "6 a true"}},
      {"alpha twice", {{"4", "a", "0.500000"}, {"4", "a", "1.000000"}}, {"4 a 1.000000"}},
      {"one animation twice", {{"0", "a", "open"}, {"0", "a", "open"}}, {"0 a open"}},
      {"two animations", {{"0", "a", "open"}, {"0", "a", "close"}}, {"0 a open", "0 a close"}},
      {"other objects stay", {{"7", "a", "true"}, {"7", "b", "false"}, {"7", "a", "false"}},
       {"7 b false", "7 a false"}},
      {"stops stay", {{"1", "a", "open"}, {"1", "a", "open"}, {"1", "a", ""}}, {"1 a open", "1 a open", "1 a"}},
      {"unknown types stay", {{"9", "a", "x"}, {"9", "a", "x"}}, {"9 a x", "9 a x"}},
  };
  for (const auto& c : cases) {
    LocationFormProfile record;
    for (const auto& command : c.logged) record.AddCommand(std::stoi(command[0]), command[1], command[2]);
    // Adding compacts too, but a log of two entries has not reached the trigger yet (2 is not more
    // than 2 x 1). The explicit call makes the expected lists independent of the log's length.
    record.Compact();
    EXPECT_EQ(CommandLines(record), c.kept) << c.name;
  }
}

TEST(LocationRecordLog, ReportsUnusualGrowth) {
  cfgtest::LogCapture log;
  LocationFormProfile record;
  // With nothing dropped, the compaction sizes run 1, 3, 7, 15 and so on, 2n + 1 from step to
  // step, and the tenth one falls exactly on 1023. A different number of adds would miss the size
  // that the message below names.
  for (int i = 0; i < 1023; ++i) record.AddCommand(rcStopAnimation, "a", "");
  ASSERT_EQ(record.m_compactionCount, 1023u);
  int reports = 0;
  for (const cfgtest::CapturedLine& line : cfgtest::LogCapture::Lines())
    reports += line.level == llInfo && line.message == "commands count 1023 in location " ? 1 : 0;
  // The level and the full text must match, so other captured lines do not count. The message
  // stops after "location " because this record was never given a form.
  EXPECT_EQ(reports, 1);
}

TEST(LocationRecordLog, LastFlagsAndCountedItems) {
  LocationFormProfile record;
  record.AddCommand(rcVisible, "a", "true");
  record.AddCommand(rcVisible, "a", "false");
  record.AddCommand(rcVisible, "b", "1");
  record.AddCommand(rcClickEnable, "a", "true");
  record.AddCommand(rcClickEnable, "c", "");
  // The last entry logged for the path decides: "a" went from true to false, and "1" counts as
  // true just as "true" does. A path with no entry of its own gives false.
  EXPECT_FALSE(record.GetLastVisibility("a"));
  EXPECT_TRUE(record.GetLastVisibility("b"));
  EXPECT_FALSE(record.GetLastVisibility("a.x")) << "exactly the path";
  EXPECT_TRUE(record.GetLastClickEnable("a"));
  EXPECT_FALSE(record.GetLastClickEnable("c")) << "no argument";

  // Counting is off by default and the call is then ignored without a trace. An item that is not
  // in the list fails even a test for 0, which is how the next check can tell that nothing was
  // stored.
  record.AddItemCount("spirit", 1);
  EXPECT_FALSE(record.HasItemCount("spirit", 0)) << "counting is off";
  EXPECT_TRUE(record.m_countedItems.empty());
  record.m_countingOn = true;
  record.AddItemCount("spirit", 2);
  // A first add of 0 creates an entry that holds 0, so the item passes a test for 0. That differs
  // from a count that falls to 0 later, as with "spirit" below.
  record.AddItemCount("ghost", 0);
  record.AddItemCount("owl", -1);
  EXPECT_TRUE(record.HasItemCount("spirit", 2));
  EXPECT_FALSE(record.HasItemCount("spirit", 3));
  EXPECT_TRUE(record.HasItemCount("ghost", 0)) << "a delta of 0 appends";
  EXPECT_TRUE(record.HasItemCount("owl", 1000000)) << "a negative count passes every test";
  EXPECT_FALSE(record.HasItemCount("bat", 0));
  // The entry held 2, so 2 - 2 = 0 erases it, and the item then fails the test for 0 just like one
  // that was never counted.
  record.AddItemCount("spirit", -2);
  EXPECT_FALSE(record.HasItemCount("spirit", 0)) << "removed at 0";
}

// A component with one motion, logging every step it is given.
class RecordedMotion : public StubComponent {
 public:
  float GetTime() override { return time; }
  // Restarts from 0 even when the same name is already playing, so a position above 0 after a Play
  // must come from a later SetTime or Update.
  void Play(const std::string& name) override {
    current = name;
    playing = true;
    time = 0.0f;
  }
  void SetTime(float seconds) override { time = seconds; }
  // Leaves the name and the time as they are: after a stop IsCurrent still matches while IsPlaying
  // does not.
  void Stop() override { playing = false; }
  bool IsAnyPlaying() override { return playing; }
  bool IsPlaying(const std::string& name) override { return playing && name == current; }
  bool IsCurrent(const std::string& name) override { return name == current; }
  void Update(float dt) override {
    // The step is logged even while stopped, though the time moves only while playing. That lets a
    // test see time passed to the scene before a command has started anything.
    steps.push_back(dt);
    if (playing) time += dt;
  }

  bool playing = false;
  float time = 0.0f;
  std::vector<float> steps;
};

class MotionObject : public cGameObject {
 public:
  MotionObject(const std::string& name, cGameObject* parent, const char* type = "object")
      : cGameObject(name, parent), m_type(type) {
    // The component is a member of the object rather than a separate allocation, so it needs no
    // delete of its own and tests can read its fields directly.
    motion.SetOwner(this);
    SetComponent(&motion);
  }
  const char* GetTypeName() const override { return m_type; }
  RecordedMotion motion;

 private:
  // Holds the caller's pointer without a copy, so the text must outlive the object. The callers
  // here pass string literals.
  const char* m_type;
};

// form "loc" > scene root "scene" > "a" > "b" > "c", each level with a
// keyframe player over "anim.walk" (clips "main" 4 s, "open" 2 s) and a
// recorded motion; "button" (a button type); "h1" > "h2" > "item", all hidden;
// "fx", a "magic_emitter" playing "magic_fx" (the first emitter of the
// written ptc fixture); "plain", no emitter.
class LocationRecordSceneTest : public ::testing::Test {
 protected:
  // The order matters: the "anim" scene has to be there before Level creates players over it, and
  // the emitter resource has to be registered before MakeEmitter names it. The record comes last
  // and gets "scene" as its root, so command paths start at "a" and not at "scene".
  void SetUp() override {
    m_scenes.Add("anim", animtest::MakeAnimScene());
    form = new FakeLocationForm("loc");
    scene = new MotionObject("scene", form);
    form->SetSceneRoot(scene);
    a = Level("a", scene);
    b = Level("b", a);
    c = Level("c", b);
    button = new MotionObject("button", scene, "button");
    h1 = new cGameObject("h1", scene);
    h2 = new cGameObject("h2", h1);
    item = new cGameObject("item", h2);
    // Hiding the three objects one by one, and not just h1, means that a command which shows
    // "item" has to change each ancestor's own flag.
    for (cGameObject* hidden : {h1, h2, item}) hidden->SetVisible(false);
    m_ptc = std::make_unique<MagicEmitterResource>("magic_fx", cResourceSource(WriteMagicFixture(), false));
    m_ptc->Register();
    fx = MakeEmitter();
    plain = new cGameObject("plain", scene);
    record.SetForm(form, scene);
  }
  // The form goes first, while the resource that "fx" plays from is still registered.
  void TearDown() override {
    delete form;
    m_ptc->Unregister();
  }
  static std::string WriteMagicFixture() {
    const std::string path = testfolders::MakeProcessFolder("record-magic") + "/magic_fx.ptc";
    magictest::ew::WritePtcFileTo(magictest::ThreeEmitters(), path);
    return path;
  }
  // Also used in the middle of a test, after fx is deleted, to stand for a scene built anew. The
  // name and the parent stay the same, so the saved path "fx" finds the new object.
  cMagicEmitterObject* MakeEmitter() {
    auto* emitter = new cMagicEmitterObject("fx", scene);
    emitter->SetProperty("emitter", "magic_fx");
    return emitter;
  }
  // Adds up the particle counts of the library's rendered lists until it hands back an empty one.
  // The guard is taken before the handle is read and held to the end, since the walk keeps its
  // place between the first and the next call.
  static size_t LiveParticles(cMagicEmitterObject* emitter) {
    cMagicLockGuard lock;
    size_t n = 0;
    sMagicRenderedList list;
    const uint32_t handle = emitter->GetInstance().GetEmitterHandle();
    for (lock.Library().CreateFirstRenderedParticlesList(handle, &list); list.particleCount;
         lock.Library().CreateNextRenderedParticlesList(&list))
      n += size_t(list.particleCount);
    return n;
  }

  // The two clips differ in length, 4 s and 2 s. The short "open" lets the replay test see a clip
  // halt at its end while the motion beside it, which has no end, runs on.
  MotionObject* Level(const char* name, cGameObject* parent) {
    auto* object = new MotionObject(name, parent);
    object->GetAnimation().CreatePlayer("anim.walk");
    object->GetAnimation().AddClip("main", 0, 4, 4, false);
    object->GetAnimation().AddClip("open", 0, 4, 2, false);
    return object;
  }
  // Builds a command for a direct call to Apply, with an argument list of any length, including
  // none. The AddCommand calls in these tests pass exactly one argument.
  static cLocationCommand Command(int type, const std::string& path, std::vector<std::string> args) {
    cLocationCommand command;
    command.type = type;
    command.path = path;
    command.args = std::move(args);
    return command;
  }

  gscenetest::cScenes m_scenes;
  LocationFormProfile record;
  FakeLocationForm* form = nullptr;
  MotionObject *scene = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *button = nullptr;
  cGameObject *h1 = nullptr, *h2 = nullptr, *item = nullptr, *plain = nullptr;
  std::unique_ptr<MagicEmitterResource> m_ptc;
  cMagicEmitterObject* fx = nullptr;
};

TEST_F(LocationRecordSceneTest, AppliesEachCommandType) {
  record.Apply(Command(rcPlayAnimation, "a.b", {"open"}));
  EXPECT_TRUE(b->GetAnimation().GetPlayer()->IsPlaying() && b->GetAnimation().IsCurrent("open"));
  EXPECT_TRUE(b->motion.IsPlaying("open")) << "the clip and the motion";

  record.Apply(Command(rcStopAnimation, "a.b", {"open"}));
  EXPECT_FALSE(b->GetAnimation().GetPlayer()->IsPlaying());
  // Starts "open" on both the clip player and the motion, so that the stop without a name has two
  // things to stop.
  record.Apply(Command(rcPlayAnimation, "a", {"open"}));
  record.Apply(Command(rcStopAnimation, "a", {}));
  EXPECT_FALSE(a->GetAnimation().GetPlayer()->IsPlaying()) << "no name stops all";
  EXPECT_FALSE(a->motion.playing);

  record.Apply(Command(rcPlayAnimationLoop, "a.b.c", {"open", "true"}));
  EXPECT_TRUE(c->motion.loops == (std::vector<std::pair<std::string, bool>>{{"open", true}}));
  EXPECT_FALSE(c->GetAnimation().GetPlayer()->IsPlaying()) << "the loop flag starts nothing";
  EXPECT_FALSE(c->motion.playing);

  a->GetTransform().SetColor(0.2f, 0.4f, 0.6f, 1.0f);
  // Type 3 changes nothing here: the red, green and blue set just above must still be there in the
  // check after the alpha command.
  record.Apply(Command(3, "a", {}));
  record.Apply(Command(rcAlpha, "a", {"0.500000"}));
  EXPECT_EQ(a->GetTransform().m_color, (cColorRGBA{0.2f, 0.4f, 0.6f, 0.5f}));
  // One colour in two notations, eight hex digits and four numbers, with alpha first in both. The
  // leading ff or 1 is dropped: the object keeps the 0.5 that the alpha command gave it.
  for (const char* colour : {"ff00ff00", "1 0 1 0"}) {
    record.Apply(Command(rcColor, "a", {colour}));
    EXPECT_EQ(a->GetTransform().m_color, (cColorRGBA{0.0f, 1.0f, 0.0f, 0.5f})) << colour;
  }

  record.Apply(Command(rcVisible, "h1.h2.item", {"true"}));
  EXPECT_TRUE(h1->IsVisible() && h2->IsVisible() && item->IsVisible()) << "hidden ancestors shown";
  // Hiding is not the reverse of showing: it touches the target alone and leaves the ancestors
  // visible.
  record.Apply(Command(rcVisible, "h1.h2.item", {"false"}));
  EXPECT_FALSE(item->IsVisible());
  EXPECT_TRUE(h2->IsVisible());

  record.Apply(Command(rcClickEnable, "button", {"false"}));
  // Both objects store the property, but "plain" is not of a button type, so its enabled flag must
  // stay as it was.
  record.Apply(Command(rcClickEnable, "plain", {"false"}));
  EXPECT_EQ(GetStringProperty(button, "click_enable"), "false");
  EXPECT_FALSE(button->IsEnabled()) << "a button's enabled flag follows";
  EXPECT_EQ(GetStringProperty(plain, "click_enable"), "false");
  EXPECT_TRUE(plain->IsEnabled());
}

TEST_F(LocationRecordSceneTest, TargetsAndSkippedCommands) {
  // Set to visible beforehand, otherwise a form that was hidden from the start could not show
  // whether the command was skipped.
  form->SetVisible(true);
  record.AddCommand(rcVisible, "", "false");
  EXPECT_TRUE(form->IsVisible()) << "an empty path does nothing for visibility";
  // The first path has no such child and the next command has an unknown type. Both are logged and
  // neither touches "a". The third add also reaches the compaction size, and the three entries
  // survive it because none repeats another.
  record.AddCommand(rcVisible, "a.nothing", "false");
  record.AddCommand(9, "a", "false");
  EXPECT_TRUE(a->IsVisible());
  EXPECT_EQ(record.m_commands.size(), 3u) << "skipped commands stay in the log";

  // A registered name replaces the first part of a path: "door" leads to a.b, and "door.c" to
  // a.b.c.
  record.m_objectNames["door"] = "a.b";
  record.AddCommand(rcVisible, "door", "false");
  record.AddCommand(rcVisible, "door.c", "false");
  EXPECT_FALSE(b->IsVisible());
  EXPECT_FALSE(c->IsVisible());
  // The search starts among the direct children of the object passed in, so the same object is "a"
  // from the scene and "scene.a" from the form.
  EXPECT_EQ(record.ResolveObject("a", form), nullptr) << "below the form, \"a\" is not a child";
  EXPECT_EQ(record.ResolveObject("scene.a", form), a);
  EXPECT_EQ(record.ResolveObject("", scene), nullptr);
}

TEST_F(LocationRecordSceneTest, EmptyPathPlaysOnTheForm) {
  auto* own = new MotionObject("own", nullptr);
  // A separate record, since the fixture's own already points at the scene. For animations an
  // empty path means the form itself, whereas for visibility it means nothing.
  LocationFormProfile formRecord;
  formRecord.SetForm(own);
  formRecord.AddCommand(rcPlayAnimation, "", "open");
  EXPECT_TRUE(own->motion.IsPlaying("open"));
  delete own;
}

TEST_F(LocationRecordSceneTest, ReplayAdvancesTheSceneBetweenCommands) {
  record.m_runningTime = 2.0f;
  record.AddCommand(rcPlayAnimation, "a.b", "open");
  record.m_runningTime = 10.0f;
  // AddCommand has already carried the command out. Its effects and the logged steps are cleared
  // here so that what follows can come only from the replay.
  b->motion.steps.clear();
  b->motion.Stop();
  b->GetAnimation().StopAll();

  record.Replay();
  // The command was logged at 2 s and the clock stands at 10 s: the scene gets 2 s before the
  // command and 10 - 2 = 8 s after it. Play resets the motion to 0, so it ends at 8, not 10.
  EXPECT_EQ(b->motion.steps, (std::vector<float>{2.0f, 8.0f}));
  EXPECT_FLOAT_EQ(b->motion.time, 8.0f);
  EXPECT_FLOAT_EQ(b->GetAnimation().GetTime("open"), 2.0f) << "the clip ran on to its end";
}

TEST_F(LocationRecordSceneTest, ReplayOfACompactedLogEndsAsLogged) {
  for (const char* flag : {"true", "false", "true"}) record.AddCommand(rcVisible, "h1.h2.item", flag);
  record.Compact();
  EXPECT_EQ(record.m_commands.size(), 2u);
  // Undoes what the commands did when they were added. The kept pair, false then true, must show
  // the item and its ancestors again.
  for (cGameObject* hidden : {h1, h2, item}) hidden->SetVisible(false);
  record.Replay();
  EXPECT_TRUE(h1->IsVisible() && h2->IsVisible() && item->IsVisible());
}

TEST_F(LocationRecordSceneTest, EmittersComeBackMidEffectThroughTheSavedRecord) {
  cMagicEmitterInstance& run = fx->GetInstance();
  run.PlayMode("glow", true);
  run.Play("glow");
  // 41 frames of 1/60 s come to about 0.68 s, far enough into the effect for particles to be
  // alive. The elapsed time and the particle count taken next are what the rebuilt emitter has to
  // match.
  for (int frame = 0; frame < 41; ++frame) run.Update(1.0f / 60.0f);
  const float elapsed = run.GetElapsed();
  const size_t live = LiveParticles(fx);
  ASSERT_GT(live, 0u);
  record.CaptureState();
  ASSERT_EQ(record.m_emitters.size(), 1u);
  const cEmitterRecord& saved = record.m_emitters.front();
  EXPECT_EQ(saved.path, "fx");
  EXPECT_TRUE(saved.active && saved.looping && !saved.interrupted);

  // The profile's bytes of the record read back and written again are the same.
  cMemoryStream bytes;
  record.Write(bytes);
  // Writing leaves the position at the end of the stream, so it must go back to the start before
  // the reader begins.
  bytes.Seek(0, cStream::soBegin);
  LocationFormProfile back;
  cStateReader reader(bytes);
  ASSERT_TRUE(back.Read(reader));
  cMemoryStream again;
  back.Write(again);
  ASSERT_EQ(again.GetSize(), bytes.GetSize());
  EXPECT_EQ(std::memcmp(again.GetData(), bytes.GetData(), bytes.GetSize()), 0);

  // Leaving drops the scene; coming back builds it anew and replays the
  // record: the run goes on where it was, not from its start.
  delete fx;
  fx = MakeEmitter();
  // Two entries that cannot be restored: "plain" exists but is no emitter, and "gone" matches no
  // object. Replay has to pass over both and still restore "fx".
  back.m_emitters.emplace_back().path = "plain";
  back.m_emitters.emplace_back().path = "gone";
  // A record read from bytes knows no scene, so it has to be given one before the replay can find
  // its paths.
  back.SetForm(form, scene);
  back.Replay();
  EXPECT_TRUE(fx->IsActive());
  EXPECT_FLOAT_EQ(fx->GetInstance().GetElapsed(), elapsed);
  EXPECT_TRUE(fx->IsLoopMode());
  EXPECT_FALSE(fx->IsInterrupted());
  EXPECT_EQ(LiveParticles(fx), live);
}

TEST_F(LocationRecordSceneTest, AnInterruptedRunIsCapturedInactiveAndComesBackStopped) {
  fx->GetInstance().Play("glow");
  for (int frame = 0; frame < 31; ++frame) fx->GetInstance().Update(1.0f / 60.0f);
  // Interrupts the run after 31 frames, about 0.52 s. The capture then marks it interrupted and no
  // longer active, and replay leaves the new emitter unstarted and without particles.
  fx->GetInstance().Play("interrupt");
  record.CaptureState();
  const cEmitterRecord& saved = record.m_emitters.front();
  EXPECT_FALSE(saved.active) << "out of its interval";
  EXPECT_TRUE(saved.interrupted);
  EXPECT_EQ(saved.state.GetSize(), 5u);
  delete fx;
  fx = MakeEmitter();
  record.Replay();
  EXPECT_FALSE(fx->IsActive());
  EXPECT_FALSE(fx->GetInstance().IsStarted());
  EXPECT_EQ(LiveParticles(fx), 0u);
}

TEST_F(LocationRecordSceneTest, MainPositionsComeBackWhereMainPlays) {
  for (MotionObject* level : {a, b, c}) PlayAnimation(level, "main");
  a->GetAnimation().UpdatePlayer(1.0f);
  b->GetAnimation().UpdatePlayer(2.0f);
  c->GetAnimation().UpdatePlayer(3.0f);
  // The motions are set apart from the clips, 1.5 against 3.0 on "c", so a mix-up of the two saved
  // maps would show. The motion of "b" stays at 0.
  a->motion.time = 1.0f;
  c->motion.time = 1.5f;
  record.CaptureState();
  // The state tree starts at the form, so its first child is "scene", unlike the command paths. A
  // missing level makes at() throw and fails the test.
  const cObjectStateNode& cNode = record.m_objectStates.children.at("scene").children.at("a").children.at("b").children.at("c");
  EXPECT_FLOAT_EQ(cNode.animations.at("main"), 3.0f);
  EXPECT_FLOAT_EQ(cNode.motions.at("main"), 1.5f);

  // a plays "main" again from 0, b plays another clip, c stopped at 0.
  PlayAnimation(a, "main");
  PlayAnimation(b, "open");
  PlayAnimation(c, "main");
  c->GetAnimation().StopAll();
  c->motion.Stop();
  // Takes the form as its root to match the tree captured above. A position is restored where
  // "main" is playing at that moment: "a" goes back to 1.0, while "b", now on "open", and the
  // stopped "c" keep 0 despite their saved 2.0 and 3.0.
  LocationFormProfile::RestoreObjectStates(form, record.m_objectStates);
  EXPECT_FLOAT_EQ(a->GetAnimation().GetTime("main"), 1.0f);
  EXPECT_FLOAT_EQ(a->motion.time, 1.0f);
  EXPECT_FLOAT_EQ(b->GetAnimation().GetTime("open"), 0.0f);
  EXPECT_FLOAT_EQ(c->GetAnimation().GetTimeNow(), 0.0f) << "not playing: left as it stood";
  EXPECT_FLOAT_EQ(c->motion.time, 0.0f);
}

}  // namespace
