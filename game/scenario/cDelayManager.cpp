/*
 * Runs the fades and timers of a location from one Update call per step. AddFade either changes
 * the running fade of an object or starts a new one, AdvanceFade moves the alpha, and a fade that
 * runs out passes through EndFade for the scene and RecordEndState for the profile. AddFade keeps
 * at most one fade per object in m_fades by looking for a running one first. Ended fades are
 * copied out before they are erased, because the vector's elements move.
 */
#include "scenario/cDelayManager.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"

namespace {

float FadeDurationOrDefault(float duration) { return duration < 0 ? cDelayManager::kDefaultFade : duration; }

bool IsFadeObjectGone(const FadeRecord& fade) { return !fade.object || !fade.fadedRoot; }

}  // namespace

cDelayManager::cDelayManager(cLocationForm* form) : m_form(form) {}

cDelayManager::~cDelayManager() = default;

FadeRecord* cDelayManager::FindFade(cGameObject* object) {
  for (FadeRecord& fade : m_fades)
    if (fade.object.Get() == object) return &fade;
  return nullptr;
}

void cDelayManager::AddFade(cGameObject* object, bool show, bool onlyReverse, float duration) {
  if (!object) return;
  if (FadeRecord* running = FindFade(object)) {
    if (running->show == show) return;
    running->show = show;
    float turned = FadeDurationOrDefault(duration);
    float ratio = running->duration > 0 ? running->timeLeft / running->duration : 0.0f;
    running->timeLeft = turned * ratio;
    running->duration = turned;
    // A step of 0 applies the alpha of the new direction at once and reports the end when no time
    // is left, as with a zero duration.
    if (AdvanceFade(*running, 0)) {
      // running points into m_fades, so the erase below would leave it on another element or past
      // the end.
      FadeRecord ended = *running;
      m_fades.erase(m_fades.begin() + (running - m_fades.data()));
      EndFade(ended);
      RecordEndState(ended);
    }
    return;
  }
  if (onlyReverse) return;
  FadeRecord fade;
  fade.object = object->GetHandle();
  fade.show = show;
  fade.duration = FadeDurationOrDefault(duration);
  fade.timeLeft = fade.duration;
  cGameObject* root = ShowUpToHiddenRoot(object, true);
  root->SetVisible(true);
  fade.fadedRoot = root->GetHandle();
  // Sets the starting alpha now, so a fade-in does not show at full strength before the first
  // Update.
  root->GetTransform().SetColor(1, 1, 1, show ? 0.0f : 1.0f);
  // An immediate fade never enters m_fades, so GetFadeCount and IsFadingOut do not see it.
  if (fade.duration <= 0) {
    EndFade(fade);
    RecordEndState(fade);
    return;
  }
  m_fades.push_back(fade);
}

bool cDelayManager::AdvanceFade(FadeRecord& fade, float dt) {
  fade.timeLeft -= dt;
  // progress is the share still to go, from 1 down to 0. A fade-in with 0.1 of 0.5 seconds left
  // has progress 0.2 and alpha 0.8. The test for a positive duration avoids a division by zero.
  float progress = fade.duration > 0 ? std::clamp(fade.timeLeft / fade.duration, 0.0f, 1.0f) : 0.0f;
  if (cGameObject* root = fade.fadedRoot.Get())
    root->GetTransform().SetColor(1, 1, 1, fade.show ? 1.0f - progress : progress);
  return progress <= 0;
}

void cDelayManager::EndFade(FadeRecord& fade) {
  cGameObject* root = fade.fadedRoot.Get();
  if (!root) return;
  root->SetVisible(fade.show);
  root->GetTransform().SetColor(1, 1, 1, fade.show ? 1.0f : 0.0f);
}

void cDelayManager::RecordEndState(const FadeRecord& fade) {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile || !m_form) return;
  std::string path;
  if (!m_form->GetPath(fade.object.Get(), path))
    DK_LOG("DK_VERIFY FAILED: m_location->GetPath(i->first.object(), path)");
  const std::string& location = m_form->GetName();
  // The path is that of the object asked for, not of fadedRoot, whose colour was animated.
  profile->AddCommand(location, rcVisible, path, BoolToString(fade.show), std::string());
  profile->AddCommand(location, rcAlpha, path, FloatToString(fade.show ? 1.0f : 0.0f), std::string());
}

void cDelayManager::StopFade(cGameObject* object) {
  for (auto it = m_fades.begin(); it != m_fades.end();) {
    if (it->object.Get() != object) {
      ++it;
      continue;
    }
    EndFade(*it);
    it = m_fades.erase(it);
  }
}

void cDelayManager::FinishAll() {
  // The swap empties m_fades first, so anything the end steps set off cannot disturb this loop.
  std::vector<FadeRecord> fades;
  fades.swap(m_fades);
  for (FadeRecord& fade : fades) {
    if (IsFadeObjectGone(fade)) continue;
    EndFade(fade);
    RecordEndState(fade);
  }
}

bool cDelayManager::IsFadingOut(cGameObject* object) const {
  // The handle of a deleted object yields null, so without the last test a null argument would
  // match such a record.
  for (const FadeRecord& fade : m_fades)
    if (fade.object.Get() == object && !fade.show && object) return true;
  return false;
}

void cDelayManager::Update(float dt) {
  // index stays put after an erase because the next fade slides into its place.
  for (size_t index = 0; index < m_fades.size();) {
    FadeRecord& fade = m_fades[index];
    if (IsFadeObjectGone(fade)) {
      m_fades.erase(m_fades.begin() + index);
      continue;
    }
    if (!AdvanceFade(fade, dt)) {
      ++index;
      continue;
    }
    FadeRecord ended = fade;
    m_fades.erase(m_fades.begin() + index);
    EndFade(ended);
    RecordEndState(ended);
  }
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    it->second -= dt;
    // A timer goes only when it falls below zero: 1 second in steps of 0.5 reaches exactly 0 on
    // the second step and is removed on the third.
    it = it->second < 0 ? m_timers.erase(it) : std::next(it);
  }
}

int32_t cDelayManager::AddTimer(float seconds) {
  m_timers[m_nextTimerId] = seconds;
  return m_nextTimerId++;
}

// Expired timers are erased, so absence is the whole test; an id that was never handed out also
// counts as expired.
bool cDelayManager::IsTimerExpired(int32_t id) const { return m_timers.count(id) == 0; }
