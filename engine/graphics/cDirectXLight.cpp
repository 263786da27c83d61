/*
 * Gives a light one of four device slots while it is enabled and frees the slot when it is
 * disabled or destroyed. The slot table and the enabled count are shared by all lights. Setters
 * change the stored values alone, so an enabled light needs another Enable call to send them.
 */
#include "graphics/cDirectXLight.h"

#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphics.h"

using namespace platform;

cDirectXLight::~cDirectXLight() { Disable(); }

void cDirectXLight::SetFromMatrix(const cMatrix4& m) {
  for (int i = 0; i < 3; ++i) {
    m_light.position[i] = m.m[3][i];
    m_light.direction[i] = m.m[2][i];
  }
}

void cDirectXLight::SetType(int type) {
  m_light.type = type == 0 ? ltPoint : type == 1 ? ltSpot : ltDirectional;
}

void cDirectXLight::Enable() {
  if (m_slot < 0) {
    if (s_enabled >= kMaxLights) return;
    for (int s = 0; s < kMaxLights; ++s) {
      if (s_slotUsed[s]) continue;
      s_slotUsed[s] = true;
      m_slot = s;
      ++s_enabled;
      break;
    }
    if (m_slot < 0) return;
  }
  if (cDirectXGraphics::IsEffectsEnabled()) {
    float* p = s_positions[m_slot];
    p[0] = m_light.position[0];
    p[1] = m_light.position[1];
    p[2] = m_light.position[2];
    p[3] = 1.0f;
    float* c = s_colors[m_slot];
    c[0] = m_light.diffuse.r;
    c[1] = m_light.diffuse.g;
    c[2] = m_light.diffuse.b;
    c[3] = m_light.diffuse.a;
  }
  if (cRenderDevice* d = cGraphics::Device()) {
    d->SetLight(uint32_t(m_slot), m_light);
    d->LightEnable(uint32_t(m_slot), true);
  }
}

void cDirectXLight::Disable() {
  // A light without a slot stops here, so a second Disable does not lower the shared count again.
  if (m_slot < 0) return;
  if (cRenderDevice* d = cGraphics::Device()) d->LightEnable(uint32_t(m_slot), false);
  s_slotUsed[m_slot] = false;
  m_slot = -1;
  --s_enabled;
}
