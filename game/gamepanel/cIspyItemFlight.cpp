/*
 * Plays the flight of a found item as a list of key frames and afterwards puts the flown objects
 * back. The constructor records handles, parents and local matrices before anything is moved.
 * AddPulseKeys and AddPathKeys then append to the same key list, so the pulses have to be added
 * first: the path continues from the time of the last key. Update steps the keys, reports the
 * arrival to the owner and drags the trail along. IsTrailFinished lets the trail run out and ends
 * in Restore, which works only once.
 */
#include "gamepanel/cIspyItemFlight.h"

#include <algorithm>
#include <cmath>

#include "gamepanel/cFlightPath.h"
#include "gamepanel/cTextIspyControl.h"
#include "location/cLight.h"
#include "location/cLocationForm.h"
#include "scene/cGameEmitter.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"

namespace {

constexpr float kIspyFlightTurn = 0.5235988f;  // 30 degrees
constexpr float kIspyFlightPulseScale = 1.5f;
constexpr float kIspyFlightSpeedUnits = 600.0f;
constexpr float kIspyFlightSlowZone = 200.0f;
constexpr float kIspyFlightSpeedUpZone = 100.0f;
constexpr float kIspyFlightMinSpeedFactor = 0.2f;
constexpr float kIspyFlightArriveDistance = 150.0f;
constexpr float kIspyFlightFadeDistance = 100.0f;
// Shorter paths are the item already on its line.
constexpr float kIspyFlightMinDistance = 1e-3f;

cGameObjectHandle IspyFlightHandleOf(cGameObject* object) { return object ? object->GetHandle() : cGameObjectHandle(); }

cMatrix4 IspyFlightPulseMatrix(const cMatrix4& start) {
  cMatrix4 pulse = start;
  pulse.ScaleAxes(cVector3(kIspyFlightPulseScale, kIspyFlightPulseScale, 1.0f));
  return pulse;
}

// 1 on the way, from 0 up over the first stretch, down to a fifth over the
// last 200 units.
float IspyFlightSpeedFactor(float s, float total) {
  // On a path of 1000 units the factor is 0.5 at s = 50, 1 at 500, 0.5 at 900 and 0.2 at 1000. The
  // minimum shortens the speed-up when both zones do not fit: at 250 units it covers 50. Below 200
  // units it is negative, so there is no speed-up and the slowdown applies from the start. At s =
  // 0 the factor may be 0, and the caller divides by it, so it begins with its first step.
  const float rampUp = std::fmin(kIspyFlightSpeedUpZone, total - kIspyFlightSlowZone);
  if (s < rampUp) return s / rampUp;
  if (s > total - kIspyFlightSlowZone)
    return std::fmax(kIspyFlightMinSpeedFactor, 1.0f - (s - (total - kIspyFlightSlowZone)) / kIspyFlightSlowZone);
  return 1.0f;
}

}  // namespace

cIspyItemFlight::cIspyItemFlight(cTextIspyControl* control, const cIspyItemRef& taken, cGameObject* flying)
    : cKeyFrameAnimator(flying), owner(control), item(taken) {
  m_colorMode = kColorSet;
  m_useWorldMatrix = true;
  m_flying = IspyFlightHandleOf(flying);
  m_object = IspyFlightHandleOf(item.object);
  m_inv = IspyFlightHandleOf(item.invObject);
  // The parents are noted now because the flown object hangs elsewhere during the flight;
  // RestoreObject needs the original ones.
  m_objectParent = IspyFlightHandleOf(item.object ? item.object->GetParent() : nullptr);
  m_invParent = IspyFlightHandleOf(item.invObject ? item.invObject->GetParent() : nullptr);
  m_location = IspyFlightHandleOf(item.location);
  if (item.invObject) invMatrix = item.invObject->GetTransform().m_local;
  if (item.object) objectMatrix = item.object->GetTransform().m_local;
}

cIspyItemFlight::~cIspyItemFlight() {
  // A trail whose attachment never ran (its parent went first) is ours.
  cGameObject* emitter = trail.Get();
  if (!emitter || emitter->GetParent()) return;
  // The queued attachment goes first, as it would otherwise refer to a deleted emitter.
  if (cSceneManager* scene = GetSceneManager()) scene->RemoveDeferredFor(emitter);
  delete emitter;
}

