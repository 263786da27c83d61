/*
 * Builds one game location, or a close-up inside one, from its scene and script, and ties it to
 * the saved profile. The services come first, then Init builds the scene objects, then
 * LoadScenario registers items, loads the script and replays saved state. A close-up does all this
 * in its constructor, while the constructor that takes only a name stops after Init and needs
 * LoadScenario called later. Objects registered through AddItem are the first place a dotted path
 * is looked up.
 */
#include "location/cLocationForm.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cWin32Application.h"
#include "gamepanel/SpiritsInventoryManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cIspyEffectsManager.h"
#include "gamepanel/cItemRecord.h"
#include "location/cCloseUpCloser.h"
#include "hints/cGameHintManager.h"
#include "location/cGameLogic.h"
#include "location/cSelectableItems.h"
#include "location/cSublocationList.h"
#include "resources/cResourceManager.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cCachedNameRef.h"
#include "scenario/cDelayManager.h"
#include "scenario/cObjectRef.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cScenarioScriptStorage.h"
#include "scenario/cStateDeclarationCmd.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameRenderTarget.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "shell/cSimpleFormList.h"

namespace {

constexpr float kLocationRenderTargetDepth = -800.0f;
constexpr const char* kCloseUpHolderPrefix = "rt_parent for ";

// Names come from scripts and save data: only plain resource names, never
// paths into other scene nodes or folders.
bool IsPlainLocationName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// The location's node (a child of the same name under the root), else the
// root; null for a scene without either.
const cSceneNode* FindLocationSceneNode(const cSceneResource& scene, const std::string& name) {
  // For "hall" the node "hall/hall" is tried before the scene's root node.
  if (const cSceneNode* node = scene.FindNode(name + "/" + name)) return node;
  return scene.GetRootNode();
}

cSceneResource* FindLocationScene(const std::string& name) {
  return IsPlainLocationName(name) ? cSceneResource::Find(name) : nullptr;
}

// Names up to (not including) the current main location, outermost first.
std::string CursorObjectPath(const cGameObject* object, GameMainForm* screen) {
  // With "key" in "box" directly under the current location the path is "box.key". Without a
  // location to stop at, the walk goes to the top of the tree and the path holds every ancestor.
  const cGameObject* stop = screen ? screen->GetCurrentLocation() : nullptr;
  std::string path;
  for (const cGameObject* node = object; node && node != stop; node = node->GetParent())
    path = path.empty() ? node->GetName() : node->GetName() + "." + path;
  return path;
}

// The holders of the close-ups' render targets stay with the close-ups.
bool IsCloseUpHolder(const cGameObject* child) { return child->GetName().rfind(kCloseUpHolderPrefix, 0) == 0; }

bool ContainsIspyMark(const std::string& name) { return name.find("_ispy_") != std::string::npos; }

}  // namespace

sLocationTransition& GetLocationTransition() {
  static sLocationTransition transition;
  return transition;
}

// Walks up from the object and puts each name in front, leaving out the root's own: "cup" in
// "shelf" under the root gives "shelf.cup". The root itself gives an empty path and true. For a
// null object or one outside the root, path keeps its old value, which is why the text is built
// aside.
bool GetPath(const cGameObject* root, const cGameObject* object, std::string& path) {
  std::string built;
  for (const cGameObject* node = object; node; node = node->GetParent()) {
    if (node == root) {
      path = built;
      return true;
    }
    built = built.empty() ? node->GetName() : node->GetName() + "." + built;
  }
  return false;
}

cLocationForm::cLocationForm(const std::string& name) : cGameForm(name, nullptr) {
  CreateServices();
  Init(name);
}

// The close-up joins the parent's list and moves under its holder before its scenario loads.
// m_parentForm keeps the link to the parent location, since the form's parent in the tree is then
// the holder.
cLocationForm::cLocationForm(cLocationForm* parentForm, const std::string& name)
    : cGameForm(name, parentForm), m_parentForm(parentForm) {
  CreateServices();
  if (parentForm) parentForm->GetSublocations().Add(this);
  Init(name);
  BuildRenderTarget();
  m_loaded = LoadScenario();
}

// Nothing was loaded: no frame of dt 0 is due.
cLocationForm::cLocationForm(const std::string& name, cGameObject* parent)
    : cGameForm(name, parent), m_firstUpdate(true) {
  CreateServices();
}

