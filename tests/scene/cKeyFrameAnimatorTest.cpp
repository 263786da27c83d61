/*
 * Pins down how a keyframe animator turns a time into a pose and what it does to its target. The
 * tests fill m_keys by hand or through the fade builders, start playback, step Update and then
 * read the animator's matrix and colour or the target's transform. Update samples the current time
 * first and adds its step afterwards, so several tests make a second call with a step of zero to
 * see the pose at the new time.
 */
#include "scene/cKeyFrameAnimator.h"

#include "foundation/MathUtils.h"
#include "scene/cGameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
cMatrix4 Translation(float x, float y = 0.0f, float z = 0.0f)
{
    cMatrix4 m;
    m.SetTranslation(x, y, z);
    return m;
}

// Rotation about z by the angle, rows scaled by `scale`.
cMatrix4 TurnedAndScaled(float angle, float scale)
{
    cMatrix4 m;
    m.SetRotationZ(angle);
    m.ScaleAxes({scale, scale, scale});
    return m;
}

// Starts playback by setting the fields directly. It rewinds to 0, so a test that wants another
// start time must set m_time after this call.
void Start(cKeyFrameAnimator& animator)
{
    animator.m_playing = true;
    animator.m_time = 0.0f;
}

// Counts its own destruction, for the handler sharing of copies.
struct CountedHandler : cKeyFrameHandler
{
    // The counter is held by pointer and written in the destructor, so it has to outlive each
    // animator that shares the handler.
    explicit CountedHandler(int* destroyed) : destroyed(destroyed) {}
    ~CountedHandler() override { ++*destroyed; }
    void Invoke(cKeyFrameAnimator&) override { ++calls; }
    int* destroyed;
    int calls = 0;
};

// A rotation leaves rows at length 1, so the length of a row is the scale along that axis.
float RowLength(const cMatrix4& m, int row)
{
    return cVector3(m(row, 0), m(row, 1), m(row, 2)).Length();
}
} // namespace

TEST(cKeyFrameAnimatorTest, TurningKeepsTheBlendedScaleOfEveryRow)
{
    const struct
    {
        float scale0, scale1, expected;
    } cases[] = {{2, 2, 2}, {2, 4, 3}};
    for (const auto& c : cases)
    {
        cKeyFrameAnimator animator;
        animator.m_keys = {{0, TurnedAndScaled(0, c.scale0)}, {1, TurnedAndScaled(kPi / 2, c.scale1)}};
        Start(animator);
        // This call applies the pose at time 0 and then moves the time to 0.5. The call after it
        // shows the blended pose.
        animator.Update(0.5f);
        animator.Update(0.0f); // at u = 0.5
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(RowLength(animator.m_matrix, row), c.expected, 1e-5f) << row;
        // Halfway round at one scale: the x row points at 45 degrees.
        if (c.scale0 == c.scale1)
            EXPECT_NEAR(animator.m_matrix(0, 0), animator.m_matrix(0, 1), 1e-5f);
        // A plain element-wise blend is shorter.
        cMatrix4 plain;
        // With scale 2 at both keys the x rows are (2, 0) and (0, 2). Their average (1, 1) has
        // length 1.41, below the limit of 1.5, so the check tells a plain blend from one that
        // restores the scale.
        animator.m_keys[0].m_matrix.Add(plain, animator.m_keys[1].m_matrix);
        plain.Scale(0.5f);
        EXPECT_LT(RowLength(plain, 0), c.expected - 0.5f);
    }
}

TEST(cKeyFrameAnimatorTest, ATimeOnAKeyStartsThatKeysSegment)
{
    cKeyFrameAnimator animator;
    // Two keys at time 1: the later one starts the segment that runs from 1.
    animator.m_keys = {{0, Translation(0)}, {1, Translation(10)}, {1, Translation(20)}, {2, Translation(40)}};
    Start(animator);
    animator.m_time = 1.0f;
    // The pose is taken at time 1, where the third key gives 20. The next call samples 1.5,
    // halfway from 20 to 40, which gives 30.
    animator.Update(0.5f);
    EXPECT_FLOAT_EQ(animator.m_matrix(3, 0), 20.0f);
    animator.Update(0.0f);
    EXPECT_FLOAT_EQ(animator.m_matrix(3, 0), 30.0f);
    EXPECT_FLOAT_EQ(animator.m_time, 1.5f);
}

