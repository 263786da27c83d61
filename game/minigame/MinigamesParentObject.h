#pragma once
// The one parent of every minigame form ("global minigames parent", under
// the scene camera): paused, nothing below it updates, so minigames, their
// clips, fades and timers stand still; the paused time is lost, not replayed.

#include <string>

#include "scene/cGameObject.h"

class MinigamesParentObject : public cGameObject {
 public:
  static constexpr const char* kName = "global minigames parent";

  MinigamesParentObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {}

  void Update(float dt) override {
    if (!m_paused) cGameObject::Update(dt);
  }
  void SetPaused(bool paused) { m_paused = paused; }
  bool IsPaused() const { return m_paused; }

 private:
  bool m_paused = false;
};
