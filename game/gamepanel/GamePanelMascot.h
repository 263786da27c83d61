#pragma once
// The doll in the panel's hint area ("panel_hint"), child "mascot" of
// "inv_panel". Its charge and looks come later; for now it keeps the state
// text it was given, so a saved state survives a visit unchanged.

#include <string>

#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

class GamePanelMascot : public cGameObject, public cPanelMascotBase {
 public:
  GamePanelMascot(const std::string& name, cGameObject* parent, cGameObject* hintArea)
      : cGameObject(name, parent), m_hintArea(hintArea) {}
  const char* GetTypeName() const override { return "mascot"; }
  std::string SaveState() const { return m_state; }
  void LoadState(const std::string& text) { m_state = text; }
  cGameObject* GetHintArea() const { return m_hintArea; }
  // The artifact level 0..4; `instant` skips the change animation, which
  // comes with the doll's looks.
  static constexpr int kLevelCount = 5;
  int GetLevel() const { return m_level; }
  virtual void SetLevel(int level, bool instant) { m_level = level; }

 private:
  cGameObject* m_hintArea = nullptr;
  std::string m_state;
  int m_level = 0;
};