void cIspyItemFlight::AddPulseKeys(const cMatrix4& start, float alphaOut, float alphaEnd) {
  const cMatrix4 pulse = IspyFlightPulseMatrix(start);
  m_keys.emplace_back(0.0f, start);
  m_keys.emplace_back(0.25f, pulse, cColorRGBA{1, 1, 1, 1});
  m_keys.emplace_back(0.5f, start, cColorRGBA{1, 1, 1, 1});
  m_keys.emplace_back(0.75f, pulse, cColorRGBA{1, 1, 1, alphaOut});
  m_keys.emplace_back(1.0f, start, cColorRGBA{1, 1, 1, alphaEnd});
}

bool cIspyItemFlight::AddPathKeys(const cMatrix4& start, float tx, float ty) {
  const float dx = tx - start.m[3][0];
  const float dy = ty - start.m[3][1];
  const float d = std::hypot(dx, dy);
  // Written as a negated comparison so that a NaN distance is refused too.
  if (!(d > kIspyFlightMinDistance)) return false;
  const float nx = dx / d;
  const float ny = dy / d;
  // (px, py) is the unit vector at right angles to the flight, the side to which the curve bulges.
  // A start left of x = 0 flips both the bulge and the turn.
  float px = ny;
  float py = -nx;
  float turn = kIspyFlightTurn;
  if (start.m[3][0] < 0.0f) {
    px = -px;
    py = -py;
    turn = -kIspyFlightTurn;
  }
  // The inner points lie 0.15 d along the line and 0.15 d to its side. From (100, 0) to (500, 0),
  // half is 60 and the points are (100, 0), (160, -60), (440, -60) and (500, 0).
  const float half = 0.3f * d * 0.5f;
  cFlightPath path;
  path.points = {{start.m[3][0], start.m[3][1]},
                 {start.m[3][0] + half * (nx + px), start.m[3][1] + half * (ny + py)},
                 {tx + half * (px - nx), ty + half * (py - ny)},
                 {tx, ty}};
  path.Build();
  const float total = path.Normalize();
  // Still ahead of the first key, so a refusal leaves m_keys as it was.
  if (!(total > kIspyFlightMinDistance)) return false;
  int nearLine = -1;
  int fadeFrom = -1;
  // Path times go on from the pulses: after AddPulseKeys this is 1.0.
  float time = m_keys.empty() ? 0.0f : m_keys.back().m_time;
  for (int i = 1; i <= kPathKeys; ++i) {
    const float f = static_cast<float>(i) / kPathKeys;
    const cFlightPoint at = path.Evaluate(f);
    cMatrix4 key;
    // The matrix is built afresh for each key; of `start` only the position is used, not its scale
    // or rotation.
    key.SetRotationZ(f * turn);
    const float toLine = std::hypot(tx - at.x, ty - at.y);
    if (nearLine < 0 && toLine < kIspyFlightArriveDistance) {
      // The cap at kPathKeys - 1 keeps the divisor of the shrink at 1 or more. `time` still holds
      // the previous key's time here, so the arrival falls one key early.
      nearLine = std::min(i, kPathKeys - 1);
      arrivalTime = time;
    }
    if (fadeFrom < 0 && toLine < kIspyFlightFadeDistance) fadeFrom = std::min(i, kPathKeys - 1);
    if (nearLine >= 0) {
      // Falls from 1 at nearLine to 0.1 at the last key: with nearLine 15, key 17 gets 0.55 and
      // key 19 gets 0.1.
      const float shrink = 1.0f - 0.9f * static_cast<float>(i - nearLine) / static_cast<float>(kPathKeys - nearLine);
      key.ScaleAxes(cVector3(shrink, shrink, 1.0f));
    }
    // Same scheme down to 0: with fadeFrom 17 the alphas of keys 17, 18 and 19 are 1, 0.5 and 0.
    const float alpha =
        fadeFrom >= 0 ? 1.0f - static_cast<float>(i - fadeFrom) / static_cast<float>(kPathKeys - fadeFrom) : 1.0f;
    // Each key adds a twentieth of the full travel time, divided by the speed factor. For 1200
    // units that is 0.1 in the middle of the path and 0.5 for the last key, where the factor is
    // 0.2.
    time += total / (kIspyFlightSpeedUnits * IspyFlightSpeedFactor(f * total, total)) / 20.0f;
    key.SetTranslationRow(cVector3(at.x, at.y, kFlightDepth));
    m_keys.emplace_back(time, key, cColorRGBA{1, 1, 1, alpha});
  }
  return true;
}

