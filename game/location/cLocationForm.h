#pragma once
// The form of one location scene or close-up: its scene root, its items (the
// scriptable objects), its logic, fades and timers, its close-ups and the
// binding to its record in the player's profile. States, frame update, show,
// hide and save of the full lifecycle build on this.

#include <memory>
#include <string>
#include <vector>

#include "foundation/cLinearCurve.h"
#include "location/cActiveAreaEffects.h"
#include "location/cCharacterSets.h"
#include "location/cViewportCamera.h"
#include "music/cLocationSoundManager.h"
#include "scene/cGameForm.h"
#include "scene/cGameObjectHandle.h"

class cCloseUpCloser;
class cDelayManager;
class cGameHintManager;
class cGameLogic;
class cIspyEffectsManager;
struct cItemRecord;
class cSelectableItems;
class cInventoryManagerBase;
class GameMainForm;
class cSimpleFormList;
class cSublocationList;
class LocationFormProfile;

// How long close-ups appear and disappear; the alpha over that time is the
// shared fade curve (GetSharedFadeCurve). Shared by every location form.
struct sLocationTransition {
  float duration = 0.2f;
};
sLocationTransition& GetLocationTransition();

class cLocationForm : public cGameForm {
 public:
  // A main location built from the scene of its name; LoadScenario follows.
  explicit cLocationForm(const std::string& name);
  // A close-up of the parent form: joins the parent's close-up list, builds
  // its scene and loads itself (IsLoaded tells how it went).
  cLocationForm(cLocationForm* parentForm, const std::string& name);
  // A form without a scene (tests and doubles set the scene root).
  cLocationForm(const std::string& name, cGameObject* parent);
  ~cLocationForm() override;

  const char* GetTypeName() const override { return "location_form"; }
  // Nothing while the game is paused; the second update after loading runs
  // with dt 0. Until the form disappears: running time, sounds, fades and
  // timers, the closer, the i-spy completion, the logic (unless disabled)
  // and the close-up list; then the camera and the form states.
  void Update(float dt) override;
  void PrepareInput() override { m_inputSeen = false; }
  // Only while working (and the working form is not disappearing): the
  // closer, then the logic see the input; neither consumes it.
  bool OnInput() override;
  // A close-up appears and disappears through its "rt" render target with
  // the transition's alpha; a main location is drawn directly.
  void SelectState(int state) override;
  bool OnAppear(float dt) override;
  // A main location waits for the screen forms' "disappear", else 1 s.
  bool OnDisappear(float dt) override;
  void Show() override;
  void Hide() override;
  // Open windows, script threads, object states and each close-up into the
  // profile; a main location also the panel and the music. Virtual for the
  // doubles.
  virtual void SaveToProfile();
  // The camera's view on the form (for a close-up relative to its parent's
  // camera), on the render target while fading.
  void UpdateCamera(float dt);
  // The next state change ends the appearing at once (the "sublocation"
  // command opens a close-up without its transition).
  void SetSkipAppear(bool skip) { m_skipAppear = skip; }
  cCloseUpCloser* GetCloser() const { return m_closer.get(); }
  // Seconds left of the current transition.
  float GetTransitionTimer() const { return m_transitionTimer; }
  // Seconds the location has run, kept in its record (0 without one), so a
  // rebuilt location goes on where it was.
  float GetTime() const;
  // A reference text resolved from this location (another loaded location,
  // "parent" or "gpanel" may lead); null when nothing is found.
  cGameObject* FindObject(const std::string& text) const;

  // Whether a location of that name could be built and started: a scene with
  // the location's node or a root, and a script with "startup".
  static bool CanLoad(const std::string& name);