// The finishing update has a fixed order: stop, put the last key into the animator's own matrix
// and colour, call the handler, then write the target. A handler therefore sees the final values
// in the animator but the previous frame's pose on the target.
TEST(cKeyFrameAnimatorTest, TheFinishHandlerRunsBeforeTheLastKeyIsApplied)
{
    cGameObject target("target", nullptr);
    cKeyFrameAnimator animator(&target);
    animator.m_colorMode = cKeyFrameAnimator::kColorSet;
    animator.m_keys = {{0, Translation(0), {1, 1, 1, 0}}, {1, Translation(10), {0, 0.5f, 1, 1}}};
    int calls = 0;
    animator.m_onFinish = MakeKeyFrameHandler([&](cKeyFrameAnimator& finished) {
        ++calls;
        EXPECT_EQ(&finished, &animator);
        EXPECT_FALSE(finished.m_playing);
        EXPECT_FLOAT_EQ(finished.m_matrix(3, 0), 10.0f);
        EXPECT_FLOAT_EQ(finished.m_color.a, 1.0f);
        // The target still holds the pose of the frame before.
        EXPECT_FLOAT_EQ(target.GetTransform().m_local(3, 0), 6.0f);
        EXPECT_FLOAT_EQ(target.GetTransform().m_color.a, 0.6f);
    });
    Start(animator);
    // The two steps sample times 0 and 0.6, so the target is left at x = 6 and alpha 0.6 while the
    // time already stands past the last key. The end is noticed in the next call.
    animator.Update(0.6f);
    animator.Update(0.6f);
    EXPECT_TRUE(animator.m_playing);
    // Cleared by hand so that the later check shows the finishing update itself marking the world
    // matrix as stale.
    target.GetTransform().m_worldDirty = false;
    animator.Update(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(target.GetTransform().m_local(3, 0), 10.0f);
    EXPECT_TRUE(target.GetTransform().m_worldDirty);
    EXPECT_EQ(target.GetTransform().m_color, (cColorRGBA{0, 0.5f, 1, 1}));
    // The time is held at the last key before the step is added: 1 + 0.25, not 1.2 + 0.25.
    EXPECT_FLOAT_EQ(animator.m_time, 1.25f);
    animator.Update(1.0f); // stopped: nothing moves
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(animator.m_time, 1.25f);
}

TEST(cKeyFrameAnimatorTest, WithoutAKeyAtTheStartItStopsWithoutTouchingTheTarget)
{
    // Both sets leave time 0 without a key to start from: one has no keys, the other begins at
    // 0.5. The animator then stops without calling the finish handler, and neither its time nor
    // the target's matrix and colour change.
    const std::vector<std::vector<cKeyFrame>> cases = {{}, {{0.5f, Translation(5)}, {1, Translation(9)}}};
    for (const auto& keys : cases)
    {
        cGameObject target("target", nullptr);
        target.GetTransform().m_local = Translation(-3);
        cKeyFrameAnimator animator(&target);
        animator.m_colorMode = cKeyFrameAnimator::kColorSet;
        animator.m_keys = keys;
        int calls = 0;
        animator.m_onFinish = MakeKeyFrameHandler([&](cKeyFrameAnimator&) { ++calls; });
        Start(animator);
        animator.Update(0.1f);
        EXPECT_FALSE(animator.m_playing) << keys.size();
        EXPECT_EQ(animator.m_time, 0.0f);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(target.GetTransform().m_local, Translation(-3));
        EXPECT_EQ(target.GetTransform().m_color, cColorRGBA());
    }
}

TEST(cKeyFrameAnimatorTest, WorldMatrixModeKeepsThePlaceInTheWorld)
{
    cGameObject parent("parent", nullptr);
    parent.GetTransform().m_local = Translation(100);
    parent.GetTransform().m_world = Translation(100);
    auto* child = new cGameObject("child", &parent);
    child->GetTransform().m_parent = &parent.GetTransform();
    cKeyFrameAnimator animator(child);
    animator.m_keys = {{0, Translation(5)}};
    // In world mode the key is a place in the world, and the local matrix is worked out against
    // the parent: 5 - 100 = -95. Otherwise the key goes into the local matrix as it is.
    for (bool world : {false, true})
    {
        animator.m_useWorldMatrix = world;
        // A lone key at time 0 ends playback in the first update, so the second round has to start
        // the animator again.
        Start(animator);
        animator.Update(0.0f);
        EXPECT_FLOAT_EQ(child->GetTransform().m_local(3, 0), world ? -95.0f : 5.0f);
        if (world)
            EXPECT_EQ(child->GetTransform().m_world, Translation(5));
    }
}

TEST(cKeyFrameAnimatorTest, ColourModesSetOrMultiplyThePackedColours)
{
    // Colour mode 0 leaves the colour alone, 1 stores the key's colour and 2 multiplies. Transform
    // mode 0 leaves the local matrix alone. The product uses the target's effective colour as its
    // other factor and stores the result in the target's own colour, which is why the last case,
    // with an effective colour of zero, gives zero.
    const struct
    {
        int transformMode, colorMode;
        cColorRGBA effective, key, expected;
        bool moved;
    } cases[] = {
        {1, 0, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 0.8f}, {1, 1, 1, 1}, true},
        {0, 1, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}, false},
        // 0xFFFFFFFF x 0xFFFF0000 is 0x00010000 modulo 2^32: one step of red, no alpha.
        {0, 2, {1, 1, 1, 1}, {1, 0, 0, 1}, {1 / 255.0f, 0, 0, 0}, false},
        {1, 2, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, true},
    };
    for (const auto& c : cases)
    {
        cGameObject target("target", nullptr);
        target.GetTransform().m_effectiveColor = c.effective;
        cKeyFrameAnimator animator(&target);
        animator.m_transformMode = c.transformMode;
        animator.m_colorMode = c.colorMode;
        // Both keys hold the same values, so interpolation cannot influence the result.
        animator.m_keys = {{0, Translation(7), c.key}, {1, Translation(7), c.key}};
        Start(animator);
        animator.Update(0.0f);
        const cColorRGBA& own = target.GetTransform().m_color;
        EXPECT_FLOAT_EQ(own.r, c.expected.r) << c.colorMode;
        EXPECT_FLOAT_EQ(own.g, c.expected.g) << c.colorMode;
        EXPECT_FLOAT_EQ(own.b, c.expected.b) << c.colorMode;
        EXPECT_FLOAT_EQ(own.a, c.expected.a) << c.colorMode;
        EXPECT_EQ(target.GetTransform().m_local(3, 0), c.moved ? 7.0f : 0.0f);
    }
}

