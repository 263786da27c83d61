#pragma once
// The engine's mouse cursor: named cursors defined at start-up, shown as an
// object of the "cursors" scene, as the cursor's own model at the mouse, or
// as a window cursor (hardware mode: the program's cursor picture of the
// name; system mode: the plain arrow). The modes are bound to the settings
// "hardware_cursor" and "system_cursor". Main thread only.

#include <map>
#include <memory>
#include <string>

#include "foundation/SingletoneBase.h"
#include "foundation/cVector3.h"
#include "graphics/cCameraView.h"
#include "platform/SdlWindow.h"
#include "scene/cTransform.h"

class cGameObject;
class cModelInstance;

class cCursorSystem : public cSingleton<cCursorSystem> {
 public:
  cCursorSystem();
  ~cCursorSystem() override;

  // The model text "resource.object" with materials; the cursor's object in
  // the cursor scene is the text without its first 10 characters (the
  // length of "cursors.g_").
  void DefineCursor(const std::string& name, const std::string& model);
  void SetCursorOffset(const std::string& name, const cVector3& offset);
  // The program's cursor picture `resourceId` under the name, once per name;
  // a picture that cannot be loaded is kept as a null handle.
  void AddHardwareCursor(const std::string& name, int resourceId);
  void LoadCursorScene(bool useScene);

  // Applied by the next Update.
  void SetCursor(const std::string& name) { m_requestedName = name; }
  const std::string& GetRequestedCursor() const { return m_requestedName; }
  void SetVisible(bool visible);
  void SetHardwareCursor(bool on);
  void SetSystemCursor(bool on);

  void InitScreenCamera();
  void SetCameraRect(float x0, float x1, float y0, float y1, const platform::sRdViewport& viewport);
  void UseSceneCamera() { m_useOwnCamera = false; }

  void Update(float dt);
  void UpdatePosition();
  void Draw();

  const std::string& GetCurrentName() const { return m_currentName; }
  bool IsVisible() const { return m_visible; }
  bool IsHardwareCursor() const { return m_hardware; }
  bool IsSystemCursor() const { return m_system; }
  bool IsSceneMode() const { return m_sceneMode; }
  cColorRGBA& GetColor() { return m_color; }

  // What the cursor system last gave the window (null: hidden).
  platform::CursorHandle GetWindowCursor() const { return m_windowCursor; }
  cGameObject* GetSceneRoot() const { return m_sceneRoot.get(); }
  cGameObject* GetCurrentObject() const { return m_currentObject; }
  cModelInstance* GetCurrentModel() const { return m_currentModel; }
  const cVector3& GetCurrentOffset() const { return m_currentOffset; }
  const std::string& GetCursorObjectName(const std::string& name) const;
  cCameraView& GetScreenCamera() { return m_screenCamera; }
  bool UsesOwnCamera() const { return m_useOwnCamera; }

  // The program's cursor pictures are "cursors/<id>.png" in the working
  // folder, else beside the executable. Makers of window cursors, for video drivers without cursors (tests);
  // null restores the pictures and the application's arrow.
  using PictureLoader = platform::CursorHandle (*)(int resourceId);
  using ArrowSource = platform::CursorHandle (*)();
  static void SetWindowCursorMakers(PictureLoader pictures, ArrowSource arrow);
  // The hotspot of a cursor picture, by resource id.
  static void GetHotspot(int resourceId, int& x, int& y);

 private:
  void OnActivationChanged(bool active);
  void ApplyCurrentCursor();
  void ShowWindowCursor(platform::CursorHandle cursor);
  platform::CursorHandle ArrowCursor() const;
  platform::CursorHandle LoadCursorPicture(int resourceId) const;
  void DrawSceneCursor();
  void DrawModelCursor();
  void BindSettings();
  void UnbindSettings();
  bool GetHardwareSetting() const { return m_hardware; }
  bool GetSystemSetting() const { return m_system; }
  void SetHardwareSetting(const bool& on) { SetHardwareCursor(on); }
  void SetSystemSetting(const bool& on) { SetSystemCursor(on); }

  std::map<std::string, std::unique_ptr<cModelInstance>> m_models;
  std::map<std::string, std::string> m_objects;
  std::map<std::string, cVector3> m_offsets;
  std::map<std::string, platform::CursorHandle> m_hardwareCursors;
  cModelInstance* m_currentModel = nullptr;
  cVector3 m_currentOffset{0.0f, 0.0f, 0.0f};
  cCameraView m_screenCamera;
  bool m_useOwnCamera = false;
  std::string m_currentName;
  std::string m_requestedName;
  bool m_visible = false;
  bool m_hardware = false;
  bool m_system = false;
  bool m_sceneMode = false;
  std::unique_ptr<cGameObject> m_sceneRoot;
  cGameObject* m_currentObject = nullptr;
  cColorRGBA m_color;
  platform::CursorHandle m_windowCursor = nullptr;
  bool m_listening = false;
};

cCursorSystem* GetCursorSystem();