  // The object built from the location's scene (a child of the form), or null.
  cGameObject* GetSceneRoot() const { return m_sceneRoot; }
  void SetSceneRoot(cGameObject* root) { m_sceneRoot = root; }
  // The dotted path of an object below the scene root; false when the object
  // is not in this location's scene.
  bool GetPath(cGameObject* object, std::string& path) const;
  // The head names an item (the first registered of that name) and the rest
  // walks its children; without such an item the path walks from the scene
  // root.
  cGameObject* FindObjectByPath(const std::string& path) const;
  // A dotted name resolves as a reference; a plain one gives every item of
  // that name.
  void CollectObjects(const std::string& name, std::vector<cGameObject*>& out) const;
  // Anywhere under the form, by name; logs when missing.
  cGameObject* FindISpy(const std::string& name) const;
  // This form or one of its close-ups (at any depth), by name; null otherwise.
  cLocationForm* FindLocationForm(const std::string& name);

  bool IsIspyName() const;
  // The hidden-object close-up this form is or lies in; null otherwise.
  cLocationForm* GetIspyForm();

  // Being left: its state is stored and the form goes.
  virtual bool IsLeaving() const { return m_leaving; }
  // Leaving also closes the open close-up.
  void SetLeaving(bool leaving);
  // The close-up window open over this location, or null.
  virtual cLocationForm* GetOpenCloseUp() const;
  // For a close-up, the location form it belongs to; null otherwise.
  virtual cLocationForm* GetParentLocation() const { return m_parentForm; }

  // The location's record, scriptable objects and script, then its saved
  // state; false when the scene has no root or the script cannot be loaded.
  virtual bool LoadScenario();
  bool IsLoaded() const { return m_loaded; }
  // First visit without saved threads; a later one replays the record,
  // reopens the saved close-up and runs one frame of dt 0.
  void RestoreState();
  // Records the path in the profile's cursor objects and hangs the object on
  // the game cursor (once the cursor manager carries objects).
  virtual void AddObjectToCursor(const std::string& reference);
  void RemoveObjectFromCursor(const std::string& reference);

  // The item starts at the centre of the last clicked object and flies to
  // the panel unless its argument is exactly "silent"; with nothing clicked
  // it starts at the origin without a flight.
  void AddItemToInventory(const std::string& name, const std::string& argument);
  // The same for a whole record: its style is the argument; count and
  // fade-in go to the inventory as they are.
  virtual void AddItemToInventory(const cItemRecord& record);
  // The game screen's simple forms; a named one shown unless it already is.
  cSimpleFormList* GetSimpleForms() const;
  cGameForm* ShowSimpleForm(const std::string& name);
  // Input seen this frame, working, no open close-up.
  bool IsReady() const;
  // Every form of the open close-up chain from the main location down to
  // this one parks (or restores) its scene.
  void HideUnderlyingScenes(bool hide);

  // Items: the scriptable objects of the location, each once, in order.
  void AddItem(cGameObject* object);
  // Every direct child of the named object (the scene root for "").
  void AddParentItem(const std::string& name);
  void AddScriptableItems(cGameObject* object);
  const std::vector<cGameObject*>& GetItems() const { return m_items; }

  // Parking: every child but the exceptions goes under the hidden holder
  // (close-ups stay), and back. Virtual for the minigame tests' doubles.
  virtual void HideSceneObjects(bool hide, const std::vector<cGameObject*>& exceptions);
  void HideAllSceneObjects(bool hide) { HideSceneObjects(hide, {}); }

  // Camera home and the default transition; the i-spy zoom toward the last
  // clicked object; the camera's view transform (minigames over the
  // location follow it).
  virtual void ResetCamera();
  void ZoomIn();
  virtual cMatrix4 GetCameraMatrix() const { return m_camera.GetViewMatrix(); }
  cViewportCamera& GetCamera() { return m_camera; }