void cLocationForm::CreateServices() {
  cCachedNameRef::OnLocationFormsChanged();
  m_sublocations = std::make_unique<cSublocationList>(this);
  m_logic = std::make_unique<cGameLogic>(this);
  m_delays = std::make_unique<cDelayManager>(this);
  m_hints = std::make_unique<cGameHintManager>(this);
  m_selectables = std::make_unique<cSelectableItems>();
  m_ispyEffects = new cIspyEffectsManager(this);
}

void cLocationForm::Init(const std::string& name) {
  SetStringPropertyFromCString(this, "ignore", "true");
  m_hidden = new cGameObject("hidden", this);
  m_hidden->SetVisible(false);
  m_camera.SetBounds(cBox3(cVector3(-512, -384, 0), cVector3(512, 384, 1)));
  m_camera.Setup(cBox3(cVector3(-512, -384, 0), cVector3(512, 384, 1)), cMatrix4::Identity());
  // A typo or a stale save must not end the game: the location refuses to
  // load instead (LoadScenario).
  cSceneResource* scene = FindLocationScene(name);
  if (!scene) {
    DK_ERROR("missing location scene: %s", name.c_str());
  } else if (const cSceneNode* node = FindLocationSceneNode(*scene, name)) {
    m_sceneRoot = GetSceneManager()->CreateObject(node, this);
    if (m_sceneRoot) {
      cMatrix4& local = m_sceneRoot->GetTransform().m_local;
      // Scales the depth row only: with an otherwise identity matrix, a child at z 100 lands at z
      // 10, with x and y unchanged. The world matrix must then be marked dirty to pick this up.
      for (int col = 0; col < 4; ++col) local.m[2][col] *= 0.1f;
      m_sceneRoot->GetTransform().m_worldDirty = true;
    }
    SetClickEnableRecursive(this, false);
    SetEnabled(true);
    m_selectables->Build(m_sceneRoot);
  } else {
    DK_ERROR("location scene without a root: %s", name.c_str());
  }
  ResetCamera();
  SetSortOrder(0);
  m_spiritsInventory = std::make_unique<SpiritsInventoryManager>(FindGamePanel(), this);
  if (cWin32Application* application = cWin32Application::Existing()) application->ResetFrameTimer();
  if (scene) cResourceManager::ReleaseResource(scene);
}

void cLocationForm::BuildRenderTarget() {
  if (!m_parentForm) return;
  // The name prefix is what IsCloseUpHolder looks for, so HideSceneObjects leaves this holder in
  // place.
  auto* holder = new cGameObject(kCloseUpHolderPrefix + GetName(), m_parentForm);
  auto* target = new cGameRenderTarget("rt", holder);
  target->SetSortOrder(0);
  target->SetVisible(false);
  target->GetTransform().m_local.SetTranslation(0.0f, 0.0f, kLocationRenderTargetDepth);
  target->GetTransform().m_worldDirty = true;
  m_renderTarget = target;
  SetParent(holder, false);
}

// The close-ups go while the form is whole; the logic before the services
// its script uses.
cLocationForm::~cLocationForm() {
  cCachedNameRef::OnLocationFormsChanged();
  // Only a main location saves here, and only after LoadScenario succeeded, so a form whose scene
  // or script failed does not write its half-built state into the profile.
  if (!m_parentForm) {
    m_sublocations->HideDisappearing();
    GameMainForm* screen = GetGameMainForm();
    if (screen && screen->GetSimpleFormList()) screen->GetSimpleFormList()->FinishClosing();
    if (m_loaded) SaveToProfile();
  }
  LocationFormProfile* record = GetRecord();
  // Another form of the same name may have bound itself to the record since; its binding must
  // stay.
  if (record && record->GetForm() == this) record->DetachForm();
  m_items.clear();
  m_selectables.reset();
  // The panel must not keep using an inventory that goes with this form.
  cGamePanel* panel = FindGamePanel();
  if (panel && m_spiritsInventory && panel->GetActiveInventory() == m_spiritsInventory.get())
    panel->SetActiveInventory(nullptr);
  m_spiritsInventory.reset();
  m_hints.reset();
  m_closer.reset();
  m_sublocations.reset();
  m_logic.reset();
  m_delays.reset();
}

// Finds out, without building a form, whether the name has a scene with a usable node and a script
// with a "startup" state. The scene is released whether or not the node was found, so the check
// keeps no hold on it.
bool cLocationForm::CanLoad(const std::string& name) {
  cSceneResource* scene = FindLocationScene(name);
  if (!scene) return false;
  const bool hasNode = FindLocationSceneNode(*scene, name) != nullptr;
  cResourceManager::ReleaseResource(scene);
  if (!hasNode) return false;
  cScenarioScript* script = GetScenarioScriptStorage()->GetScript(name);
  return script && script->FindState("startup");
}

