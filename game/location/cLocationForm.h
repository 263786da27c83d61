#pragma once
// The form of one location scene or close-up. So far the shell the script
// runner needs: the location's name (the form's name), its form state, the
// scene root, paths of objects below it, its logic and its fades and timers.
// Items, close-ups, sounds, hints and the profile record's replay come with
// the full location form.

#include <memory>
#include <string>
#include <vector>

#include "location/cCharacterSets.h"
#include "scene/cGameForm.h"

class cDelayManager;
class cGameLogic;

class cLocationForm : public cGameForm {
 public:
  cLocationForm(const std::string& name, cGameObject* parent);
  ~cLocationForm() override;

  const char* GetTypeName() const override { return "location_form"; }
  // The running time (unless disappearing or finished), fades and timers,
  // then the logic (unless disabled).
  void Update(float dt) override;
  // Seconds the location has run, kept in its record (0 without one), so a
  // rebuilt location goes on where it was.
  float GetTime() const;
  // A reference text resolved from this location (another loaded location,
  // "parent" or "gpanel" may lead); null when nothing is found.
  cGameObject* FindObject(const std::string& text) const;

  // The object built from the location's scene (a child of the form), or null.
  cGameObject* GetSceneRoot() const { return m_sceneRoot; }
  void SetSceneRoot(cGameObject* root) { m_sceneRoot = root; }
  // The dotted path of an object below the scene root; false when the object
  // is not in this location's scene.
  bool GetPath(cGameObject* object, std::string& path) const;
  // A dotted path walked child by child from the scene root.
  cGameObject* FindObjectByPath(const std::string& path) const;
  // This form or, once close-ups exist, one of them, by name; null otherwise.
  cLocationForm* FindLocationForm(const std::string& name);

  // Until the location switch and close-ups exist, a form is never leaving,
  // has no open close-up and no parent location.
  // Being left: its state is stored and the form goes.
  virtual bool IsLeaving() const { return false; }
  // The close-up window open over this location, or null.
  virtual cLocationForm* GetOpenCloseUp() const { return nullptr; }
  // For a close-up, the location form it belongs to; null otherwise.
  virtual cLocationForm* GetParentLocation() const { return nullptr; }

  // What a minigame over the location uses until the viewport camera and the
  // hidden holder exist here: the camera's current transform, the camera
  // back at rest (with the shared fade curve back to normal), and the scene
  // objects moved under the hidden holder (all but the exceptions) or back.
  virtual cMatrix4 GetCameraMatrix() const { return cMatrix4(); }
  virtual void ResetCamera() {}
  virtual void HideSceneObjects(bool hide, const std::vector<cGameObject*>& exceptions) {}
  void HideAllSceneObjects(bool hide) { HideSceneObjects(hide, {}); }

  // The location's record, scriptable objects and script; false when the
  // script cannot be loaded.
  virtual bool LoadScenario();
  // Records the path in the profile's cursor objects and hangs the object on
  // the game cursor; nothing until the cursor manager exists.
  virtual void AddObjectToCursor(const std::string& path) {}

  cGameLogic& GetLogic() { return *m_logic; }
  cDelayManager& GetDelays() { return *m_delays; }
  // Stops the per-frame logic for good: the location is being left.
  void DisableLogic() { m_logicDisabled = true; }
  bool IsLogicDisabled() const { return m_logicDisabled; }
  // Made with the form, before its scene: characters join while it loads.
  cCharacterSets& GetCharacterSets() { return m_characterSets; }

 private:
  cCharacterSets m_characterSets{this};
  cGameObject* m_sceneRoot = nullptr;
  std::unique_ptr<cDelayManager> m_delays;
  std::unique_ptr<cGameLogic> m_logic;
  bool m_logicDisabled = false;
};

// The dotted path (object names joined by dots) of an object below a root,
// "" for the root itself; false when the root is not an ancestor of it.
bool GetPath(const cGameObject* root, const cGameObject* object, std::string& path);
