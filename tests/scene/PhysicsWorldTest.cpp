/*
 * Checks how the physics world advances in fixed steps and how its Box2D bodies are tied to their
 * cPhysicsBody owners. Update collects time in an accumulator, runs steps of 1/60 s, reports each
 * to the listener and calls Sync on the owners of enabled bodies, which carries the body pose to
 * the driven object. Scene lengths are 30 times the physics lengths. The other tests cover the
 * winding and refusal of chains, and what happens when an owner or the world is destroyed first.
 */
#include "scene/cPhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "foundation/Log.h"
#include "scene/cPhysicsBody.h"

namespace {

class CountingListener : public cPhysicsStepListener {
 public:
  void OnStep(float step) override {
    ++steps;
    lastStep = step;
  }
  int steps = 0;
  float lastStep = 0.0f;
};

// Counts the calls and still forwards to the base, so the real synchronisation runs too.
class CountingBody : public cPhysicsBody {
 public:
  using cPhysicsBody::cPhysicsBody;
  void Sync() override {
    ++syncs;
    cPhysicsBody::Sync();
  }
  int syncs = 0;
};

// The corners run counter-clockwise with y up; reversing them gives the clockwise loop. The first
// corner is not repeated at the end.
std::vector<cVector3> Square(float half, bool clockwise) {
  std::vector<cVector3> points = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
  if (clockwise) std::reverse(points.begin(), points.end());
  return points;
}

// The log sink is a plain function pointer without state, so the messages have to go to a global.
std::vector<std::string> g_errors;
void CaptureErrors(int level, const char*, int, const char* message) {
  if (level == llError) g_errors.push_back(message);
}

}  // namespace

TEST(PhysicsWorld, FixedStepsInFloatArithmetic) {
  struct Case {
    float dt;
    int firstSteps, secondSteps;
  };
  // 0.05 s is nominally three steps, but float subtraction leaves 0.016666664 after two, just
  // short of 1/60, so the third waits. That rest carries over and the second call runs three. With
  // 0.01 s the first call only collects time and the second reaches 0.02, enough for one step. A
  // time equal to one step runs at once.
  const Case cases[] = {{0.05f, 2, 3}, {0.01f, 0, 1}, {1.0f / 60.0f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    cPhysicsWorld world;
    CountingListener listener;
    world.SetListener(&listener);
    world.Update(c.dt);
    EXPECT_EQ(listener.steps, c.firstSteps);
    world.Update(c.dt);
    EXPECT_EQ(listener.steps, c.firstSteps + c.secondSteps);
    if (listener.steps) {
      EXPECT_FLOAT_EQ(listener.lastStep, 1.0f / 60.0f);
    }
  }
  // Without a listener the world still steps.
  cPhysicsWorld world;
  world.Update(0.05f);
  EXPECT_NEAR(world.GetAccumulator(), 0.016666664f, 1e-7f);
}

TEST(PhysicsWorld, SyncRunsForEnabledBodiesOnEveryUpdate) {
  cPhysicsWorld world;
  CountingBody enabled, disabled, orphan;
  world.CreateCircleBody(enabled, 10.0f);
  world.CreateCircleBody(disabled, 10.0f);
  disabled.SetEnabled(false);
  EXPECT_FALSE(disabled.GetBody()->IsEnabled());
  EXPECT_FALSE(disabled.GetBody()->IsAwake());
  // Sync is counted per Update and not per step: this call runs no step and the next runs two, yet
  // each adds one sync.
  world.Update(0.001f);  // no step
  world.Update(0.05f);
  EXPECT_EQ(enabled.syncs, 2);
  EXPECT_EQ(disabled.syncs, 0);
  disabled.SetEnabled(true);
  EXPECT_TRUE(disabled.GetBody()->IsAwake());
  // Even an update of zero time syncs the body that was enabled again.
  world.Update(0.0f);
  EXPECT_EQ(disabled.syncs, 1);
  EXPECT_EQ(orphan.syncs, 0);
}

TEST(PhysicsWorld, CircleBodyTakesScaleMassAndOwner) {
  cPhysicsWorld world;
  cPhysicsBody owner;
  b2Body* body = world.CreateCircleBody(owner, 30.0f);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(owner.GetBody(), body);
  // The user data holds the owner's address, which is the way back from a Box2D body to its
  // cPhysicsBody.
  EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(&owner));
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  const b2Fixture* fixture = body->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  // A radius of 30 scene units becomes 1 physics unit.
  EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 1.0f);
  EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.8f);
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.4f);
  // Mass 1 and inertia 1 override what density 1 would give (pi, pi / 2).
  EXPECT_FLOAT_EQ(body->GetMass(), 1.0f);
  EXPECT_FLOAT_EQ(body->GetInertia(), 1.0f);
  EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.5f);
}