void cLocationForm::AttachSpiritsInventory(bool attach) {
  if (cGamePanel* panel = FindGamePanel()) panel->SetActiveInventory(attach ? m_spiritsInventory.get() : nullptr);
}

LocationFormProfile* cLocationForm::GetRecord() const {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile ? profile->FindLocation(GetName()) : nullptr;
}

void cLocationForm::BindRecord() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  LocationFormProfile& record = profile->GetLocationRecord(GetName());
  record.SetForm(this, m_sceneRoot);
  if (m_parentForm) record.m_parentLocation = m_parentForm->GetName();
}

// The order matters: AddItem writes object names through GetRecord, so the record is bound first,
// and the items are registered before the script loads. The scene root's direct children go in
// first, then marked objects at any depth, with AddItem dropping the repeats. A false result
// leaves m_loaded unset, which keeps the destructor from saving.
bool cLocationForm::LoadScenario() {
  if (!m_sceneRoot) {
    DK_ERROR("Location \"%s\" has no scene to load", GetName().c_str());
    return false;
  }
  BindRecord();
  AddParentItem("");
  AddScriptableItems(m_sceneRoot);
  m_closer = std::make_unique<cCloseUpCloser>(this);
  if (!m_logic->LoadScript()) return false;
  m_firstUpdate = m_secondUpdate = false;
  RestoreState();
  // Cleared again because RestoreState may have run an Update of its own in between.
  m_firstUpdate = m_secondUpdate = false;
  m_loaded = true;
  return true;
}

// The saved close-up is reopened after the replay but before the inherited flags and the
// zero-length Update, so both of these already run with it in place.
void cLocationForm::RestoreState() {
  // Without saved threads the logic resets the location itself.
  if (!m_logic->LoadScriptThreads()) return;
  LocationFormProfile* record = GetRecord();
  if (!record) return;
  DK_LOG("Location \"%s\" resumes its saved state", GetName().c_str());
  record->Replay();
  GameMainForm* screen = GetGameMainForm();
  if (screen && screen->GetGameObjectsManager()) screen->GetGameObjectsManager()->HideMinigames();
  ReopenSavedCloseUp(*record);
  UpdateInheritedFlags(true, true);
  Update(0.0f);
}

// An empty name means no close-up was open. A name that is not plain, or that yields no form, is
// cleared from the record so that it is not tried again from there.
void cLocationForm::ReopenSavedCloseUp(LocationFormProfile& record) {
  if (record.m_openWindow.empty()) return;
  // A copy, because building the close-up can move the records and leave the reference stale.
  const std::string name = record.m_openWindow;
  cLocationForm* closeUp = IsPlainLocationName(name) ? m_sublocations->GetOrCreate(name) : nullptr;
  if (!closeUp) {
    DK_ERROR("Location \"%s\": saved close-up \"%s\" cannot be opened, dropped", GetName().c_str(), name.c_str());
    // The close-up's own load may have moved the records: look again.
    if (LocationFormProfile* again = GetRecord()) again->m_openWindow.clear();
    return;
  }
  m_sublocations->SetActive(closeUp);
}

bool cLocationForm::GetPath(cGameObject* object, std::string& path) const {
  return m_sceneRoot && ::GetPath(m_sceneRoot, object, path);
}

// Splits at the first dot: "box.lid.lock" takes the first registered item named "box" and looks
// for "lid.lock" below it. Once an item has matched, its result is final, even a null one; the
// scene root is searched with the whole path only when no item has the first name.
cGameObject* cLocationForm::FindObjectByPath(const std::string& path) const {
  const size_t dot = path.find('.');
  const std::string head = path.substr(0, dot);
  for (cGameObject* item : m_items) {
    if (item->GetName() != head) continue;
    return dot == std::string::npos ? item : cObjectRef::FindObjectByPath(path.substr(dot + 1), item);
  }
  return cObjectRef::FindObjectByPath(path, m_sceneRoot);
}

// A dotted name gives at most one object, while a plain one gives every registered item of that
// name.
void cLocationForm::CollectObjects(const std::string& name, std::vector<cGameObject*>& out) const {
  if (name.find('.') != std::string::npos) {
    if (cGameObject* object = FindObject(name)) out.push_back(object);
    return;
  }
  for (cGameObject* item : m_items)
    if (item->GetName() == name) out.push_back(item);
}

