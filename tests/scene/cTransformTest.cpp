#include "scene/cTransform.h"

#include <gtest/gtest.h>

TEST(TransformTest, WorldBoundsInverseAndDirtyFlags)
{
    cTransform parent, child;
    child.m_parent = &parent;
    parent.m_local.SetTranslation(10, 0, 0);
    child.m_local.SetScaleTranslation({0, 1, 0}, {2, 2, 2});
    child.m_localBounds = cBox3({-1, -1, -1}, {1, 1, 1});

    // The inverse of a world still dirty is computed without clearing the flag.
    bool force = false;
    parent.UpdateWorld(force);
    EXPECT_TRUE(force);
    EXPECT_EQ(child.GetInverseWorld().TransformPoint(cVector3(10, 1, 0)), cVector3(0, 0, 0));
    EXPECT_TRUE(child.m_worldDirty);

    child.UpdateWorld(force);
    EXPECT_FALSE(child.m_worldDirty);
    EXPECT_FALSE(child.m_inverseValid);
    EXPECT_TRUE(child.m_boundsDirty);
    child.UpdateWorldBounds();
    EXPECT_EQ(child.m_worldBounds, cBox3({8, -1, -2}, {12, 3, 2}));
    EXPECT_FALSE(child.m_boundsDirty);

    // Nothing dirty and nothing forced: no work, force stays low.
    bool first = false;
    child.UpdateEffectiveColor(first); // colour starts dirty
    EXPECT_TRUE(first);
    bool idle = false;
    child.UpdateWorld(idle);
    child.UpdateEffectiveColor(idle);
    EXPECT_FALSE(idle);

    // SetWorldMatrix keeps the place in the world under the current parent.
    cMatrix4 world;
    world.SetTranslation(3, 4, 5);
    child.SetWorldMatrix(world);
    EXPECT_EQ(child.m_local.GetTranslation(), cVector3(-7, 4, 5));
    EXPECT_TRUE(child.m_worldDirty);

    child.SetColor(0.5f, 0.6f, 0.7f, 0.8f);
    EXPECT_TRUE(child.m_colorDirty);
    EXPECT_FLOAT_EQ(child.GetAlpha(), 0.8f);
}