// Restoring a row's scale means dividing by the length of the blended row, which can be zero. Flat
// keys have such rows from the start. A half turn produces them halfway, where the x rows (1, 0,
// 0) and (-1, 0, 0) cancel. The matrix must hold finite numbers in these cases too.
TEST(cKeyFrameAnimatorTest, RowsWithoutLengthKeepTheBlendAndStayFinite)
{
    cMatrix4 flat = Translation(1);
    flat.ScaleAxes({0, 0, 0});
    const struct
    {
        const char* what;
        cMatrix4 from, to;
        float time;
    } cases[] = {
        {"scale 0 key at its own time", flat, cMatrix4(), 0.0f},
        {"scale 0 key halfway", flat, cMatrix4(), 0.5f},
        {"half of a half turn blends to nothing", cMatrix4(), TurnedAndScaled(kPi, 1), 0.5f},
    };
    for (const auto& c : cases)
    {
        cKeyFrameAnimator animator;
        animator.m_keys = {{0, c.from}, {1, c.to}};
        Start(animator);
        animator.m_time = c.time;
        animator.Update(0.0f);
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(animator.m_matrix.Data()[i])) << c.what << " element " << i;
    }
}

TEST(cKeyFrameAnimatorTest, CopiesShareTheHandlerAndAssignmentReleasesTheHeldOne)
{
    // Declared ahead of the animators so that it is still there when the last of them lets go of
    // the handler.
    int destroyed = 0;
    cKeyFrameAnimator original;
    auto* handler = new CountedHandler(&destroyed);
    original.m_onFinish = SharedPtr<cKeyFrameHandler>(handler);
    original.m_keys = {{0, Translation(3)}};
    {
        cKeyFrameAnimator copy(original);
        EXPECT_EQ(original.m_onFinish.UseCount(), 2);
        EXPECT_EQ(copy.m_keys.size(), 1u);
        // The copy plays on its own, but its single key ends playback at once and the call reaches
        // the shared handler.
        Start(copy);
        copy.Update(0.0f);
        EXPECT_EQ(handler->calls, 1);
    }
    // The end of the copy gives back one reference. The handler lives on because the original
    // still holds it.
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(original.m_onFinish.UseCount(), 1);
    Start(original);
    original.Update(0.0f);
    EXPECT_EQ(handler->calls, 2);

    int otherDestroyed = 0;
    cKeyFrameAnimator other;
    other.m_onFinish = SharedPtr<cKeyFrameHandler>(new CountedHandler(&otherDestroyed));
    // Assignment drops the handler that other held, here its last reference, and then shares the
    // original's, bringing that count to 2.
    other = original;
    EXPECT_EQ(otherDestroyed, 1);
    EXPECT_EQ(other.m_onFinish.Get(), handler);
    EXPECT_EQ(original.m_onFinish.UseCount(), 2);
    EXPECT_EQ(other.m_matrix, original.m_matrix);
}

