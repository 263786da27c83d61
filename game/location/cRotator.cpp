#include "location/cRotator.h"

#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/cInputManager.h"
#include "foundation/cRay.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {
constexpr const char* kRotatorClip = "move";

// The scene pick ray's origin on the z = 0 plane.
cVector3 RotatorPickPoint() {
  cVector3 point = GetSceneManager()->GetPickRay().origin;
  point.z = 0.0f;
  return point;
}
}  // namespace

void cRotator::Reset() {
  m_object = nullptr;
  m_target = m_current = 0.0f;
  m_step = m_factor = 0.0f;
  m_dragging = m_stepMode = false;
  m_sound = cSoundRef();
  m_stallTime = 0.0f;
  m_stalled = false;
}

void cRotator::SetSpeed(float step, float factor) {
  m_step = step;
  m_factor = factor;
  m_stepMode = step != 0.0f;
}

bool cRotator::IsBusy() const {
  return m_dragging || (m_stepMode && std::fabs(m_target - m_current) > kAngleTolerance);
}

void cRotator::SetAngle(float angle) { m_target = m_current = ApplyAngle(angle); }

float cRotator::ApplyAngle(float angle) {
  float wrapped = std::fmod(angle, kFullTurn);
  if (wrapped < 0.0f) wrapped += kFullTurn;
  if (m_object) {
    // Played, placed and stopped: the pose is held.
    PlayAnimation(m_object, kRotatorClip);
    SetAnimationProgress(m_object, kRotatorClip, wrapped / kFullTurn);
    StopAnimation(m_object, kRotatorClip);
  }
  return wrapped;
}

bool cRotator::IsPressedOnObject() const {
  if (!m_object || !GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0)) return false;
  return m_object->GetTransform().m_shape.HitTest(m_object->GetLocalPickRay());
}

void cRotator::Update() {
  if (m_stepMode)
    UpdateStepMode();
  else
    UpdateFreeTurning();
}

void cRotator::UpdateStepMode() {
  if (!IsPressedOnObject() || std::fabs(m_target - m_current) >= kAngleTolerance) return;
  m_target = RoundToInt((m_target + m_step) / m_step) * m_step;
  if (m_sound) GetSoundPlayer()->PlaySound(m_sound, false, 0.0f, 1.0f);
}

void cRotator::UpdateFreeTurning() {
  if (IsPressedOnObject()) {
    m_dragging = true;
    m_grabPoint = RotatorPickPoint();
    const cInputVector& mouse = GetInputManager()->GetPosition(cInputManager::kMouse);
    m_grabMouse = {mouse.x, mouse.y, mouse.z};
    m_stalled = false;
    m_current = m_target;
    m_stallTime = 0.0f;
    m_object->FireEvent("on_aquired");
  } else if (!GetInputManager()->GetState(cInputManager::kMouse).IsDown(0)) {
    if (m_dragging) {
      m_target = m_current;
      if (m_object) m_object->FireEvent("on_released");
      if (m_sound) GetSoundPlayer()->StopSound(m_sound, 0.0f);
    }
    m_dragging = false;
  } else if (m_dragging) {
    Drag();
  }
}

// The angle follows the pointer around the object's centre, counted from
// where it was grabbed.
void cRotator::Drag() {
  if (!m_object) return;
  const cVector3 point = RotatorPickPoint();
  // Back on the grab point the turn is none; the knob must not stay at the
  // angle of the pointer's previous place.
  float turned = m_target;
  if (point.x != m_grabPoint.x || point.y != m_grabPoint.y) {
    const cVector3 world = m_object->GetTransform().m_world.GetTranslation();
    const cVector3 centre{world.x, world.y, 0.0f};
    const cVector3 from = (m_grabPoint - centre).Normalized();
    const cVector3 to = (point - centre).Normalized();
    // Clockwise (y up) turns the angle up.
    turned += SignedAngleBetween(to, from);
  }
  if (IsAngleNear(turned, m_current, kAngleTolerance)) {
    m_stalled = true;
    if (m_stallTime > kStallSoundTime && m_sound && GetSoundPlayer()->IsSoundPlaying(m_sound))
      GetSoundPlayer()->StopSound(m_sound, 0.0f);
  } else {
    m_stallTime = 0.0f;
    m_stalled = false;
    if (m_sound && !GetSoundPlayer()->IsSoundPlaying(m_sound)) GetSoundPlayer()->PlaySound(m_sound, true, 0.0f, 1.0f);
  }
  m_current = ApplyAngle(turned);
}

void cRotator::Step(float dt) {
  if (!m_stepMode) {
    if (m_stalled) m_stallTime += dt;
    return;
  }
  const float left = m_target - m_current;
  if (std::fabs(left) <= kAngleTolerance) return;
  m_current += dt * m_step * m_factor * (left > 0 ? 1.0f : -1.0f);
  // Past the target, or so near it that the next step would not move: it
  // rests there and the owner hears of it.
  if (std::fabs(m_target) < std::fabs(m_current) || std::fabs(m_target - m_current) <= kAngleTolerance) {
    m_target = m_current = ApplyAngle(m_target);
    if (m_object) m_object->FireEvent("on_released");
  } else {
    ApplyAngle(m_current);
  }
}
