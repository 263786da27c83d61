#include "location/cScreenFade.h"

cScreenFade* GetScreenFade() { return cScreenFade::Instance(); }

void cScreenFade::StartWithScene(cGameForm* target, const std::string& effectScene) {
  if (m_state != kIdle) return;
  m_target = target;
  m_effectScene = effectScene;
  m_state = kStarted;
}

void cScreenFade::Update(float) {
  if (m_state == kIdle) return;
  m_state = m_state == kPlaying ? kIdle : m_state + 1;
  if (m_state == kIdle) m_target = nullptr;
}