cGameObject* cLocationForm::FindISpy(const std::string& name) const {
  cGameObject* object = FindChildRecursive(name);
  if (!object) DK_ERROR("FindISpy: Object \"%s\" does not exist in location \"%s\"", name.c_str(), GetName().c_str());
  return object;
}

cLocationForm* cLocationForm::FindLocationForm(const std::string& name) { return m_sublocations->FindByName(name); }

bool cLocationForm::IsIspyName() const { return ContainsIspyMark(GetName()); }

// Climbs as long as the parent's name has the mark, so the outermost form of an unbroken marked
// run is returned: from "a_ispy_2" in "a_ispy_1" in "hall" that is "a_ispy_1". The form's own name
// is not tested on the way up, so an unmarked form directly inside a marked one gets an answer
// too.
cLocationForm* cLocationForm::GetIspyForm() {
  cLocationForm* form = this;
  while (form->m_parentForm && form->m_parentForm->IsIspyName()) form = form->m_parentForm;
  return form->IsIspyName() ? form : nullptr;
}

void cLocationForm::SetLeaving(bool leaving) {
  m_leaving = leaving;
  if (leaving) m_sublocations->CloseActive(false);
}

cLocationForm* cLocationForm::GetOpenCloseUp() const { return m_sublocations->GetActive(); }

bool cLocationForm::IsBusy() const {
  if (GetOpenCloseUp()) return true;
  GameMainForm* screen = GetGameMainForm();
  return screen && screen->IsInteractionBlocked();
}

float cLocationForm::GetTime() const {
  IScriptProfile* profile = GetScriptProfile();
  return profile ? profile->GetRunningTime(GetName()) : 0.0f;
}

cGameObject* cLocationForm::FindObject(const std::string& text) const {
  cObjectRef ref;
  ref.Resolve(GetName(), text);
  return ref.m_object;
}

bool cLocationForm::IsReady() const { return m_inputSeen && GetState() == gfsWorking && !GetOpenCloseUp(); }

void cLocationForm::AddItemToInventory(const std::string& name, const std::string& argument) {
  cItemRecord record;
  record.name = name;
  record.style = argument;
  record.count = 1;
  AddItemToInventory(record);
}

// Whatever the caller put in startMatrix and fly is replaced. Without a last clicked object the
// record has an identity matrix and does not fly; with one it starts from that object, and only
// the style "silent" suppresses the flight.
void cLocationForm::AddItemToInventory(const cItemRecord& given) {
  cItemRecord record = given;
  record.startMatrix = cMatrix4::Identity();
  record.fly = false;
  if (cGameObject* clicked = m_logic->GetLastClicked()) {
    const cMatrix4& world = clicked->GetTransform().m_world;
    record.startMatrix = world;
    // An object's origin need not be its middle, so the centre of its local bounds, taken into
    // world space, becomes the start point while rotation and scale stay.
    record.startMatrix.SetTranslationRow(world.TransformPoint(clicked->GetTransform().m_localBounds.Center()));
    record.fly = record.style != "silent";
  }
  GameMainForm* screen = GetGameMainForm();
  if (auto* panel = screen ? screen->GetPanel() : nullptr) panel->AddInventoryRecord(record);
}

cSimpleFormList* cLocationForm::GetSimpleForms() const {
  return GetGameMainSimpleForms();
}

cGameForm* cLocationForm::ShowSimpleForm(const std::string& name) {
  cSimpleFormList* forms = GetSimpleForms();
  return forms ? forms->ShowForm(name) : nullptr;
}

// Follows the chain from the main location through each open close-up and ends before this form.
// If this form is not in the chain, every form in it is hidden or shown.
void cLocationForm::HideUnderlyingScenes(bool hide) {
  for (cLocationForm* form = GetGameMainLocation(); form && form != this;
       form = form->GetOpenCloseUp())
    form->HideAllSceneObjects(hide);
}

// A repeated call only sets the property again; the list, the clickables and the record are
// touched once per object.
void cLocationForm::AddItem(cGameObject* object) {
  if (!object) return;
  SetStringPropertyFromCString(object, "scriptable", "true");
  if (std::find(m_items.begin(), m_items.end(), object) != m_items.end()) return;
  m_items.push_back(object);
  m_logic->AddClickable(object);
  LocationFormProfile* record = GetRecord();
  if (!record) return;
  std::string path;
  if (!GetPath(object, path)) {
    DK_LOG("DK_VERIFY FAILED: GetPath(obj, fullname)");
    path.clear();
  }
  // Keyed by plain name, so of two items with the same name the later one's path stays. An empty
  // path marks an object that is not under the scene root.
  record->m_objectNames[object->GetName()] = path;
}

