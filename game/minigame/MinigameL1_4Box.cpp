/*
 * Runs a ball through a Box2D world until its centre enters the goal area and an animation carries
 * it off. The constructor builds the bodies once from outlines in the scene, and Show puts ball
 * and rings back to their starting places. Update advances the world at a rate chosen by m_state,
 * and the world calls back into OnPhysicsStep through the listener, so rings turn in step with the
 * physics. A click moves the state from kPlaying to kTurning, the last ring to finish moves it
 * back, and the ball's arrival leads through kCarried to kWon.
 */
#include "minigame/MinigameL1_4Box.h"

#include <cmath>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "hardcode/PuzzleHelpers.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"

namespace {

constexpr int kBoxRingCount = 4;
constexpr float kBoxFullTurn = 6.2831855f;
constexpr float kBoxPi = 3.1415927f;
constexpr float kBoxBallRestitution = 0.1f;
constexpr const char* kBoxEndClip = "end";

b2Vec2 ToMetres(const cVector3& place) {
  return b2Vec2(place.x * cPhysicsWorld::kPhysicsScale, place.y * cPhysicsWorld::kPhysicsScale);
}

// The point lies inside the outline (x and y; crossings of a ray to +x).
bool IsInsideOutline(const std::vector<cVector3>& outline, float x, float y) {
  bool inside = false;
  // For an empty outline size() - 1 wraps round, but the loop body never runs, so j is not used
  // and the answer is false.
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const cVector3& a = outline[i];
    const cVector3& b = outline[j];
    // The first test makes a.y and b.y differ, so the division cannot be by zero, and it counts a
    // corner shared by two edges only once. For the square (0,0) (4,0) (4,4) (0,4) and the point
    // (1,2), the right edge crosses at x = 4 and toggles, the left one at x = 0 does not: one
    // crossing, inside.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

MinigameL1_4Box::MinigameL1_4Box(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  cGameObject* ghost = FindChildRecursive("ghost_ball");
  m_ball = FindChildRecursive("ball");
  m_chela = FindChildRecursive("chela");
  m_chelaBall = FindChildRecursive("chela_ball");
  cGameObject* end = FindChildRecursive("ball_end_position");
  cGameObject* back = FindChildRecursive("physics_back");
  // A refusal here leaves m_world null, which is why Update returns on m_refused before it touches
  // the world.
  m_refused = !FindRequiredObjects(ghost, end, back);
  if (m_refused) return;

  UpdateInheritedFlags(true, false);
  end->GetTransform().UpdateWorldBounds();
  m_endArea = end->GetTransform().m_worldBounds;
  // Must be set before any outline is built: BuildChain compares this point with the contour to
  // decide which way the edges face.
  m_ballStart = m_ball->GetTransform().m_local.GetTranslation();

  ghost->GetTransform().UpdateWorldBounds();
  const cBox3& ghostBounds = ghost->GetTransform().m_worldBounds;
  // Half the width: bounds from -20 to 20 give a radius of 20. The test below is written as a
  // negated "greater than" so that NaN is refused along with zero and negative sizes.
  const float radius = (ghostBounds.max.x - ghostBounds.min.x) / 2.0f;
  // Box2D cannot take a ball without size.
  if (!(radius > 0.0f && std::isfinite(radius))) {
    DK_ERROR("Minigame \"%s\": \"ghost_ball\" has no size", name.c_str());
    m_refused = true;
    return;
  }

  m_world = std::make_unique<cPhysicsWorld>();
  m_world->GetWorld().SetGravity(b2Vec2(0.0f, kGravity));
  BuildBall(radius);

  // The wall's points are used as they stand and the body is put at the holder's translation, so a
  // rotation or scale on "physics_back" has no effect on the wall.
  if (b2Body* wall = BuildChain(m_wallBody, back, false, back->GetTransform().m_local.GetTranslation()))
    wall->GetFixtureList()->SetRestitution(0.0f);

  // A ring that is not found still gets an entry, so m_rings[n - 1] is "ring_n" and the neighbours
  // of an index stay the right ones.
  for (int n = 1; n <= kBoxRingCount; ++n) {
    Ring ring;
    ring.object = FindChildRecursive("ring_" + std::to_string(n));
    if (ring.object) {
      ring.startMatrix = ring.object->GetTransform().m_local;
      const cVector3 place = ring.startMatrix.GetTranslation();
      // Numbering must have no gaps: with "physics_1" and "physics_3" the search ends at 2 and the
      // third outline is never built.
      for (int m = 1;; ++m) {
        cGameObject* holder = ring.object->FindChildRecursive("physics_" + std::to_string(m));
        if (!holder) break;
        // The handle lives on the heap because the world refers to it until the world is
        // destroyed, while the Ring holding it is moved into a growing vector. Only handles that
        // got a body are kept, so later code calls GetBody() on them without a test.
        SharedPtr<cPhysicsBody> body(new cPhysicsBody());
        if (b2Body* chain = BuildChain(*body, holder, true, place)) {
          chain->GetFixtureList()->SetRestitution(0.0f);
          ring.bodies.push_back(body);
        }
      }
    } else {
      DK_WARNING("Minigame \"%s\": missing object \"ring_%d\"; that ring stays out", name.c_str(), n);
    }
    m_rings.push_back(std::move(ring));
  }

  m_world->SetListener(&m_stepListener);
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_rotateSound.SetByName(settings->GetValue(GetTypeName(), "sound", "rotate"));
  m_victorySound.SetByName(settings->GetValue(GetTypeName(), "sound", "victory"));
}

MinigameL1_4Box::~MinigameL1_4Box() {
  // The world clears every handle's body as it goes.
  m_world.reset();
}

bool MinigameL1_4Box::FindRequiredObjects(cGameObject* ghost, cGameObject* end, cGameObject* back) {
  const char* missing = !m_ball ? "ball" : !ghost ? "ghost_ball" : !end ? "ball_end_position" : !back ? "physics_back" : nullptr;
  if (!missing) return true;
  DK_ERROR("Minigame \"%s\": missing object \"%s\"", GetName().c_str(), missing);
  return false;
}

// Sleeping is switched off because rings are placed with SetTransform, which does not wake a body
// resting on them; a sleeping ball would hang in the air when its ring turned away.
void MinigameL1_4Box::BuildBall(float radius) {
  m_ballBody.SetObject(m_ball);
  b2Body* body = m_world->CreateCircleBody(m_ballBody, radius);
  body->SetTransform(ToMetres(m_ballStart), 0.0f);
  body->SetSleepingAllowed(false);
  body->SetAwake(true);
  body->SetLinearDamping(0.0f);
  body->GetFixtureList()->SetRestitution(kBoxBallRestitution);
}

// Points are relative to the place, so the ball's start has the place subtracted before the inside
// test. The body is then moved to the place, which makes a later change of angle turn the outline
// about that point.
b2Body* MinigameL1_4Box::BuildChain(cPhysicsBody& body, cGameObject* holder, bool holderSpace, const cVector3& place) {
  std::vector<cGameObject*> contours;
  holder->CollectNumberedDescendants(contours, "contour_", 1);
  std::vector<cVector3> points;
  for (cGameObject* contour : contours) {
    const cVector3 point = contour->GetTransform().m_local.GetTranslation();
    points.push_back(holderSpace ? holder->GetTransform().m_local.TransformPoint(point) : point);
  }
  // Edges collide on one side only: a wall faces inward, an obstacle outward.
  if (!points.empty())
    cPhysicsWorld::WindChainPoints(points, IsInsideOutline(points, m_ballStart.x - place.x, m_ballStart.y - place.y));
  b2Body* chain = m_world->CreateChainBody(body, points);
  if (chain) chain->SetTransform(ToMetres(place), 0.0f);
  return chain;
}

void MinigameL1_4Box::Show() {
  Reset();
  cMinigameBase::Show();
}

void MinigameL1_4Box::Reset() {
  m_state = kPlaying;
  if (b2Body* ball = m_ballBody.GetBody()) {
    // Undoes the disabling done in OnBallArrived, so a game shown again has a live ball.
    m_ballBody.SetEnabled(true);
    ball->SetTransform(ToMetres(m_ballStart), 0.0f);
  }
  for (Ring& ring : m_rings) {
    ring.angle = 0.0f;
    ring.target = 0.0f;
    if (!ring.object) continue;
    ring.object->GetTransform().m_local = ring.startMatrix;
    ring.object->GetTransform().m_worldDirty = true;
    for (const SharedPtr<cPhysicsBody>& body : ring.bodies)
      body->GetBody()->SetTransform(body->GetBody()->GetPosition(), 0.0f);
  }
}

bool MinigameL1_4Box::OnInput() {
  // Clicks count only in kPlaying, so a second turn cannot start until all rings of the first have
  // stopped.
  if (m_result.empty() && !m_refused && m_state == kPlaying && IsPrimaryButtonPressed()) {
    for (int i = 0; i < int(m_rings.size()); ++i) {
      if (!IsPickRayOnObjectShape(m_rings[size_t(i)].object)) continue;
      PlayPuzzleSound(m_rotateSound);
      StartRingRotation(i);
      m_state = kTurning;
      return false;
    }
  }
  return cMinigameBase::OnInput();
}

void MinigameL1_4Box::StartRingRotation(int index) {
  // A ring without its object never turns: it could never report its end.
  auto start = [this](int i, int direction) {
    if (i < 0 || i >= int(m_rings.size())) return;
    Ring& ring = m_rings[size_t(i)];
    if (!ring.object) return;
    // With four rings, index 0 turns ring 0 forward and ring 1 back, while index 1 turns ring 1
    // forward and rings 0 and 2 back.
    ring.target = ring.angle + float(direction) * kRingStep;
    ring.direction = direction;
    ring.rotating = true;
  };
  start(index, 1);
  if (index > 0) start(index - 1, -1);
  if (index < kBoxRingCount - 1) start(index + 1, -1);
}

void MinigameL1_4Box::OnPhysicsStep(float step) {
  if (!m_result.empty() || m_state != kTurning) return;
  bool allDone = true;
  for (Ring& ring : m_rings) {
    if (!ring.rotating) continue;
    if (!ring.object) {
      allDone = false;
      continue;
    }
    // One radian per second of physics time, so a 15 degree step of about 0.262 takes roughly 0.26
    // seconds.
    ring.angle += step * float(ring.direction);
    cMatrix4 turn;
    turn.SetRotationZ(-ring.angle);
    // Built from the start matrix each time instead of from the last pose, so rounding does not
    // pile up. Picture and bodies take the same negated angle and must stay in agreement.
    ring.object->GetTransform().m_local = turn * ring.startMatrix;
    ring.object->GetTransform().m_worldDirty = true;
    for (const SharedPtr<cPhysicsBody>& body : ring.bodies)
      body->GetBody()->SetTransform(body->GetBody()->GetPosition(), -ring.angle);
    // Multiplying both sides by the direction lets one test serve both ways: for direction -1,
    // target -0.262 and angle -0.27 it reads 0.262 < 0.27, which is past the target.
    if (float(ring.direction) * ring.target < float(ring.direction) * ring.angle) {
      ring.rotating = false;
      // Taking the target drops the overshoot of the last step from the stored angle. A full turn
      // is then removed using the direction, so the direction may be cleared only afterwards.
      ring.angle = ring.target;
      if (std::fabs(ring.angle) >= kBoxFullTurn) ring.angle -= float(ring.direction) * 2.0f * kBoxPi;
      ring.direction = 0;
    } else {
      allDone = false;
    }
  }
  if (allDone) m_state = kPlaying;
}

bool MinigameL1_4Box::IsBallInEndArea() const {
  if (!m_ball) return false;
  const cVector3 centre = m_ball->GetTransform().m_local.GetTranslation();
  return centre.x >= m_endArea.min.x && centre.x <= m_endArea.max.x && centre.y >= m_endArea.min.y &&
         centre.y <= m_endArea.max.y;
}

void MinigameL1_4Box::OnBallArrived() {
  PlayAnimation(m_chela, kBoxEndClip);
  PlayPuzzleSound(m_victorySound);
  // From here the claw's clip places the ball, so the physics must let go of it.
  m_ballBody.SetEnabled(false);
  m_ballCarry = m_ball->GetTransform().m_local;
  // Rotation and scale are kept but the position is dropped, since the claw's matrices supply it
  // while the ball is carried.
  m_ballCarry.SetTranslationRow(cVector3(0.0f, 0.0f, 0.0f));
  m_state = kCarried;
}

void MinigameL1_4Box::Update(float dt) {
  cMinigameBase::Update(dt);
  if (m_refused) return;
  switch (m_state) {
    case kPlaying:
      m_world->Update(kFastForward * dt);
      // Arrival is looked for only in this state; a ball that enters the area during a turn is
      // noticed once the rings have stopped.
      if (IsBallInEndArea()) OnBallArrived();
      break;
    case kTurning:
      m_world->Update(dt);
      break;
    case kCarried:
      m_world->Update(kFastForward * dt);
      if (IsAnimationPlaying(m_chela, kBoxEndClip)) {
        cTransform& transform = m_ball->GetTransform();
        const cMatrix4& hold = m_chelaBall ? m_chelaBall->GetTransform().m_local : cMatrix4::Identity();
        // The ball's own look is applied first, then its place in the claw, then the claw's
        // current pose; without "chela_ball" the middle step is the identity.
        transform.m_local = m_ballCarry * hold * m_chela->GetTransform().m_local;
        transform.m_worldDirty = true;
      } else {
        m_state = kWon;
      }
      break;
    case kWon:
      Win();
      break;
    default:
      break;
  }
}

std::string MinigameL1_4Box::DescribeState() const {
  return cMinigameBase::DescribeState() + " state=" + std::to_string(m_state);
}
