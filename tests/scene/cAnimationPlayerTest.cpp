/*
 * Checks key-frame playback on a transform, and the calls that spread over an object tree. A
 * cAnimationPlayer gets a target transform and a motion name or raw key tracks; clips must be
 * added before Play can find them, then Update advances the time, SetTime jumps, and each writes
 * the pose into the target. The facade tests put such players on a parent and two children, one of
 * them hidden, to show which queries and commands count hidden objects. The last test asks the
 * same of motions that live in components.
 */
#include "scene/cAnimationPlayer.h"

#include "AnimationTestSupport.h"
#include "foundation/MathUtils.h"
#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"
#include "scene/cTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class AnimationPlayerTest : public ::testing::Test
{
protected:
    // Registered under the name that stands before the dot in "anim.walk" and "anim.spin".
    void SetUp() override { m_scenes.Add("anim", animtest::MakeAnimScene()); }

    std::unique_ptr<cAnimationPlayer> MakePlayer(const std::string& motion, cTransform& target)
    {
        // The player writes through this pointer, so the target has to outlive it.
        auto player = std::make_unique<cAnimationPlayer>(&target, motion);
        animtest::AddClips(*player);
        return player;
    }
    // Matrices keep the translation in row 3.
    static float X(const cTransform& t) { return t.m_local(3, 0); }

    gscenetest::cScenes m_scenes;
};

TEST_F(AnimationPlayerTest, PlayingALoopingClipKeepsItsTimeANonLoopingOneRestarts)
{
    cTransform t;
    auto player = MakePlayer("anim.walk", t);
    for (const char* clip : {"cycle", "once"})
    {
        player->Play(clip);
        player->Update(0.5f);
        // The second Play of the same clip is the case under test: the looping clip stays at 0.5 s
        // and x 10, the other goes back to 0.
        player->Play(clip);
        const bool loops = std::string(clip) == "cycle";
        EXPECT_FLOAT_EQ(player->GetTime(clip), loops ? 0.5f : 0.0f) << clip;
        EXPECT_FLOAT_EQ(X(t), loops ? 10.0f : 0.0f) << clip;
        EXPECT_TRUE(player->IsPlaying());
    }
}

