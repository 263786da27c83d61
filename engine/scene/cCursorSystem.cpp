/*
 * Keeps a table of named cursors and shows one of them as a scene object, a model or a window
 * cursor. SetCursor only records a request; the next Update turns it into the current model,
 * object and offset, then advances the animation and moves the object to the mouse, and Draw
 * renders it. Hardware mode takes precedence over system mode, and in either of them Draw does
 * nothing because the window shows the cursor. Each handle given to the window is also remembered,
 * so that the destructor can detach it before freeing it.
 */
#include "scene/cCursorSystem.h"

#include "foundation/FileSystem.h"
#include "foundation/PropertyBinding.h"
#include "foundation/StringUtils.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cModelInstance.h"
#include "platform/SdlCursor.h"
#include "resources/cResourceManager.h"
#include "scene/cCursorAnimation.h"
#include "scene/cGameCamera.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

const char* const kHardwareKey = "hardware_cursor";
const char* const kSystemKey = "system_cursor";
const char* const kCursorAnimation = "cursor_animation";
// Length of "cursors.g_", the prefix of a cursor's model text.
const size_t kObjectPrefixLength = 10;
// World z of a cursor drawn as a model. InitScreenCamera puts the camera at z -1000, so the model
// lies 995 units in front of it, inside the 1 to 2000 depth range.
const float kModelDepth = -5.0f;

// Shared by the whole program rather than held by the instance, so they can be set before the
// cursor system exists.
cCursorSystem::PictureLoader g_pictureLoader = nullptr;
cCursorSystem::ArrowSource g_arrowSource = nullptr;

}  // namespace

cCursorSystem* GetCursorSystem() { return cCursorSystem::Instance(); }

cCursorSystem::cCursorSystem() {
  InitScreenCamera();
  BindSettings();
  GetWin32Application()->AddActivationListener(
      cApplication::ActivationListener(this, &cCursorSystem::OnActivationChanged));
  m_listening = true;
}

cCursorSystem::~cCursorSystem() {
  UnbindSettings();
  if (m_listening && cWin32Application::IsAlive())
    cWin32Application::Existing()->RemoveActivationListener(
        cApplication::ActivationListener(this, &cCursorSystem::OnActivationChanged));
  // The window must not keep showing a handle freed here.
  if (cWin32Application::IsAlive()) {
    // Several names may share a handle, so the map is searched by handle and not by m_currentName.
    for (const auto& [name, handle] : m_hardwareCursors)
      if (handle && handle == m_windowCursor) cWin32Application::Existing()->SetCursor(nullptr);
  }
  for (const auto& [name, handle] : m_hardwareCursors) platform::FreeCursor(handle);
  // The device remembers the view it applied last.
  if (cCameraView::GetCurrent() == &m_screenCamera) cCameraView::ForgetCurrent();
  // The raw pointers refer into the scene tree and the model table, so each is cleared before its
  // owner goes.
  m_currentObject = nullptr;
  m_sceneRoot.reset();
  m_currentModel = nullptr;
  m_models.clear();
}

void cCursorSystem::BindSettings() {
  cApplicationConfig* config = GetApplicationConfig();
  config->AddSavedName(kHardwareKey);
  config->AddSavedName(kSystemKey);
  cBindingTable& values = config->GetValues();
  BindBoolPropertyMethods(values, kHardwareKey, this, &cCursorSystem::GetHardwareSetting,
                          &cCursorSystem::SetHardwareSetting);
  BindBoolPropertyMethods(values, kSystemKey, this, &cCursorSystem::GetSystemSetting,
                          &cCursorSystem::SetSystemSetting);
}

// The bindings call methods of this object, so they must be replaced before it is destroyed.
// Nothing is left to replace once the configuration itself is gone.
void cCursorSystem::UnbindSettings() {
  if (!cApplicationConfig::IsAlive()) return;
  // Text holders keep the current values for saving.
  cBindingTable& values = cApplicationConfig::Existing()->GetValues();
  InstallBinding(values, kHardwareKey, new cTextBinding());
  InstallBinding(values, kSystemKey, new cTextBinding());
}

