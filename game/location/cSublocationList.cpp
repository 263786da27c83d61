/*
 * Owns the close-up forms of one location and keeps track of the open one in m_active. GetOrCreate
 * builds a form and places it in depth, Open or SetActive makes it current, and CloseActive or
 * Update lets go of it again. Searches recurse through each close-up's own list, while saving,
 * resetting and detaching address the direct close-ups here. DetachAll and AttachAll work as a
 * pair through m_detachedParents.
 */
#include "location/cSublocationList.h"

#include <algorithm>

#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scenario/cCachedNameRef.h"
#include "shell/GameMainForm.h"

namespace {

constexpr float kCloseUpDepthStep = 150.0f;

// World matrices from the top of the tree down to the object.
void RefreshSublocationWorld(cGameObject* object) {
  // Collected from the object upwards, then walked in reverse, so each parent's matrix is fresh
  // before its child is computed from it. A null object gives an empty chain.
  std::vector<cGameObject*> chain;
  for (cGameObject* node = object; node; node = node->GetParent()) chain.push_back(node);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    bool force = true;
    (*it)->GetTransform().UpdateWorld(force);
  }
}

void ResetSublocationCursorText() {
  if (GameMainForm* screen = GetGameMainForm()) screen->ResetCursorText();
}

}  // namespace

cSublocationList::~cSublocationList() {
  // The list is emptied before the first delete, so code that runs during a form's destruction
  // finds no half-deleted close-ups, and changes to the list cannot disturb this loop.
  std::vector<cLocationForm*> closeUps;
  closeUps.swap(m_closeUps);
  m_active = nullptr;
  for (cLocationForm* form : closeUps) delete form;
}

// Adding a form twice does nothing, and the cached name references are told only of a real change.
void cSublocationList::Add(cLocationForm* form) {
  if (std::find(m_closeUps.begin(), m_closeUps.end(), form) != m_closeUps.end()) return;
  m_closeUps.push_back(form);
  cCachedNameRef::OnLocationFormsChanged();
}

cLocationForm* cSublocationList::GetOrCreate(const std::string& name) {
  for (cLocationForm* form : m_closeUps)
    if (form->GetName() == name) return form;
  auto* form = new cLocationForm(m_owner, name);
  if (!form->IsLoaded()) {
    // The form may already be in the list at this point, so its pointer is taken out before the
    // delete; if it is not there, the erase does nothing.
    m_closeUps.erase(std::remove(m_closeUps.begin(), m_closeUps.end(), form), m_closeUps.end());
    delete form;
    return nullptr;
  }
  PlaceInFront(form);
  return form;
}

void cSublocationList::PlaceInFront(cLocationForm* closeUp) const {
  cGameObject* root = closeUp->GetSceneRoot();
  cGameObject* ownerRoot = m_owner->GetSceneRoot();
  if (!root || !ownerRoot) return;
  RefreshSublocationWorld(ownerRoot);
  RefreshSublocationWorld(root);
  cMatrix4 world = root->GetTransform().m_world;
  // Only the depth changes; x and y stay as the scene has them. With an owner at z = 0 the
  // close-up lands at -150, and a close-up of that one at -300. Both chains are refreshed first
  // because the world matrices are read here.
  world.m[3][2] = ownerRoot->GetTransform().m_world.m[3][2] - kCloseUpDepthStep;
  root->GetTransform().SetWorldMatrix(world);
  RefreshSublocationWorld(root);
}

cLocationForm* cSublocationList::Open(cLocationForm* form) {
  ResetSublocationCursorText();
  // Set before Show, so code that runs inside Show already sees this form as the open one. A null
  // form just clears the record.
  m_active = form;
  if (form) form->Show();
  return form;
}

void cSublocationList::SetActive(cLocationForm* form) {
  m_active = form;
  if (form) form->SetVisible(true);
}

bool cSublocationList::Update() {
  if (m_active && !m_active->IsVisible()) m_active = nullptr;
  return true;
}

void cSublocationList::CloseActive(bool cascade) {
  // A close-up in any other state is left alone, and the call falls through to the owner.
  if (m_active && m_active->GetState() == gfsWorking) {
    // Kept aside so that the calls after Hide reach the same form even if m_active changes
    // meanwhile.
    cLocationForm* closing = m_active;
    if (cascade) closing->SetExitToRoot(false);
    closing->Hide();
    // Set to true whatever it was before, not put back to an earlier value.
    if (cascade) closing->SetExitToRoot(true);
    closing->SetVisible(false);
    m_active = nullptr;
    return;
  }
  // An owner without a parent location is never hidden from here.
  if (m_owner->GetParentLocation() && m_owner->GetState() == gfsWorking) m_owner->Hide();
}

void cSublocationList::HideDisappearing() {
  for (cLocationForm* form = m_active; form; form = form->GetOpenCloseUp())
    if (form->GetState() == gfsDisappear) form->SetVisible(false);
}

// First climbs from the object to make sure it lies below the owner, then asks the close-ups, so
// the deepest match wins and the owner is the fallback. An object in a close-up taken out by
// DetachAll no longer reaches the owner and gives null.
cLocationForm* cSublocationList::FindFormOf(cGameObject* object) {
  cGameObject* node = object;
  while (node && node != m_owner) node = node->GetParent();
  if (!node) return nullptr;
  for (cLocationForm* form : m_closeUps)
    if (cLocationForm* found = form->GetSublocations().FindFormOf(object)) return found;
  return m_owner;
}

cLocationForm* cSublocationList::FindByName(const std::string& name) {
  if (m_owner->GetName() == name) return m_owner;
  for (cLocationForm* form : m_closeUps)
    if (cLocationForm* found = form->GetSublocations().FindByName(name)) return found;
  return nullptr;
}

// Parents are remembered by position in the list, so close-ups must not be removed or reordered
// before AttachAll. One added in between has no record and goes to the owner.
void cSublocationList::DetachAll() {
  m_detachedParents.clear();
  for (cLocationForm* form : m_closeUps) {
    m_detachedParents.push_back(form->GetParent());
    form->SetParent(nullptr, false);
  }
}

// Back where each was: its holder, its render target or the owner.
void cSublocationList::AttachAll() {
  for (size_t i = 0; i < m_closeUps.size(); ++i) {
    cGameObject* parent = i < m_detachedParents.size() && m_detachedParents[i] ? m_detachedParents[i] : m_owner;
    m_closeUps[i]->SetParent(parent, false);
  }
  m_detachedParents.clear();
}

void cSublocationList::SaveAll() {
  for (cLocationForm* form : m_closeUps) form->SaveToProfile();
}

void cSublocationList::ResetAll() {
  for (cLocationForm* form : m_closeUps) form->GetLogic().ResetLocation();
}
