/*
 * Feeds frame time into a Box2D world in equal steps and reports the outcome to the body owners.
 * Each owner's address travels in its body's user data, which is how the update and the destructor
 * get from a body back to its handle. Both body kinds pass through one creation routine that gives
 * them the same material. An outline has to be wound before its chain is made, as the order of the
 * points decides which side collides.
 */
#include "scene/cPhysicsWorld.h"

#include <algorithm>

#include "foundation/Log.h"
#include "scene/cPhysicsBody.h"

namespace {

cPhysicsBody* OwnerOf(b2Body* body) {
  return reinterpret_cast<cPhysicsBody*>(body->GetUserData().pointer);
}

// Box2D refuses chain vertices closer than its linear slop; such repeats
// carry no shape.
std::vector<b2Vec2> ChainVertices(const std::vector<cVector3>& points) {
  std::vector<b2Vec2> vertices;
  vertices.reserve(points.size());
  for (const cVector3& point : points) {
    b2Vec2 vertex(point.x * cPhysicsWorld::kPhysicsScale, point.y * cPhysicsWorld::kPhysicsScale);
    // Measured from the last kept vertex, so a run of tiny steps still yields one once it has
    // moved far enough. With Box2D's usual slop of 0.005 m that is 0.15 scene units.
    if (vertices.empty() || b2DistanceSquared(vertices.back(), vertex) > b2_linearSlop * b2_linearSlop)
      vertices.push_back(vertex);
  }
  // The loop closes itself, so an outline given as A B C A is cut to A B C.
  while (vertices.size() > 1 &&
         b2DistanceSquared(vertices.back(), vertices.front()) <= b2_linearSlop * b2_linearSlop)
    vertices.pop_back();
  return vertices;
}

}  // namespace

// With automatic clearing, a force applied before the update would act in its first step only.
cPhysicsWorld::cPhysicsWorld() : m_world(b2Vec2(0.0f, 0.0f)) { m_world.SetAutoClearForces(false); }

cPhysicsWorld::~cPhysicsWorld() {
  for (b2Body* body = m_world.GetBodyList(); body; body = body->GetNext())
    if (cPhysicsBody* owner = OwnerOf(body)) owner->m_body = nullptr;
}

void cPhysicsWorld::Update(float dt) {
  m_accumulator += dt;
  bool stepped = false;
  // The remainder waits for the next update: 0.04 s gives two steps and leaves about 0.0067 s.
  while (m_step <= m_accumulator) {
    if (m_listener) m_listener->OnStep(m_step);
    m_world.Step(m_step, kVelocityIterations, kPositionIterations);
    m_accumulator -= m_step;
    stepped = true;
  }
  // Without a step the forces have not acted yet, so they stay for the next update.
  if (stepped) m_world.ClearForces();
  for (b2Body* body = m_world.GetBodyList(); body; body = body->GetNext()) {
    cPhysicsBody* owner = OwnerOf(body);
    if (owner && body->IsEnabled()) owner->Sync();
  }
}

b2Body* cPhysicsWorld::CreateBody(cPhysicsBody& owner, b2BodyType type, const b2Shape& shape) {
  b2BodyDef bodyDef;
  bodyDef.type = type;
  bodyDef.position.Set(0.0f, 0.0f);
  bodyDef.angle = 0.0f;
  bodyDef.linearDamping = 0.5f;
  bodyDef.angularDamping = 0.0f;
  bodyDef.allowSleep = true;
  bodyDef.awake = true;
  bodyDef.fixedRotation = false;
  bodyDef.bullet = false;
  bodyDef.enabled = true;
  bodyDef.gravityScale = 1.0f;
  // SetUserData is not defined in this Box2D: the owner goes in with the def.
  bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(&owner);
  b2Body* body = m_world.CreateBody(&bodyDef);

  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.friction = 0.4f;
  fixture.restitution = 0.8f;
  fixture.density = 1.0f;
  fixture.isSensor = false;
  fixture.filter.categoryBits = 0x0001;
  fixture.filter.maskBits = 0xFFFF;
  fixture.filter.groupIndex = 0;
  // Box2D clones the shape here, so callers may pass a local one.
  body->CreateFixture(&fixture);

  // Must follow CreateFixture, which recomputes the mass from shape and density. Box2D ignores it
  // for static bodies.
  b2MassData mass;
  mass.mass = 1.0f;
  mass.center.Set(0.0f, 0.0f);
  mass.I = 1.0f;
  body->SetMassData(&mass);
  owner.m_body = body;
  return body;
}

b2Body* cPhysicsWorld::CreateCircleBody(cPhysicsBody& owner, float radius) {
  b2CircleShape circle;
  circle.m_p.Set(0.0f, 0.0f);
  circle.m_radius = radius * kPhysicsScale;
  return CreateBody(owner, b2_dynamicBody, circle);
}

b2Body* cPhysicsWorld::CreateChainBody(cPhysicsBody& owner, const std::vector<cVector3>& points) {
  std::vector<b2Vec2> vertices = ChainVertices(points);
  if (vertices.size() < 3) {
    DK_ERROR("Physics chain needs three distinct points, got %zu", vertices.size());
    return nullptr;
  }
  b2ChainShape chain;
  chain.CreateLoop(vertices.data(), static_cast<int32>(vertices.size()));
  return CreateBody(owner, b2_staticBody, chain);
}

// Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) gives 2.
float cPhysicsWorld::SignedArea(const std::vector<cVector3>& points) {
  float area = 0.0f;
  for (size_t i = 0, n = points.size(); i < n; ++i) {
    const cVector3& a = points[i];
    const cVector3& b = points[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

void cPhysicsWorld::WindChainPoints(std::vector<cVector3>& points, bool ballInside) {
  float area = SignedArea(points);
  bool clockwise = area < 0.0f;
  // A zero area has no direction and is left as it is.
  if (area != 0.0f && clockwise != ballInside) std::reverse(points.begin(), points.end());
}
