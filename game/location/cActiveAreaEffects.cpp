/*
 * Runs two independent lists from Update. Timed effects count down a delay, start, and are dropped
 * once nothing of theirs plays; stars wait in m_requests and move to m_stars when started. Star
 * times are measured on m_clock, which only Update advances. Objects are held by handles and
 * looked up at each use, so one may vanish from the scene in between.
 */
#include "location/cActiveAreaEffects.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "sound/cSoundPlayer.h"

// A null object leaves the handle empty; such an effect can still play its sound.
cTimedEffect::cTimedEffect(cGameObject* effectObject) {
  if (effectObject) object = effectObject->GetHandle();
}

namespace {

void DeleteTimedEffectObject(cTimedEffect& effect) {
  if (cGameObject* object = effect.object.Get()) object->DeleteLater();
}

// An empty name stands for any clip. A vanished object counts as finished, so its started effect
// is dropped at the next update.
bool IsTimedEffectRunning(cGameObject* object, const std::string& animation) {
  if (!object) return false;
  if (animation.empty()) return object->GetAnimation().IsAnyPlaying() || object->GetMotion().IsAnyPlaying();
  return object->GetAnimation().IsPlaying(animation) || object->GetMotion().IsPlaying(animation);
}

void StartTimedEffect(cTimedEffect& effect) {
  if (cGameObject* object = effect.object.Get()) {
    object->SetVisible(true);
    object->GetAnimation().Play(effect.animation);
    object->GetMotion().Play(effect.animation);
  }
  if (effect.sound)
    if (cSoundPlayer* player = GetSoundPlayer()) player->PlaySound(effect.sound, false, 0.0f, 1.0f);
}

}  // namespace

cActiveAreaEffects::~cActiveAreaEffects() {
  if (m_starModel) cResourceManager::ReleaseResource(m_starModel);
}

void cActiveAreaEffects::Add(const cTimedEffect& effect) { m_effects.push_back(effect); }

void cActiveAreaEffects::Remove(int group) {
  // The index stays put after an erase, because the next effect has moved into that slot.
  for (size_t i = 0; i < m_effects.size();) {
    if (m_effects[i].group != group) {
      ++i;
      continue;
    }
    DeleteTimedEffectObject(m_effects[i]);
    m_effects.erase(m_effects.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void cActiveAreaEffects::Clear() {
  for (cTimedEffect& effect : m_effects) DeleteTimedEffectObject(effect);
  m_effects.clear();
}

cSceneResource* cActiveAreaEffects::StarModel() {
  // The flag, not the pointer, records the attempt, so a missing model is looked up only once.
  if (!m_starModelLooked) {
    m_starModelLooked = true;
    m_starModel = cSceneResource::Find(kStarModel);
  }
  return m_starModel;
}

void cActiveAreaEffects::AddStar(cGameObject* object) {
  if (!object) return;
  cSceneResource* model = StarModel();
  const cSceneNode* root = model ? model->GetRootNode() : nullptr;
  if (!root) return;
  // Only waiting stars are compared: an object whose star is already playing can queue another.
  for (const StarRequest& request : m_requests)
    if (request.object.Get() == object) return;
  // The new star follows the last one waiting, or the present clock when none waits. With a clock
  // of 10, a length of 2 and a random 0.3 it starts at 12.8; one queued behind it with a random
  // 0.1 starts at 15.4.
  const float base = m_requests.empty() ? m_clock : m_requests.back().startTime;
  cGameObject* instance = GetSceneManager()->CreateObject(root, object);
  if (!instance) return;
  cMatrix4 local;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) local(row, col) *= 1.1f;
  instance->GetTransform().m_local = local;
  // The local matrix was written directly, so the world matrix has to be marked stale by hand.
  instance->GetTransform().m_worldDirty = true;
  const float length =
      std::max(instance->GetMotion().GetLength(kStarClip), instance->GetAnimation().GetLength(kStarClip));
  StarRequest request;
  request.startTime = base + length + 0.5f + RandomUnit();
  request.instance = instance->GetHandle();
  request.object = object->GetHandle();
  m_requests.push_back(std::move(request));
}

void cActiveAreaEffects::ClearStars() {
  m_requests.clear();
  for (StarRequest& star : m_stars) {
    if (cGameObject* instance = star.instance.Get()) {
      instance->GetAnimation().StopAll();
      instance->GetMotion().StopAll();
      instance->DeleteLater();
    }
  }
  m_stars.clear();
}

float cActiveAreaEffects::GetStarStartTime(const cGameObject* object) const {
  for (const StarRequest& request : m_requests)
    if (request.object.Get() == object) return request.startTime;
  return -1.0f;
}

void cActiveAreaEffects::UpdateTimedEffects(float dt) {
  for (size_t i = 0; i < m_effects.size();) {
    cTimedEffect& effect = m_effects[i];
    // A delay of 0 or more means not started; below 0 means started. With 0.05 left and a dt of
    // 0.1 the delay becomes -0.05 and the effect starts, to be checked for its end from the next
    // update on. An effect added with a negative delay counts as already started.
    if (effect.delay >= 0.0f) {
      effect.delay -= dt;
      if (effect.delay < 0.0f) StartTimedEffect(effect);
      ++i;
    } else if (IsTimedEffectRunning(effect.object.Get(), effect.animation)) {
      ++i;
    } else {
      DeleteTimedEffectObject(effect);
      m_effects.erase(m_effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void cActiveAreaEffects::Update(float dt) {
  UpdateTimedEffects(dt);
  // Each request starts later than the one before it, so looking at the front is enough. At most
  // one star starts per update.
  if (!m_requests.empty() && m_clock > m_requests.front().startTime) {
    StarRequest request = std::move(m_requests.front());
    m_requests.pop_front();
    if (cGameObject* instance = request.instance.Get()) {
      instance->GetAnimation().Play(kStarClip);
      instance->GetMotion().Play(kStarClip);
    }
    m_stars.push_back(std::move(request));
  }
  for (auto it = m_stars.begin(); it != m_stars.end();) {
    cGameObject* instance = it->instance.Get();
    if (instance && (instance->GetAnimation().IsAnyPlaying() || instance->GetMotion().IsAnyPlaying())) {
      ++it;
      continue;
    }
    if (instance) instance->DeleteLater();
    it = m_stars.erase(it);
  }
  // Advanced last, so the comparison above uses the time before this frame.
  m_clock += dt;
}
