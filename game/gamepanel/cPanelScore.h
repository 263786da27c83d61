#pragma once
// The score display on the panel. For now it binds to nothing.

class cGameObject;

class cPanelScore {
 public:
  void Bind(cGameObject* panel) { m_panel = panel; }
  void Update() {}
  cGameObject* GetPanel() const { return m_panel; }

 private:
  cGameObject* m_panel = nullptr;
};