// Defining a name again reuses its model instance, so m_currentModel stays valid if that cursor is
// being shown.
void cCursorSystem::DefineCursor(const std::string& name, const std::string& model) {
  std::unique_ptr<cModelInstance>& entry = m_models[name];
  if (!entry) entry = std::make_unique<cModelInstance>();
  entry->SetModelWithMaterials(model);
  cResource* shader = cResourceManager::FindShader("default");
  entry->SetShader(shader);
  if (shader) cResourceManager::ReleaseResource(shader);
  // "cursors.g_hand" gives the object name "hand"; a text of 10 characters or fewer gives an empty
  // name.
  m_objects[name] = model.size() > kObjectPrefixLength ? model.substr(kObjectPrefixLength) : std::string();
}

void cCursorSystem::SetCursorOffset(const std::string& name, const cVector3& offset) { m_offsets[name] = offset; }

const std::string& cCursorSystem::GetCursorObjectName(const std::string& name) const {
  static const std::string none;
  auto it = m_objects.find(name);
  return it == m_objects.end() ? none : it->second;
}

void cCursorSystem::SetWindowCursorMakers(PictureLoader pictures, ArrowSource arrow) {
  g_pictureLoader = pictures;
  g_arrowSource = arrow;
}

void cCursorSystem::GetHotspot(int resourceId, int& x, int& y) {
  // The pictures are 32 by 32; these are the points that touch.
  switch (resourceId) {
    case 101: x = 16, y = 16; break;  // light
    case 103: x = 16, y = 31; break;  // down
    case 104: x = 10, y = 1; break;   // hand
    case 105: x = 12, y = 12; break;  // lens
    case 107: x = 16, y = 0; break;   // up
    case 108: x = 31, y = 0; break;   // ur
    default: x = 0, y = 0; break;     // 102 arrow, 106 ul
  }
}

// An installed loader replaces the files completely. Otherwise id 104 is tried as
// "cursors/104.png" with hotspot 10, 1, and then under the same name in the executable's folder.
platform::CursorHandle cCursorSystem::LoadCursorPicture(int resourceId) const {
  if (g_pictureLoader) return g_pictureLoader(resourceId);
  int hotX = 0, hotY = 0;
  GetHotspot(resourceId, hotX, hotY);
  const std::string file = "/" + std::to_string(resourceId) + ".png";
  if (platform::CursorHandle cursor = platform::LoadCursorImage("cursors" + file, hotX, hotY)) return cursor;
  return platform::LoadCursorImage(GetModuleFolder() + "/cursors" + file, hotX, hotY);
}

void cCursorSystem::AddHardwareCursor(const std::string& name, int resourceId) {
  // A null handle from a failed load counts as present too, so the file is not tried again.
  // Returning here also keeps a stored handle from being overwritten before the destructor can
  // free it.
  if (m_hardwareCursors.count(name)) return;
  m_hardwareCursors[name] = LoadCursorPicture(resourceId);
}

void cCursorSystem::LoadCursorScene(bool useScene) {
  m_sceneMode = useScene;
  cSceneResource* scene = cSceneResource::Find("cursors");
  if (!scene) return;
  // The current object belongs to the old scene tree, which the reset below destroys.
  m_currentObject = nullptr;
  m_sceneRoot.reset(GetSceneManager()->CreateObject(scene->GetRootNode(), nullptr));
  if (m_sceneRoot) {
    // All cursors of the scene start hidden; ApplyCurrentCursor then shows just the selected one.
    for (cGameObject* child : m_sceneRoot->GetChildren()) child->SetVisible(false);
  }
  cResourceManager::ReleaseResource(scene);
}

// Gives null, which hides the cursor, when there is neither an installed source nor an
// application.
platform::CursorHandle cCursorSystem::ArrowCursor() const {
  if (g_arrowSource) return g_arrowSource();
  cWin32Application* app = cWin32Application::Existing();
  return app ? app->GetArrowCursor() : nullptr;
}

void cCursorSystem::ShowWindowCursor(platform::CursorHandle cursor) {
  m_windowCursor = cursor;
  GetWin32Application()->SetCursor(cursor);
}

void cCursorSystem::OnActivationChanged(bool active) {
  // In these modes the window already shows a cursor of its own, which activation must not
  // replace.
  if (m_hardware || m_system) return;
  // While inactive the drawn cursor stands still, so the system arrow shows.
  ShowWindowCursor(active ? nullptr : ArrowCursor());
}

