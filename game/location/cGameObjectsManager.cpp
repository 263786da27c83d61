/*
 * Keeps separate name-to-pointer maps for text popups, window popups and minigames. Popups enter
 * through the Add calls, which use the process-wide creators given to SetPopupCreators, and are
 * shown later through one shared lookup; an Add made before the creators are set stores nothing.
 * Minigames are made at the first request instead, under one parent object, and SetPaused acts on
 * that parent alone.
 */
#include "location/cGameObjectsManager.h"

#include "foundation/Log.h"
#include "minigame/MinigamesParentObject.h"
#include "minigame/cMinigameBase.h"
#include "minigame/cMinigameFactory.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"

namespace {

// A function-local static is built on first use, so the creators can be set at any point of
// start-up. Both slots serve every manager in the process.
cGameObjectsManager::PopupCreator& TextPopupCreatorSlot() {
  static cGameObjectsManager::PopupCreator creator;
  return creator;
}

cGameObjectsManager::PopupCreator& WindowPopupCreatorSlot() {
  static cGameObjectsManager::PopupCreator creator;
  return creator;
}

// Popups that show at once, without the others' materials being prepared.
bool IsQuickWindowPopup(const std::string& name) {
  return name == "level_complete_sfx" || name == "ispy_complete" || name == "minigame_effect";
}

// A name already in the map keeps its first popup. A null result is not stored, so a later call
// tries that name again.
void AddObjectsManagerPopup(std::map<std::string, cGameForm*>& popups, const std::string& name,
                            const cGameObjectsManager::PopupCreator& creator) {
  if (popups.count(name) || !creator) return;
  if (cGameForm* popup = creator(name)) popups[name] = popup;
}

}  // namespace

void cGameObjectsManager::SetPopupCreators(PopupCreator text, PopupCreator window) {
  TextPopupCreatorSlot() = std::move(text);
  WindowPopupCreatorSlot() = std::move(window);
}

cGameObjectsManager::cGameObjectsManager() {
  m_minigamesParent = new MinigamesParentObject(MinigamesParentObject::kName, nullptr);
  cSceneManager* scene = GetSceneManager();
  // Without a default camera nothing is posted here and the parent stays detached, the case the
  // destructor's plain delete covers.
  if (cGameObject* camera = scene->GetDefaultCamera())
    scene->PostDeferred(m_minigamesParent, camera, SharedPtr<cObjectHandler>());
}

cGameObjectsManager::~cGameObjectsManager() {
  // Attached: the scene deletes it at its next pass; else nobody would.
  if (m_minigamesParent->GetParent())
    m_minigamesParent->DeleteLater();
  else
    delete m_minigamesParent;
}

void cGameObjectsManager::Clear() {
  m_textPopups.clear();
  m_windowPopups.clear();
  m_minigames.clear();
}

void cGameObjectsManager::SetPaused(bool paused) { m_minigamesParent->SetPaused(paused); }

bool cGameObjectsManager::IsMinigameActive() {
  for (const auto& [name, minigame] : m_minigames)
    if (minigame && (minigame->GetState() == gfsAppear || minigame->GetState() == gfsWorking)) return true;
  return false;
}

bool cGameObjectsManager::IsMinigameOpen() {
  for (const auto& [name, minigame] : m_minigames)
    if (minigame && minigame->IsShowing()) return true;
  return false;
}

void cGameObjectsManager::HideMinigames() {
  for (const auto& [name, minigame] : m_minigames)
    if (minigame) minigame->SetVisible(false);
}

cMinigameBase* cGameObjectsManager::GetMinigame(const std::string& id) {
  // operator[] adds a null entry for a new id and a failed Create leaves it null, hence the null
  // tests in the loops over m_minigames.
  cMinigameBase*& entry = m_minigames[id];
  if (!entry) entry = GetMinigameFactory()->Create(id, m_minigamesParent);
  return entry;
}

void cGameObjectsManager::RemoveMinigame(const std::string& name) {
  auto it = m_minigames.find(name);
  if (it == m_minigames.end()) return;
  DK_LOG("Minigame \"%s\" removed from GameObjectManager", name.c_str());
  m_minigames.erase(it);
}

void cGameObjectsManager::AddTextPopup(const std::string& name) {
  AddObjectsManagerPopup(m_textPopups, name, TextPopupCreatorSlot());
}

void cGameObjectsManager::AddWindowPopup(const std::string& name) {
  AddObjectsManagerPopup(m_windowPopups, name, WindowPopupCreatorSlot());
}

cGameForm* cGameObjectsManager::ShowPopupOf(std::map<std::string, cGameForm*>& popups, const std::string& name) {
  // The cursor text is reset even when the name turns out to be unknown and null is returned.
  if (GameMainForm* screen = GetGameMainForm()) screen->ResetCursorText();
  auto it = popups.find(name);
  if (it == popups.end()) return nullptr;
  it->second->Show();
  return it->second;
}

cGameForm* cGameObjectsManager::ShowTextPopup(const std::string& name) { return ShowPopupOf(m_textPopups, name); }

cGameForm* cGameObjectsManager::ShowWindowPopup(const std::string& name) {
  // A quick popup leaves the flag alone: showing "ispy_complete" first prepares nothing, and the
  // next other name still runs the whole pass.
  if (!m_windowPopupsPrepared && !IsQuickWindowPopup(name)) {
    // The popup needs no null test, as AddObjectsManagerPopup stores no null pointers.
    for (const auto& [popupName, popup] : m_windowPopups) popup->PrepareMaterials();
    m_windowPopupsPrepared = true;
  }
  return ShowPopupOf(m_windowPopups, name);
}