TEST_F(AnimationPlayerTest, PosesAlongTheClips)
{
    struct Case
    {
        const char* clip;
        std::vector<float> steps;
        float x;         // translation after the steps
        float elapsed;   // GetTime of the clip
        bool playing;
    };
    // The "once" clip moves x by 20 a second, so 0.5 s gives 10. Steps of 1.5 and 1.0 pass its end
    // at 2 s, where time and pose are held at 2 and 40. The "back" clip falls from 40 at the same
    // rate while its elapsed time still counts up.
    const Case cases[] = {
        {"once", {0.5f}, 10.0f, 0.5f, true},
        // Keys from first down: 4 at the start, 3 after a quarter.
        {"back", {}, 40.0f, 0.0f, true},
        {"back", {0.5f}, 30.0f, 0.5f, true},
        // Stops exactly at the end with the last pose kept.
        {"once", {1.5f, 1.0f}, 40.0f, 2.0f, false},
        {"back", {1.5f, 1.0f}, 0.0f, 2.0f, false},
        // Several periods at once wrap with fmod: 5.5 -> 1.5 of 2 s.
        {"cycle", {5.5f}, 30.0f, 1.5f, true},
        {"cycle", {2.0f}, 0.0f, 0.0f, true},
        // Length 0 is taken as the whole clip and stops at once.
        {"zero", {0.1f}, 10.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        cTransform t;
        auto player = MakePlayer("anim.walk", t);
        player->Play(c.clip);
        for (float dt : c.steps)
            player->Update(dt);
        EXPECT_NEAR(X(t), c.x, 1e-4f) << c.clip << " after " << c.steps.size();
        EXPECT_FLOAT_EQ(player->GetTime(c.clip), c.elapsed) << c.clip;
        EXPECT_EQ(player->IsPlaying(), c.playing) << c.clip;
        // A clip stays current after it has run out, so only IsPlaying tells whether it has ended.
        EXPECT_TRUE(player->IsCurrent(c.clip));
    }
}

TEST_F(AnimationPlayerTest, RotationColourAndScaleFollowTheKeys)
{
    cTransform t;
    // The scale is set before the player is made, so it belongs to the base pose under the keys
    // and must survive the rotation.
    t.m_local.SetScaleTranslation({0, 0, 0}, {2, 2, 2});
    auto player = MakePlayer("anim.walk", t);
    player->Play("once");
    player->Update(0.75f);  // key time 1.5: 33.75 degrees, alpha 0.375
    const float angle = 33.75f * 3.14159265f / 180.0f;
    // The base scale of 2 multiplies the rotated axes, so row 0 holds twice the cosine and sine.
    EXPECT_NEAR(t.m_local(0, 0), 2 * std::cos(angle), 1e-4f);
    EXPECT_NEAR(t.m_local(0, 1), 2 * std::sin(angle), 1e-4f);
    EXPECT_NEAR(t.m_local(2, 2), 2.0f, 1e-5f);
    EXPECT_NEAR(t.m_local(3, 0), 15.0f, 1e-4f);
    EXPECT_NEAR(t.m_color.a, 0.375f, 1e-5f);
    // Both flags must be set, since the pose changed the colour as well as the matrix.
    EXPECT_TRUE(t.m_colorDirty);
    EXPECT_TRUE(t.m_worldDirty);
}

TEST_F(AnimationPlayerTest, RotationOnlyKeysWriteAZeroTranslation)
{
    cTransform t;
    // Without position keys the pose does not keep the earlier translation but overwrites it with
    // zero.
    t.m_local.SetTranslation(5, 6, 7);
    auto player = MakePlayer("anim.spin", t);
    player->Play("once");
    player->Update(1.0f);  // 45 degrees
    EXPECT_EQ(t.m_local.GetTranslation().x, 0.0f);
    EXPECT_EQ(t.m_local.GetTranslation().y, 0.0f);
    EXPECT_EQ(t.m_local.GetTranslation().z, 0.0f);
    EXPECT_NEAR(t.m_local(0, 0), std::sqrt(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(t.m_color.a, 1.0f);  // no colour keys
}

TEST_F(AnimationPlayerTest, SetForwardFalsePlaysANormalClipBackToItsStart)
{
    cTransform t;
    auto player = MakePlayer("anim.walk", t);
    player->Play("once");
    player->Update(1.0f);
    EXPECT_NEAR(X(t), 20.0f, 1e-4f);
    // From x 20 half a second backwards gives 10. The next full second would pass the start, so
    // the clip is held at 0 and stops.
    player->SetForward(false);
    player->Update(0.5f);
    EXPECT_NEAR(X(t), 10.0f, 1e-4f);
    player->Update(1.0f);
    EXPECT_NEAR(X(t), 0.0f, 1e-4f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->GetTime("once"), 0.0f);
}

TEST_F(AnimationPlayerTest, SetTimeAppliesThePoseAndKeepsThePlayingState)
{
    cTransform t;
    auto player = MakePlayer("anim.walk", t);
    player->Play("once");
    player->Stop();
    // The pose is written at once although the player is stopped, and the jump does not start it
    // again.
    player->SetTime(1.5f);
    EXPECT_NEAR(X(t), 30.0f, 1e-4f);
    EXPECT_FALSE(player->IsPlaying());
    player->Resume();
    // Playback was resumed just before, so it is this jump past the end that stops it.
    player->SetTime(9.0f);  // past the end of a non-looping clip: its end
    EXPECT_NEAR(X(t), 40.0f, 1e-4f);
    EXPECT_FALSE(player->IsPlaying());
    // The reversed clip counts its time from the first key.
    player->Play("back");
    player->SetTime(0.5f);
    EXPECT_NEAR(X(t), 30.0f, 1e-4f);
    EXPECT_FLOAT_EQ(player->GetTime("back"), 0.5f);
}

TEST_F(AnimationPlayerTest, ApplyPoseRewritesWithoutAdvancing)
{
    cTransform t;
    auto player = MakePlayer("anim.walk", t);
    player->Play("cycle");
    player->Update(0.5f);
    // The pose is wiped so that only ApplyPose can bring x back to 10.
    t.m_local.SetIdentity();
    player->ApplyPose();
    EXPECT_NEAR(X(t), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(player->GetTime("cycle"), 0.5f);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(AnimationPlayerTest, MissingAnimationsNeverPlay)
{
    // These include a name without a dot, an unknown scene and an unknown motion of a known scene.
    for (const char* motion : {"walk", "missing.walk", "anim.missing", "anim.", ""})
    {
        cTransform t;
        // This translation serves as a marker: x is still 1 at the end if none of the calls wrote
        // a pose.
        t.m_local.SetTranslation(1, 2, 3);
        auto player = MakePlayer(motion, t);
        player->Play("once");
        player->Update(0.5f);
        player->SetTime(1.0f);
        EXPECT_FALSE(player->HasAnimation()) << motion;
        EXPECT_FALSE(player->IsPlaying()) << motion;
        EXPECT_FALSE(player->IsCurrent("once")) << motion;
        EXPECT_EQ(player->GetTime("once"), 0.0f) << motion;
        EXPECT_EQ(player->GetTimeNow(), 0.0f) << motion;
        EXPECT_EQ(X(t), 1.0f) << motion;
    }
}

TEST_F(AnimationPlayerTest, UnknownClipsChangeNothing)
{
    cTransform t;
    auto player = MakePlayer("anim.walk", t);
    player->Play("nope");
    player->SetClipLoop("nope", true);
    // Setting a length or loop flag must not create the clip, so its length still reads 0 below.
    player->SetClipLength("nope", 3.0f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetClipLength("nope"), 0.0f);
    EXPECT_EQ(player->GetCurrentName(), "");
    player->SetClipLength("once", 4.0f);
    EXPECT_EQ(player->GetClipLength("once"), 4.0f);
}

TEST_F(AnimationPlayerTest, CaptureBasePoseKeepsScaleAndRotationUnderTheKeys)
{
    cTransform t;  // 90 degrees about z, scale 3
    // Row 0 is the x axis turned to y with length 3. Key 0 adds no rotation, so playing it must
    // reproduce these values.
    t.m_local(0, 0) = 0.0f;
    t.m_local(0, 1) = 3.0f;
    t.m_local(1, 0) = -3.0f;
    t.m_local(1, 1) = 0.0f;
    t.m_local(2, 2) = 3.0f;
    auto player = MakePlayer("anim.spin", t);
    player->Play("once");  // key 0: no rotation of its own
    EXPECT_NEAR(t.m_local(0, 1), 3.0f, 1e-4f);
    EXPECT_NEAR(t.m_local(1, 0), -3.0f, 1e-4f);
    // A degenerate base has no rotation.
    cMatrix4 flat;
    // The y axis gets length zero and cannot be normalised. The rotation then counts as none,
    // while the scale of 1 in x and 0 in y is kept.
    flat(1, 1) = 0.0f;
    player->CaptureBasePose(flat);
    player->SetTime(0.0f);
    EXPECT_NEAR(t.m_local(0, 0), 1.0f, 1e-5f);
    EXPECT_NEAR(t.m_local(1, 1), 0.0f, 1e-5f);
}

// The incremental search gives the poses of a full search of the key array at
// every step, forwards, backwards and across wraps.
TEST(AnimationPlayerSearch, IncrementalMatchesFullSearch)
{
    // A fixed seed repeats the same keys and steps on each run.
    SeedRandom(12345);
    std::vector<float> times;
    std::vector<cVector3> positions;
    float time = 0.0f;
    for (int i = 0; i < 240; ++i)
    {
        // The added 0.01 keeps the key times strictly rising, so no two keys share a time.
        time += 0.01f + RandomUnit();
        times.push_back(time);
        positions.push_back({RandomUnit() * 100, RandomUnit() * 100, RandomUnit() * 100});
    }
    sKeyTracks tracks;
    // The tracks point into the vectors, so they are filled in only after the last push_back and
    // the vectors must stay alive and unchanged while the players run.
    tracks.times = times.data();
    tracks.timeCount = int(times.size());
    tracks.positions = positions.data();
    tracks.positionCount = int(positions.size());

    // The clips are a forward range, a reversed one and one that starts before the first key and
    // runs far past the last.
    for (const sAnimationClip& clip : {sAnimationClip{times[3], times[200], 7.3f, true},
                                       sAnimationClip{times[230], times[10], 5.1f, true},
                                       sAnimationClip{0.0f, 1e9f, 9.0f, true}})
    {
        cTransform a, b;
        cAnimationPlayer incremental(&a, tracks), full(&b, tracks);
        full.SetFullSearch(true);
        for (cAnimationPlayer* p : {&incremental, &full})
        {
            p->AddClip("c", clip);
            p->Play("c");
        }
        for (int step = 0; step < 1000; ++step)
        {
            // The direction flips at steps 125, 375, 625 and 875, beginning with backwards.
            if (step % 250 == 125)
            {
                const bool forward = (step / 250) % 2 == 1;
                incremental.SetForward(forward);
                full.SetForward(forward);
            }
            // Every 97th step adds 8 s, longer than the first two clips, to force wraps and large
            // jumps in the key array. The value is drawn once so that both players get the same
            // time.
            const float dt = RandomUnit() * 0.3f + (step % 97 == 0 ? 8.0f : 0.0f);
            incremental.Update(dt);
            full.Update(dt);
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(a.m_local(3, k), b.m_local(3, k), 1e-3f) << "step " << step;
        }
    }
}

// The facade over a parent with a visible and an invisible child, each with a
// player; only the invisible child plays.
class AnimationFacadeTest : public AnimationPlayerTest
{
protected:
    // The base registers the scene first; SetAnimation then supplies the player that the clips are
    // added to.
    void SetUp() override
    {
        AnimationPlayerTest::SetUp();
        for (cGameObject* o : {&m_parent, m_shown, m_hidden})
        {
            o->GetAnimation().SetAnimation("anim.walk");
            animtest::AddClips(*o->GetAnimation().GetPlayer());
        }
        m_hidden->SetVisible(false);
    }
    // Must stay declared before the children, whose initialisers attach them to it.
    cGameObject m_parent{"parent", nullptr};
    cGameObject* m_shown = new cGameObject("shown", &m_parent);
    cGameObject* m_hidden = new cGameObject("hidden", &m_parent);
};

TEST_F(AnimationFacadeTest, InvisibleChildCountsForAllButNotForVisibleScope)
{
    m_hidden->GetAnimation().Play("cycle");
    m_hidden->GetAnimation().GetPlayer()->Update(0.5f);
    cGameObjectAnimation& facade = m_parent.GetAnimation();
    // Current state, length, time and progress include the hidden child: 0.5 s of 2 s is a
    // progress of 0.25. Playing and looping look at visible objects only.
    EXPECT_TRUE(facade.IsCurrent("cycle"));
    EXPECT_FLOAT_EQ(facade.GetLength("cycle"), 2.0f);
    EXPECT_FLOAT_EQ(facade.GetTime("cycle"), 0.5f);
    EXPECT_FLOAT_EQ(facade.GetProgress("cycle"), 0.25f);
    EXPECT_FLOAT_EQ(facade.GetMaxLength(), 2.0f);
    EXPECT_FALSE(facade.IsPlaying("cycle"));
    EXPECT_FALSE(facade.IsAnyPlaying());
    EXPECT_FALSE(facade.IsLooping("cycle"));
    // Nothing but the visibility changes here, so it alone turns the three answers to true.
    m_hidden->SetVisible(true);
    EXPECT_TRUE(facade.IsPlaying("cycle"));
    EXPECT_TRUE(facade.IsLooping("cycle"));
    EXPECT_TRUE(facade.IsAnyPlaying());
}

TEST_F(AnimationFacadeTest, NamedOperationsReachOnlyWhereCurrent)
{
    cGameObjectAnimation& facade = m_parent.GetAnimation();
    EXPECT_EQ(facade.GetProgress("cycle"), 0.0f);  // current nowhere
    EXPECT_EQ(facade.GetProgress("nope"), 0.0f);   // no such clip: length 0
    m_shown->GetAnimation().Play("once");
    m_hidden->GetAnimation().Play("cycle");
    // The clip is current only on the hidden child, so the shown one keeps playing.
    facade.Stop("cycle");
    EXPECT_TRUE(m_shown->GetAnimation().IsPlayerPlaying());
    EXPECT_FALSE(m_hidden->GetAnimation().IsPlayerPlaying());
    facade.ResumeIfCurrent("cycle");
    EXPECT_TRUE(m_hidden->GetAnimation().IsPlayerPlaying());
    facade.SetProgress("once", 0.5f);  // 1 s of 2
    EXPECT_NEAR(m_shown->GetTransform().m_local(3, 0), 20.0f, 1e-4f);
    // The hidden child has another clip current, so the progress set for "once" must not have
    // moved it.
    EXPECT_FLOAT_EQ(facade.GetTime("cycle"), 0.0f);
    facade.SetForwardIfCurrent("once", false);
    EXPECT_FALSE(m_shown->GetAnimation().GetPlayer()->IsForward());
    EXPECT_TRUE(m_hidden->GetAnimation().GetPlayer()->IsForward());
    facade.SetLength("once", 4.0f);
    EXPECT_FLOAT_EQ(facade.GetLength("once"), 4.0f);
    // Stopping reaches hidden objects too.
    facade.StopAll();
    EXPECT_FALSE(m_hidden->GetAnimation().IsPlayerPlaying());
    EXPECT_TRUE(facade.IsCurrent("once"));  // a stopped clip stays current
}

TEST_F(AnimationFacadeTest, ApplyToTransformWritesThePoseWithDescendants)
{
    // Play on the parent also starts the children: shown can be advanced below without a Play of
    // its own.
    m_parent.GetAnimation().Play("cycle");
    m_parent.GetAnimation().UpdatePlayer(0.5f);
    m_shown->GetAnimation().UpdatePlayer(1.0f);
    // Wiping the matrices shows which objects the next call writes. Without descendants only the
    // parent returns to 10; with them shown returns to 20, its pose at 1 s.
    for (cGameObject* o : {&m_parent, m_shown, m_hidden})
        o->GetTransform().m_local.SetIdentity();
    m_parent.GetAnimation().ApplyToTransform(false);
    EXPECT_NEAR(m_parent.GetTransform().m_local(3, 0), 10.0f, 1e-4f);
    EXPECT_NEAR(m_shown->GetTransform().m_local(3, 0), 0.0f, 1e-4f);
    m_parent.GetTransform().m_local.SetIdentity();
    m_parent.GetAnimation().ApplyToTransform(true);
    EXPECT_NEAR(m_parent.GetTransform().m_local(3, 0), 10.0f, 1e-4f);
    EXPECT_NEAR(m_shown->GetTransform().m_local(3, 0), 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_parent.GetAnimation().GetTimeNow(), 0.5f);
    EXPECT_TRUE(m_parent.GetAnimation().IsPlayerPlaying());
}

// A component with one motion whose state the test sets.
class MotionComponent : public cGameComponent
{
public:
    float GetLength() override { return length; }
    float GetTime() override { return time; }
    void Play(const std::string& name) override
    {
        current = name;
        playing = true;
    }
    void SetLoop(const std::string&, bool loop) override { looping = loop; }
    void SetTime(float seconds) override { time = seconds; }
    // Only stored and not turned into a time, so a test can see the exact fraction that arrived.
    void SetProgress(float fraction) override { progress = fraction; }
    void Stop() override { playing = false; }
    bool IsAnyPlaying() override { return playing; }
    bool IsPlaying(const std::string& name) override { return playing && current == name; }
    bool IsCurrent(const std::string& name) override { return current == name; }
    const std::string& GetCurrentName() override { return current; }
    bool IsLooping() override { return looping; }
    void Draw() override {}
    void Update(float) override {}
    void UpdateOwnerBounds() override {}
    void SetModel(const std::string&) override {}
    void SetSpeed(const std::string&, float) override {}
    void SetTextureOffset(float, float) override {}

    std::string current;
    bool playing = false, looping = false;
    // The negative progress marks that SetProgress was not called.
    float length = 2.0f, time = 0.0f, progress = -1.0f;
};

class MotionObject : public cGameObject
{
public:
    MotionObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
    {
        component.SetOwner(this);
        SetComponent(&component);
    }
    // The component member dies before the base destructor runs, so it has to be detached here.
    ~MotionObject() override { SetComponent(nullptr); }
    MotionComponent component;
};

TEST(GameObjectMotion, ScopesOverComponents)
{
    cGameObject root("root", nullptr);  // no component: contributes nothing
    auto* shown = new MotionObject("shown", &root);
    auto* hidden = new MotionObject("hidden", &root);
    hidden->SetVisible(false);
    cGameObjectMotion& motion = root.GetMotion();
    EXPECT_EQ(motion.GetCurrentName(), "");
    EXPECT_EQ(motion.GetProgress("appear"), 0.0f);

    // Started on the component itself, so the state exists only on the hidden child.
    hidden->component.Play("appear");
    hidden->component.looping = true;
    hidden->component.time = 0.5f;
    EXPECT_FALSE(motion.IsPlaying("appear"));
    EXPECT_FALSE(motion.IsLooping("appear"));
    EXPECT_FALSE(motion.IsAnyPlaying());
    EXPECT_FLOAT_EQ(motion.GetLength("appear"), 2.0f);
    EXPECT_FLOAT_EQ(motion.GetTime("appear"), 0.5f);
    EXPECT_FLOAT_EQ(motion.GetProgress("appear"), 0.25f);
    EXPECT_FLOAT_EQ(motion.GetMaxTime(), 0.5f);

    motion.Play("working");
    EXPECT_TRUE(motion.IsPlaying("working"));
    EXPECT_EQ(shown->GetMotion().GetCurrentName(), "working");
    EXPECT_TRUE(shown->GetMotion().IsPlayingOwn("working"));

    // SetTime goes through the progress; a motion of length 0 is left alone.
    motion.SetTime("working", 1.0f);
    // 1 s of a length of 2 s arrives as the fraction 0.5.
    EXPECT_FLOAT_EQ(shown->component.progress, 0.5f);
    // Both lengths are cleared because the length query counts the hidden child as well.
    shown->component.length = hidden->component.length = 0.0f;
    // Back to the marker value, so that an unwanted SetProgress call would show.
    shown->component.progress = -1.0f;
    motion.SetTime("working", 1.0f);
    EXPECT_EQ(shown->component.progress, -1.0f);

    // The shown component is playing "working", so stopping another name must leave it running.
    motion.StopIfCurrent("appear");
    EXPECT_TRUE(shown->component.playing);
    motion.StopAll();
    EXPECT_FALSE(shown->component.playing);
}

}  // namespace