// Brings the scene object and the window cursor in line with the modes, which is why the mode
// setters call it with the unchanged m_visible. Hardware mode shows the picture stored for the
// current name, and a name without an entry falls through to the arrow. System mode shows the
// arrow. With neither mode the window cursor stays hidden even when visible is true, since Draw
// supplies the picture.
void cCursorSystem::SetVisible(bool visible) {
  m_visible = visible;
  if (m_currentObject) m_currentObject->SetVisible(visible && !m_hardware && !m_system);
  if (m_hardware) {
    auto it = m_hardwareCursors.find(m_currentName);
    if (it != m_hardwareCursors.end()) {
      ShowWindowCursor(visible ? it->second : nullptr);
      return;
    }
  } else if (!m_system) {
    ShowWindowCursor(nullptr);
    return;
  }
  ShowWindowCursor(visible ? ArrowCursor() : nullptr);
}

void cCursorSystem::SetHardwareCursor(bool on) {
  if (on == m_hardware) return;
  m_hardware = on;
  m_requestedName = m_currentName;
  SetVisible(m_visible);
}

void cCursorSystem::SetSystemCursor(bool on) {
  m_system = on;
  SetVisible(m_visible);
}

// Does its work only when the requested name differs from the current one. The model and object
// are selected in hardware mode as well, with the object kept hidden, so they are ready when
// SetVisible runs after the mode is switched off.
void cCursorSystem::ApplyCurrentCursor() {
  if (m_requestedName == m_currentName) return;
  m_currentName = m_requestedName;
  if (m_hardware) {
    auto it = m_hardwareCursors.find(m_currentName);
    ShowWindowCursor(it != m_hardwareCursors.end() ? it->second : ArrowCursor());
  }
  auto model = m_models.find(m_currentName);
  if (model == m_models.end()) return;
  m_currentModel = model->second.get();
  auto offset = m_offsets.find(m_currentName);
  if (offset != m_offsets.end()) m_currentOffset = offset->second;
  if (!m_sceneMode || !m_sceneRoot) return;

  // The old object is hidden before the lookup, so it disappears even if the new name has no
  // object in the scene.
  if (m_currentObject) m_currentObject->SetVisible(false);
  m_currentObject = m_sceneRoot->FindChild(GetCursorObjectName(m_currentName));
  if (m_currentObject) {
    m_currentObject->SetVisible(!m_hardware && !m_system);
    m_currentObject->GetAnimation().Play(kCursorAnimation);
    m_currentObject->GetMotion().Play(kCursorAnimation);
    UpdatePosition();
  }
  // A step of zero length updates the tree for the new selection without advancing its animation.
  m_sceneRoot->Update(0.0f);
}

void cCursorSystem::Update(float dt) {
  // Comes first so that a request made since the last update takes effect in this one, even in
  // hardware mode, where the rest is skipped.
  ApplyCurrentCursor();
  if (m_hardware) return;
  if (m_currentModel) cCursorAnimation::Update(m_currentModel, dt);
  if (m_sceneMode && m_sceneRoot) m_sceneRoot->Update(dt);
  UpdatePosition();
}

// Places the current object at the x and y of the pick ray's origin plus the cursor's offset,
// while z comes from the offset alone. A ray origin of 200, 150 with offset 4, -2, 3 gives 204,
// 148, 3. The colour is written again each time, so changes made through GetColor show up here.
void cCursorSystem::UpdatePosition() {
  if (!m_sceneMode || !m_currentObject) return;
  cSceneManager* scene = GetSceneManager();
  cGameObject* camera = scene->GetDefaultCamera();
  const cRay ray = camera ? camera->GetLocalPickRay() : scene->GetPickRay();
  cMatrix4 world = cMatrix4::Identity();
  world.SetTranslation(ray.origin.x + m_currentOffset.x, ray.origin.y + m_currentOffset.y, m_currentOffset.z);
  m_currentObject->GetTransform().SetWorldMatrix(world);
  m_currentObject->GetTransform().SetColor(m_color);
  scene->UpdateVisibility(m_sceneRoot.get());
}

void cCursorSystem::Draw() {
  if (m_hardware || !m_visible || m_system) return;
  if (m_sceneMode)
    DrawSceneCursor();
  else
    DrawModelCursor();
}