TEST(PhysicsWorld, SyncMovesTheDrivenObject) {
  // Declared before the object, so the hooks are still installed when the object is destroyed.
  RecordingHooks hooks;
  cGameObject object("ball", nullptr);
  object.GetTransform().m_local.SetTranslation(0.0f, 0.0f, 7.0f);
  cPhysicsWorld world;
  cPhysicsBody owner(&object);
  world.CreateCircleBody(owner, 15.0f)->SetTransform(b2Vec2(1.0f, -2.0f), 1.5707964f);
  // Cleared here so that the last check proves Sync sets it.
  object.GetTransform().m_worldDirty = false;
  // Zero time runs no step, so the pose that arrives is exactly the one set above.
  world.Update(0.0f);
  const cMatrix4& local = object.GetTransform().m_local;
  // Position (1, -2) times 30 gives (30, -60), and z keeps its 7. The quarter turn puts the x
  // axis, row 0, at (0, 1) and the y axis, row 1, at (-1, 0).
  EXPECT_FLOAT_EQ(local(3, 0), 30.0f);
  EXPECT_FLOAT_EQ(local(3, 1), -60.0f);
  EXPECT_FLOAT_EQ(local(3, 2), 7.0f);
  EXPECT_NEAR(local(0, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(local(0, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(local(1, 0), -1.0f, 1e-6f);
  EXPECT_TRUE(object.GetTransform().m_worldDirty);
}

// With gravity, a ball inside a clockwise loop lands on its floor; inside a
// counter-clockwise one the edges face away and it falls through.
TEST(PhysicsWorld, ChainWindingDecidesWhichSideCollides) {
  for (bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise);
    cPhysicsWorld world;
    world.GetWorld().SetGravity(b2Vec2(0.0f, -10.0f));
    cPhysicsBody wall, ball;
    ASSERT_NE(world.CreateChainBody(wall, Square(60.0f, clockwise)), nullptr);
    EXPECT_EQ(wall.GetBody()->GetType(), b2_staticBody);
    // Dropped from just above the floor, so that the bounces die out in time.
    world.CreateCircleBody(ball, 15.0f)->SetTransform(b2Vec2(0.0f, -1.3f), 0.0f);
    for (int frame = 0; frame < 120; ++frame) world.Update(1.0f / 60.0f);
    float y = ball.GetBody()->GetPosition().y;
    if (clockwise) {
      // The floor lies at -60 / 30 = -2 and the ball's radius is 15 / 30 = 0.5, so it rests at
      // -1.5, only 0.2 below its start.
      EXPECT_NEAR(y, -2.0f + 0.5f, 0.05f);
      EXPECT_LT(std::fabs(ball.GetBody()->GetLinearVelocity().y), 0.5f);
    } else {
      // Below -2.5 even the top of the ball has passed the floor.
      EXPECT_LT(y, -2.5f);
    }
  }
}

TEST(PhysicsWorld, WindingHelperOrdersBySignedArea) {
  std::vector<cVector3> points = Square(10.0f, false);
  EXPECT_GT(cPhysicsWorld::SignedArea(points), 0.0f);
  cPhysicsWorld::WindChainPoints(points, true);
  EXPECT_LT(cPhysicsWorld::SignedArea(points), 0.0f);
  // Asking for the winding the points already have must not flip them.
  cPhysicsWorld::WindChainPoints(points, true);
  EXPECT_LT(cPhysicsWorld::SignedArea(points), 0.0f);
  cPhysicsWorld::WindChainPoints(points, false);
  EXPECT_GT(cPhysicsWorld::SignedArea(points), 0.0f);
  EXPECT_FLOAT_EQ(points[0].x, -10.0f);
}

TEST(PhysicsWorld, ChainWithoutThreeDistinctPointsIsRefused) {
  g_errors.clear();
  SetLogSink(&CaptureErrors);
  cPhysicsWorld world;
  cPhysicsBody owner;
  // The third point nearly coincides with the second and the last repeats the first, so only two
  // distinct points remain.
  std::vector<cVector3> points = {{0, 0, 0}, {30, 0, 0}, {30, 0.001f, 0}, {0, 0, 0}};
  EXPECT_EQ(world.CreateChainBody(owner, points), nullptr);
  EXPECT_EQ(owner.GetBody(), nullptr);
  SetLogSink(nullptr);
  EXPECT_EQ(g_errors.size(), 1u);
}

TEST(PhysicsWorld, BodiesAndOwnersLetGoOfEachOther) {
  cPhysicsBody survivor;
  auto world = std::make_unique<cPhysicsWorld>();
  world->CreateCircleBody(survivor, 10.0f);
  {
    // The owner dies at the end of this block while its body's world lives on, so its destructor
    // has to break the link.
    CountingBody shortLived;
    world->CreateCircleBody(shortLived, 10.0f);
  }
  world->Update(0.05f);  // the dead owner is not called
  EXPECT_NE(survivor.GetBody(), nullptr);
  // Destroying the world must clear the pointer held by a surviving owner.
  world.reset();
  EXPECT_EQ(survivor.GetBody(), nullptr);
  survivor.SetEnabled(true);  // nothing to do without a body
}
