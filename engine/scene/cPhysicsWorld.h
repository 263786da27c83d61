#pragma once
// A thin fixed-step layer over a Box2D world for the ball minigame: 1/60 s
// steps with 10 velocity and 8 position iterations, a listener called before
// every step, and the two body kinds the game uses (a dynamic ball and a
// static closed outline). Scene units become metres by 1/30.

#include <vector>

#include <box2d/box2d.h>

#include "foundation/cVector3.h"

class cPhysicsBody;

class cPhysicsStepListener {
 public:
  virtual ~cPhysicsStepListener() = default;
  // Called with the step length before every fixed step.
  virtual void OnStep(float step) {}
};

class cPhysicsWorld {
 public:
  static constexpr float kPhysicsScale = 1.0f / 30.0f;  // scene -> metres
  static constexpr float kSceneScale = 30.0f;           // metres -> scene
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr int kVelocityIterations = 10;
  static constexpr int kPositionIterations = 8;

  // Zero gravity; forces are cleared once per update, not per step.
  cPhysicsWorld();
  // Clears the body of every owner (owners may outlive the world).
  ~cPhysicsWorld();
  cPhysicsWorld(const cPhysicsWorld&) = delete;
  cPhysicsWorld& operator=(const cPhysicsWorld&) = delete;

  // Runs as many fixed steps as the accumulated time holds, then syncs every
  // enabled body that has an owner (also when no step ran).
  void Update(float dt);

  // A dynamic ball of the scene radius at the origin; mass 1 and rotational
  // inertia 1 whatever its size.
  b2Body* CreateCircleBody(cPhysicsBody& owner, float radius);
  // A static closed outline through the points (z ignored). Edges collide only
  // on their right side: see WindChainPoints. Null for fewer than three
  // distinct points.
  b2Body* CreateChainBody(cPhysicsBody& owner, const std::vector<cVector3>& points);

  // Twice the signed area of the outline in x and y: positive when the points
  // run counter-clockwise (y up).
  static float SignedArea(const std::vector<cVector3>& points);
  // Orders the outline so that its edges face the play area: clockwise for a
  // wall the ball moves inside, counter-clockwise for an obstacle it stays
  // outside of.
  static void WindChainPoints(std::vector<cVector3>& points, bool ballInside);

  b2World& GetWorld() { return m_world; }
  void SetListener(cPhysicsStepListener* listener) { m_listener = listener; }
  cPhysicsStepListener* GetListener() const { return m_listener; }
  float GetAccumulator() const { return m_accumulator; }
  float GetStep() const { return m_step; }

 private:
  b2Body* CreateBody(cPhysicsBody& owner, b2BodyType type, const b2Shape& shape);

  b2World m_world;
  float m_accumulator = 0.0f;
  float m_step = kStep;
  cPhysicsStepListener* m_listener = nullptr;
};