void cLocationForm::AddParentItem(const std::string& name) {
  cGameObject* parent = name.empty() ? m_sceneRoot : FindObject(name);
  if (!parent) {
    DK_LOG("AddParentItem:: Object %s wasn't found", name.c_str());
    return;
  }
  // Copied: registering never changes the children, but stay safe.
  const std::vector<cGameObject*> children = parent->GetChildren();
  for (cGameObject* child : children) AddItem(child);
}

void cLocationForm::AddScriptableItems(cGameObject* object) {
  if (!object) return;
  for (cGameObject* child : object->GetChildren()) {
    if (GetStringProperty(child, "scriptable") == "true") AddItem(child);
    AddScriptableItems(child);
  }
}

void cLocationForm::AddObjectToCursor(const std::string& reference) { ChangeCursorObject(reference, true); }

void cLocationForm::RemoveObjectFromCursor(const std::string& reference) {
  if (!reference.empty()) ChangeCursorObject(reference, false);
}

// The profile keeps the cursor's objects by path, so a reloaded game hangs
// them on the cursor again.
void cLocationForm::ChangeCursorObject(const std::string& reference, bool attach) {
  cGameObject* object = FindObject(reference);
  cGameProfile* profile = GetCurrentGameProfile();
  if (!object || !profile) return;
  GameMainForm* screen = GetGameMainForm();
  const std::string path = CursorObjectPath(object, screen);
  std::vector<std::string>& paths = profile->GetCursorState().objectPaths;
  // Each path is kept once. A detach finds its entry only if the object still yields the path it
  // had when attached.
  const auto found = std::find(paths.begin(), paths.end(), path);
  if (attach && found == paths.end()) paths.push_back(path);
  if (!attach && found != paths.end()) paths.erase(found);
  cCursorManagerBase* cursor = screen ? screen->GetCursorManager() : nullptr;
  if (!cursor) return;
  if (attach)
    cursor->AttachObject(object->GetTransform().m_world, object);
  else
    cursor->DetachObject(object);
}

// Moves children under the invisible m_hidden or back to the form, so their own visible flags are
// not touched. The exceptions count only when hiding.
void cLocationForm::HideSceneObjects(bool hide, const std::vector<cGameObject*>& exceptions) {
  if (!m_hidden) return;
  if (!hide) {
    while (!m_hidden->GetChildren().empty()) m_hidden->GetChildren().back()->SetParent(this, false);
    return;
  }
  m_sublocations->DetachAll();
  // A copy, since SetParent changes the list of children while it is being walked.
  const std::vector<cGameObject*> children = GetChildren();
  for (cGameObject* child : children)
    if (child != m_hidden && !IsCloseUpHolder(child) &&
        std::find(exceptions.begin(), exceptions.end(), child) == exceptions.end())
      child->SetParent(m_hidden, false);
  m_sublocations->AttachAll();
}

// Init calls this too, so building a location also undoes what ZoomIn left in the shared
// transition and fade curve.
void cLocationForm::ResetCamera() {
  m_camera.MoveTo(cVector3(0.0f, 0.0f, 0.0f), 1.0f, false);
  sLocationTransition& transition = GetLocationTransition();
  transition.duration = 0.2f;
  GetSharedFadeCurve().SetPoints({{0.0f, 0.0f}, {0.2f, 0.2f}});
}

void cLocationForm::ZoomIn() {
  cGameObject* target = m_logic->GetLastClicked();
  if (!target) return;
  sLocationTransition& transition = GetLocationTransition();
  // The camera keys and the fade curve below both end at 1.5, this duration, so a change to one
  // needs the others changed as well.
  transition.duration = 1.5f;
  const cVector3 position = target->GetTransform().m_world.GetTranslation();
  m_camera.FollowPath(cVector3(position.x, position.y, 0.0f), {{0.0f, 1.0f}, {0.5f, 1.7f}, {0.9f, 1.9f}, {1.5f, 2.0f}});
  GetSharedFadeCurve().SetPoints({{0.0f, 0.0f}, {0.8f, 0.0f}, {1.5f, 1.5f}});
}
