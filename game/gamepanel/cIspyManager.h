#pragma once
// The hidden-object lists shown on the panel's i-spy sub-panel. For now it
// holds no controls.

class cGameObject;
class cLocationForm;

class cIspyManager {
 public:
  explicit cIspyManager(cGameObject* panel) : m_panel(panel) {}
  virtual ~cIspyManager() = default;
  virtual void Update(float dt) {}
  virtual int GetControlCount() const { return 0; }
  virtual void RefreshControls() {}
  // What a location asks of its lists: strict means no flight or strike-out
  // still playing.
  virtual bool IsIspyComplete(cLocationForm* form, bool strict) { return false; }
  virtual void OnLocationChanged(cLocationForm* form, bool finished) {}
  virtual void RefreshForLocation(cLocationForm* form) {}
  virtual void FinishIspy(cLocationForm* form) {}
  cGameObject* GetPanel() const { return m_panel; }

 private:
  cGameObject* m_panel = nullptr;
};