void cIspyItemFlight::StartTrail() {
  cGameObject* flying = m_flying.Get();
  auto* emitter = new cGameEmitter("emitter", nullptr);
  cLight::SetEmitter(emitter, kTrailName);
  emitter->GetMotion().Play(kTrailName);
  trail = emitter->GetHandle();
  // Without a parent the emitter stays unattached, and the destructor deletes it.
  cGameObject* parent = flying ? flying->GetParent() : nullptr;
  cSceneManager* scene = GetSceneManager();
  if (scene && parent)
    scene->PostDeferred(emitter, parent, SharedPtr<cObjectHandler>());
  else if (parent)
    emitter->SetParent(parent, false);
}

void cIspyItemFlight::Start() {
  m_time = 0.0f;
  m_playing = true;
  // The base step is called directly: it applies the first key without the arrival check or the
  // trail follow of this class.
  cKeyFrameAnimator::Update(0.0f);
}

void cIspyItemFlight::ReportArrival() {
  // Moves the arrival beyond any time the keys reach, so the owner is told once. It is set before
  // the call, so the flight already counts as reported inside OnItemArrived.
  arrivalTime = kReported;
  if (owner) owner->OnItemArrived(item.displayName);
}

void cIspyItemFlight::Update(float dt) {
  // Compares with the time reached by the previous step, so the report comes one Update after that
  // time is passed. With no path keys arrivalTime stays 0 and is reported as soon as m_time has
  // left 0.
  if (arrivalTime < m_time) ReportArrival();
  // The location may have deleted what flies.
  if (m_flying.IsSet() && !m_flying.Get()) m_target = nullptr;
  cKeyFrameAnimator::Update(dt);
  if (cGameObject* emitter = trail.Get()) {
    cMatrix4 at = m_matrix;
    at.m[3][2] += 0.1f;
    emitter->GetTransform().SetWorldMatrix(at);
  }
}

bool cIspyItemFlight::IsTrailFinished() {
  if (cGameObject* emitter = trail.Get()) {
    cGameObjectMotion& motion = emitter->GetMotion();
    // The looping clip would never end by itself; without its loop it plays out, and later calls
    // find it stopped. An emitter that is already gone counts as finished.
    if (motion.IsPlaying(kTrailName)) motion.SetLoop(kTrailName, false);
    if (motion.IsAnyPlaying()) return false;
  }
  Restore();
  return true;
}

void cIspyItemFlight::RestoreObject(const cGameObjectHandle& handle, const cGameObjectHandle& parent,
                                    const cMatrix4& local) {
  cGameObject* object = handle.Get();
  if (!object) return;
  // The flown object went under the location form for the flight; its log
  // path is the one under its own parent.
  cGameObject* home = parent.Get();
  if (home && object->GetParent() != home) object->SetParent(home, false);
  object->GetTransform().m_local = local;
  // m_local is written directly, so the world matrix has to be marked for recalculation by hand.
  object->GetTransform().m_worldDirty = true;
}

void cIspyItemFlight::Restore() {
  if (m_restored) return;
  m_restored = true;
  // Letting go of the target first keeps later key steps from moving the object away from its
  // restored place.
  m_target = nullptr;
  m_playing = false;
  RestoreObject(m_inv, m_invParent, invMatrix);
  RestoreObject(m_object, m_objectParent, objectMatrix);
  auto* location = static_cast<cLocationForm*>(m_location.Get());
  for (const cGameObjectHandle* handle : {&m_object, &m_inv}) {
    cGameObject* object = handle->Get();
    if (!object) continue;
    LogIspyLook(location, object, false);
    // Hides the object even when LogIspyLook refused it for want of a location, path or record.
    object->SetVisible(false);
  }
}
