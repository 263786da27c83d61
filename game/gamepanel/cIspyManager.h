#pragma once
// The game panel's owner of the hidden-object lists: one control for every
// list the current profile records as started. It opens, binds and drops the
// controls as the player enters and leaves hidden-object locations, takes the
// listed item under a click (find sound, "ispy_item_found" effect), answers
// completion and hint questions, and drives the controls every frame.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cObjectFactory.h"
#include "foundation/cVector3.h"
#include "resources/cResourceRef.h"
#include "scene/cGameObjectHandle.h"

class cGameObject;
class cGamePanel;
class cIspyControl;
class cLocationForm;
class cSceneResource;
struct cIspyState;

class cIspyManager {
 public:
  using ControlFactory = cObjectFactory<cIspyControl, const std::string&, cIspyManager*>;
  // Opening delay of a list started by a script.
  static constexpr float kDelayedOpen = 0.7f;

  explicit cIspyManager(cGamePanel* owner);
  ~cIspyManager();
  cIspyManager(const cIspyManager&) = delete;
  cIspyManager& operator=(const cIspyManager&) = delete;

  // Drops controls whose record is gone, opens the one of the form when it is
  // its own hidden-object form, then binds every control to that form.
  void OnLocationChanged(cLocationForm* form, bool delayed);
  void RefreshForLocation(cLocationForm* form) { OnLocationChanged(form, false); }
  // The form hides: its list closes (silently while unfinished).
  void FinishIspy(cLocationForm* form);
  bool IsIspyComplete(const std::string& name, bool strict);
  // The list of that (hidden-object) form.
  bool IsIspyComplete(const cLocationForm* form, bool strict);
  bool IsIspyObject(cGameObject* object);
  void RefreshControls();
  bool ShowHint();
  // The input pass with the object under the cursor (or null).
  void ProcessInput(cGameObject* hovered);
  void Update(float dt);
  bool WasItemTaken() const { return m_itemTaken; }
  void SetItemTaken() { m_itemTaken = true; }

  cIspyControl* FindControl(const cIspyState& record);
  cIspyControl* CreateControl(const cIspyState& record);
  void RemoveControl(cIspyControl* control);
  void PlayFindSound();
  void SpawnFoundEffect(cLocationForm* form, const cVector3& position);
  void ClearFoundEffects();

  cGamePanel* GetOwner() const { return m_owner; }
  int GetControlCount() const { return static_cast<int>(m_controls.size()); }
  const std::vector<std::unique_ptr<cIspyControl>>& GetControls() const { return m_controls; }
  ControlFactory& GetRegistry() { return m_registry; }
  // Live and pending "ispy_item_found" effects (handles read null once gone).
  const std::vector<cGameObjectHandle>& GetFoundEffects() const { return m_foundEffects; }

 private:
  void DropControlsWithoutRecord();
  void FindAndTakeItem(cGameObject* hovered);

  cGamePanel* m_owner = nullptr;
  ControlFactory m_registry;
  std::vector<std::unique_ptr<cIspyControl>> m_controls;
  std::array<cSoundRef, 3> m_findSounds;
  std::vector<cGameObjectHandle> m_foundEffects;
  cSceneResource* m_foundEffectModel = nullptr;
  bool m_itemTaken = false;
};