void cCursorSystem::DrawSceneCursor() {
  if (!m_currentObject || !cDirectXGraphics::IsAlive()) return;
  cCameraView* camera = &m_screenCamera;
  if (!m_useOwnCamera) {
    // A default camera that is missing or is not a cGameCamera leaves the screen camera in use.
    if (auto* sceneCamera = dynamic_cast<cGameCamera*>(GetSceneManager()->GetDefaultCamera()))
      camera = &sceneCamera->GetView();
  }
  cDirectXGraphics* graphics = GetGraphics();
  const bool depth = graphics->GetZEnable();
  // Without the depth test the cursor is drawn over whatever is already on screen; the former
  // state is put back afterwards for later drawing.
  graphics->SetZEnable(false);
  // Applied here as well, so that the view is in force whatever the renderer
  // does with the entries' camera.
  camera->Apply();
  cRenderEntryList entries;
  GetSceneManager()->RenderObject(m_currentObject, entries, camera);
  graphics->SetZEnable(depth);
}

// Uses the screen camera whatever m_useOwnCamera says. The mouse position is turned into world x
// and y through that camera's pick ray, so the same camera must be applied for the model to appear
// under the mouse.
void cCursorSystem::DrawModelCursor() {
  cGraphicsTransforms* transforms = GetGraphicsTransforms();
  if (!m_currentModel || !transforms || !cDirectXGraphics::IsAlive() || !cGraphics::Device()) return;
  const cInputVector& mouse = GetInputManager()->GetPosition(cInputManager::kMousePosition);
  const cRay ray = m_screenCamera.GetPickRay(mouse.x, mouse.y, cMatrix4::Identity());
  m_screenCamera.Apply();
  cMatrix4 world = cMatrix4::Identity();
  world.SetTranslation(ray.origin.x + m_currentOffset.x, ray.origin.y + m_currentOffset.y, kModelDepth);
  transforms->SetWorldMatrix(world);
  cDirectXGraphics* graphics = GetGraphics();
  const bool depth = graphics->GetZEnable();
  const bool lighting = graphics->GetLighting();
  graphics->SetZEnable(false);
  graphics->SetLighting(false);
  m_currentModel->Draw(1.0f, 1.0f, 1.0f, 1.0f);
  graphics->SetZEnable(depth);
  graphics->SetLighting(lighting);
}

// Sets up an orthographic view with one unit per pixel of the game rectangle. Without graphics, or
// while the rectangle's width or height is not positive, 1024 by 768 is used.
void cCursorSystem::InitScreenCamera() {
  float right = 1024.0f, bottom = 768.0f;
  if (cDirectXGraphics* graphics = cDirectXGraphics::Existing()) {
    const int32_t* rect = graphics->GetGameRect();
    if (rect[2] > 0 && rect[3] > 0) right = float(rect[2]), bottom = float(rect[3]);
  }
  m_screenCamera.SetOrtho(0.0f, 0.0f, right, bottom, 1.0f, 2000.0f);
  cMatrix4 camera = cMatrix4::Identity();
  camera.SetTranslation(0.0f, 0.0f, -1000.0f);
  camera.LookAt(cVector3(0.0f, 0.0f, 0.0f));
  m_screenCamera.SetCameraMatrix(camera);
  m_screenCamera.ResetViewport();
  // Scene cursors go back to the default camera until SetCameraRect is called.
  m_useOwnCamera = false;
}

// Replaces the screen camera's view and makes scene cursors use it until UseSceneCamera or
// InitScreenCamera is called. The depth range follows the default camera's properties; each one
// that is absent or empty keeps its default of 1 or 2000.
void cCursorSystem::SetCameraRect(float x0, float x1, float y0, float y1, const platform::sRdViewport& viewport) {
  float zNear = 1.0f, zFar = 2000.0f;
  if (cGameObject* camera = GetSceneManager()->GetDefaultCamera()) {
    std::string text;
    if (camera->GetProperty("znear", text) && !text.empty()) zNear = ParseFloat(text);
    if (camera->GetProperty("zfar", text) && !text.empty()) zFar = ParseFloat(text);
  }
  m_screenCamera.SetScreenView(x0, x1, y0, y1, zNear, zFar, viewport);
  m_useOwnCamera = true;
}
