#pragma once
// The hidden-object lists shown on the panel's i-spy sub-panel. For now it
// holds no controls.

class cGameObject;

class cIspyManager {
 public:
  explicit cIspyManager(cGameObject* panel) : m_panel(panel) {}
  virtual ~cIspyManager() = default;
  virtual void Update(float dt) {}
  virtual int GetControlCount() const { return 0; }
  virtual void RefreshControls() {}
  cGameObject* GetPanel() const { return m_panel; }

 private:
  cGameObject* m_panel = nullptr;
};
