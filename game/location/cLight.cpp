/*
 * Tests the cursor against the parent's shape during input and hands one process-wide pointer from
 * light to light. OnInput picks the light, SetCurrentLight moves the looping over, and Draw shows
 * a light while it is current or its motion still plays.
 */
#include "location/cLight.h"

#include "scene/cGameObjectMotion.h"

namespace {

constexpr const char* kLightMotion = "light";

// Process-wide: shared by every light.
cLight* g_currentLight = nullptr;

float LightWorldZ(const cLight* light) { return light->GetTransform().m_world.GetTranslation().z; }

}  // namespace

void SetCurrentLight(cLight* light) {
  if (light == g_currentLight) return;
  if (g_currentLight) g_currentLight->GetMotion().SetLoop(kLightMotion, false);
  g_currentLight = light;
  if (!light) return;
  light->GetMotion().SetLoop(kLightMotion, true);
  // A light regained during its last cycle just loops on, without a restart.
  if (!light->GetMotion().IsPlaying(kLightMotion)) light->GetMotion().Play(kLightMotion);
}

cLight* GetCurrentLight() { return g_currentLight; }

cLight::cLight(const std::string& name, cGameObject* parent) : cGameEmitter(name, parent) {}

cLight::~cLight() {
  // Cleared directly: a light being destroyed needs no loop change, but the pointer must not
  // outlive it.
  if (g_currentLight == this) g_currentLight = nullptr;
}

bool cLight::OnInput() {
  cGameObject* parent = GetParent();
  const bool over = parent && IsEnabled() && parent->IsEnabled() &&
                    parent->GetTransform().m_shape.HitTest(parent->GetLocalPickRay());
  // World z 3 takes over from 5; 5 against 5 changes nothing.
  if (over) {
    // An equally near or nearer current light keeps its place.
    if (!g_currentLight || LightWorldZ(g_currentLight) > LightWorldZ(this)) SetCurrentLight(this);
  } else if (g_currentLight == this) {
    SetCurrentLight(nullptr);
  }
  // Never keeps the input from the rest of the tree.
  cGameObject::OnInput();
  return false;
}

bool cLight::IsShown() { return g_currentLight == this || GetMotion().IsPlaying(kLightMotion); }

void cLight::Draw() {
  if (IsShown()) cGameEmitter::Draw();
}

void cLight::SetEmitter(cGameObject* object, const std::string& name) {
  if (object) SetStringPropertyFromString(object, "emitter", name);
}