  cGameLogic& GetLogic() { return *m_logic; }
  cDelayManager& GetDelays() { return *m_delays; }
  cSublocationList& GetSublocations() { return *m_sublocations; }
  cGameHintManager& GetHintManager() { return *m_hints; }
  // The scene's objects carried on the cursor without entering the inventory.
  cSelectableItems& GetSelectableItems() { return *m_selectables; }
  // The spirits game's inventory of this location (null before Init).
  cInventoryManagerBase* GetSpiritsInventory() const { return m_spiritsInventory.get(); }
  // True makes it the game panel's active inventory; false gives the panel
  // its own back.
  void AttachSpiritsInventory(bool attach);
  // A child of the form: the scene tree owns it.
  cIspyEffectsManager* GetIspyEffects() const { return m_ispyEffects; }
  // The record of this location in the current profile, or null.
  LocationFormProfile* GetRecord() const;
  // Stops the per-frame logic for good: the location is being left.
  void DisableLogic() { m_logicDisabled = true; }
  bool IsLogicDisabled() const { return m_logicDisabled; }
  void SetFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
  bool IsFullscreen() const { return m_fullscreen; }
  void SetExitToRoot(bool exit) { m_exitToRoot = exit; }
  bool IsExitToRoot() const { return m_exitToRoot; }
  // A close-up is open or the game screen blocks interaction.
  bool IsBusy() const;
  // Made with the form, before its scene: characters join while it loads.
  cCharacterSets& GetCharacterSets() { return m_characterSets; }
  cGameObject* GetRenderTarget() const { return m_renderTarget; }
  // The location's sounds: started when it shows, stopped when it hides.
  cLocationSoundManager& GetLocationSounds() { return m_locationSounds; }
  // Hint effects and the stars over active areas.
  cActiveAreaEffects& GetActiveAreaEffects() { return m_activeAreaEffects; }

 private:
  void CreateServices();
  void Init(const std::string& name);
  void BuildRenderTarget();
  void BindRecord();
  void ReopenSavedCloseUp(LocationFormProfile& record);
  void ChangeCursorObject(const std::string& reference, bool attach);
  void EnterAppear();
  void EnterDisappear();
  void EnterWorking();
  void MoveIntoRenderTarget();
  void MoveOutOfRenderTarget();
  void SetRenderTargetAlpha(float alpha);
  bool IsZeroDtFrame();
  void UpdateServices(float dt);
  void UpdateActiveAreaEffects(float dt);
  void HideWhenIspyComplete();
  void RequestFrameCloseCursor();
  void HandleCheatKeys();
  void ShowForDollHouse(GameMainForm* screen);
  void ShowScreenMembers(GameMainForm* screen);
  void SetParentCloseEnabled(bool enabled);
  void HideIspyPictures(cGameObject* object);
  void LeaveForDiary(GameMainForm* screen);
  void StoreMainPosition();
  void DropSelectedItem();
  void FinishIspyChain();
  void CloseChainToRoot();
  void SaveMainLocationState();

  cCharacterSets m_characterSets{this};
  cViewportCamera m_camera;
  cLocationForm* m_parentForm = nullptr;
  cLocationSoundManager m_locationSounds{this};
  cGameObject* m_sceneRoot = nullptr;
  cGameObject* m_hidden = nullptr;
  cGameObject* m_renderTarget = nullptr;
  std::unique_ptr<cDelayManager> m_delays;
  std::unique_ptr<cSublocationList> m_sublocations;
  std::unique_ptr<cGameLogic> m_logic;
  std::unique_ptr<cGameHintManager> m_hints;
  std::unique_ptr<cSelectableItems> m_selectables;
  std::unique_ptr<cCloseUpCloser> m_closer;
  std::unique_ptr<cInventoryManagerBase> m_spiritsInventory;
  cIspyEffectsManager* m_ispyEffects = nullptr;
  cGameObjectHandle m_frameClose;
  cActiveAreaEffects m_activeAreaEffects;
  float m_transitionTimer = 0.0f;
  bool m_skipAppear = false;
  bool m_firstUpdate = false;
  bool m_secondUpdate = false;
  std::vector<cGameObject*> m_items;
  bool m_logicDisabled = false;
  bool m_fullscreen = false;
  bool m_leaving = false;
  bool m_exitToRoot = false;
  bool m_loaded = false;
  bool m_inputSeen = false;
};

// The dotted path (object names joined by dots) of an object below a root,
// "" for the root itself; false when the root is not an ancestor of it.
bool GetPath(const cGameObject* root, const cGameObject* object, std::string& path);