TEST(cKeyFrameAnimatorTest, FadeInStartsTransparentAndEndsOpaque)
{
    cGameObject object("object", nullptr);
    object.GetTransform().m_local = Translation(4, 5, 6);
    object.GetTransform().SetColor(1, 1, 1, 1);
    cKeyFrameAnimator animator;
    // The builder takes the object's current matrix into the keys, starts playback and makes the
    // object transparent at once, before any update. The first two of the 101 keys share time 0.
    BuildFadeInAnimation(animator, &object, 2.0f);
    ASSERT_EQ(animator.m_keys.size(), 101u);
    EXPECT_EQ(animator.m_keys[0].m_time, 0.0f);
    EXPECT_EQ(animator.m_keys[1].m_time, 0.0f);
    EXPECT_LT(animator.m_keys[99].m_time, 2.0f);
    EXPECT_EQ(animator.m_keys[100].m_time, 2.0f);
    EXPECT_EQ(animator.m_keys[50].m_matrix, Translation(4, 5, 6));
    EXPECT_TRUE(animator.m_playing);
    EXPECT_EQ(object.GetTransform().m_color.a, 0.0f);
    // The limit of 130 frames covers about 2.17 s, enough for a fade of 2 s, and ends the loop
    // even if the animator never stops.
    for (int frame = 0; frame < 130 && animator.m_playing; ++frame)
        animator.Update(1.0f / 60.0f);
    EXPECT_FALSE(animator.m_playing);
    EXPECT_EQ(object.GetTransform().m_color, cColorRGBA());
    EXPECT_EQ(object.GetTransform().m_local, Translation(4, 5, 6));
}

TEST(cKeyFrameAnimatorTest, FadeInHoldStaysOpaqueForTheHold)
{
    cGameObject object("object", nullptr);
    cKeyFrameAnimator animator;
    animator.m_transformMode = cKeyFrameAnimator::kTransformNone;
    // The hold adds one opaque key at 1 + 0.5 s to the 101 fade keys. The builder leaves the
    // transform mode chosen above as it was.
    BuildFadeInHold(animator, &object, 1.0f, 0.5f);
    ASSERT_EQ(animator.m_keys.size(), 102u);
    EXPECT_EQ(animator.m_keys[100].m_time, 1.0f);
    EXPECT_EQ(animator.m_keys.back().m_time, 1.5f);
    EXPECT_EQ(animator.m_keys.back().m_color.a, 1.0f);
    EXPECT_EQ(animator.m_transformMode, cKeyFrameAnimator::kTransformNone);
    // The time moves to 1.25, between the two opaque keys, so the next call shows full alpha with
    // playback still on. The later 0.3 brings it to 1.55, past the last key, and the call after
    // that stops it.
    animator.Update(1.25f);
    animator.Update(0.0f);
    EXPECT_TRUE(animator.m_playing);
    EXPECT_EQ(object.GetTransform().m_color.a, 1.0f);
    animator.Update(0.3f);
    animator.Update(0.0f);
    EXPECT_FALSE(animator.m_playing);
}
