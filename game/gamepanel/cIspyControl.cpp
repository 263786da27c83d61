/*
 * Joins the on-screen items of one named list to the profile record that holds their found flags.
 * FindRecord is the link: opening, closing, completion and found marks go through it and cope with
 * a missing record. FindItemUnderCursor picks an item and TakeFoundItem marks and hides it. Close
 * plays its clip and sound only once the record is gone, so the record must be erased before Close
 * for a finished list.
 */
#include "gamepanel/cIspyControl.h"

#include <algorithm>

#include "gamepanel/cGamePanel.h"
#include "gamepanel/cIspyManager.h"
#include "location/cLocationForm.h"
#include "resources/cResourceRef.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr const char* kIspyCloseClip = "ispy_close";

float IspyWorldDepth(const cGameObject* object) { return object->GetTransform().m_world.m[3][2]; }

// One hidden ancestor is enough to hide the object, so the whole parent chain is walked.
bool IsIspyEffectivelyVisible(const cGameObject* object) {
  for (; object; object = object->GetParent())
    if (!object->IsVisible()) return false;
  return true;
}

}  // namespace

cGameObject* FindIspyTutorialTarget() {
  GameMainForm* screen = GetGameMainForm();
  cHelpManagerBase* help = screen ? screen->GetHelpManager() : nullptr;
  return help && help->IsTutorialActive() ? help->GetTutorialTarget() : nullptr;
}

bool IsUnderOpenCloseUp(cGameObject* object) {
  cLocationForm* form = FindEnclosingLocationForm(object);
  return form && form->GetOpenCloseUp();
}

cIspyControl::cIspyControl(const std::string& name, cIspyManager* manager) : m_manager(manager), m_name(name) {}

cIspyControl::~cIspyControl() = default;

// Name and type must both match, so controls of different types can share a list name and still
// keep separate records. The pointer leads into the profile's own list, so don't hold it across
// ClearItemsAndRecord, which erases from that list.
cIspyState* cIspyControl::FindRecord() const {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return nullptr;
  for (cIspyState& state : profile->GetIspyStates())
    if (state.name == m_name && state.type == GetTypeName()) return &state;
  return nullptr;
}

const cIspyItemInfo* cIspyControl::FindRecordItem(const std::string& key) const {
  const cIspyState* record = FindRecord();
  if (!record) return nullptr;
  auto it = record->items.find(key);
  return it == record->items.end() ? nullptr : &it->second;
}

bool cIspyControl::IsComplete(bool) {
  const cIspyState* record = FindRecord();
  if (!record) return true;
  // A record without items also counts as complete, since all_of is true for an empty range.
  return std::all_of(record->items.begin(), record->items.end(), [](const auto& entry) { return entry.second.found; });
}

void cIspyControl::CompleteAll() {
  m_items.clear();
  if (cIspyState* record = FindRecord())
    for (auto& entry : record->items) entry.second.found = true;
}

void cIspyControl::OnItemFound(const cIspyItemRef& item) {
  cIspyState* record = FindRecord();
  if (!record) return;
  // A lookup with find leaves unknown keys alone. Indexing would add a new entry, and an unfound
  // one would keep IsComplete false.
  auto it = record->items.find(item.GetKey());
  if (it != record->items.end()) it->second.found = true;
}

void cIspyControl::Open() {
  m_closing = false;
  if (cIspyState* record = FindRecord()) record->active = true;
  PlayAnimation(m_panelObject, "ispy_open");
}

void cIspyControl::Close() {
  m_closing = true;
  if (cIspyState* record = FindRecord()) record->active = false;
  // Used here as a guard before the clip starts. It is false while the record exists, which makes
  // the close silent, and false while the clip is running, so a repeated Close does not restart
  // it.
  if (!IsCloseFinished()) return;
  PlayAnimation(m_panelObject, kIspyCloseClip);
  cSoundRef sound;
  if (sound.SetByName("i_spy_finish")) GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
}

bool cIspyControl::IsCloseFinished() {
  if (!m_closing || FindRecord()) return false;
  // The clip may run as an animation or as a motion, so both must have stopped. Without a panel
  // object there is nothing to wait for.
  return !m_panelObject || (!m_panelObject->GetAnimation().IsPlaying(kIspyCloseClip) &&
                            !m_panelObject->GetMotion().IsPlaying(kIspyCloseClip));
}

bool cIspyControl::AddItem(const cIspyItemRef& item) {
  if (std::find(m_items.begin(), m_items.end(), item) != m_items.end()) return false;
  m_items.push_back(item);
  return true;
}

bool cIspyControl::FindItemUnderCursor(cIspyItemRef& best) {
  if (m_panelObject && !m_panelObject->IsVisible()) return false;
  // A smaller world z is nearer. The depth of an item passed in is the one to beat, so a caller
  // can hand the same reference to several controls and end with the nearest item.
  float bestDepth = best.object ? IspyWorldDepth(best.object) : 10000.0f;
  for (const cIspyItemRef& item : m_items) {
    cGameObject* object = item.object;
    if (!object || !IsClickEnabled(object) || !IsIspyEffectivelyVisible(object)) continue;
    // The separate click shape serves the hit test alone; visibility and depth still come from the
    // item's object.
    cGameObject* shape = item.clickShape ? item.clickShape : object;
    if (!shape->GetTransform().m_shape.HitTest(shape->GetLocalPickRay())) continue;
    if (IsUnderOpenCloseUp(object)) continue;
    // Only a strictly nearer item replaces the held one: against a depth of 50, an item at 40 wins
    // and another at 50 does not. While nothing is held, the depth is not compared.
    if (best.object && !(IspyWorldDepth(object) < bestDepth)) continue;
    if (GetStringProperty(object, "manual") == "true") continue;
    best = item;
    bestDepth = IspyWorldDepth(object);
  }
  return best.object != nullptr;
}

bool cIspyControl::IsItemObject(cGameObject* object) {
  if (!FindRecord()) return false;
  for (const cIspyItemRef& item : m_items) {
    const cIspyItemInfo* info = item.object ? FindRecordItem(item.GetKey()) : nullptr;
    if (!info || info->found) continue;
    if (!object) return true;
    // Climbs from the item towards the root, so asking about a container answers true when an
    // unfound item lies anywhere below it.
    for (cGameObject* up = item.object; up; up = up->GetParent())
      if (up == object) return true;
  }
  return false;
}

bool cIspyControl::ShowHint() {
  cGamePanel* panel = m_manager ? m_manager->GetOwner() : nullptr;
  cHintButton* button = panel ? panel->GetHintButton() : nullptr;
  // An active tutorial's target takes precedence over the list. The result is true even without a
  // button, as it tells that there was something to point at.
  if (cGameObject* target = FindIspyTutorialTarget()) {
    if (button) button->ShowHintAt(2, target->GetTransform().m_world.GetTranslation(), std::string());
    return true;
  }
  // The first item in list order that passes the tests gets the hint, not the nearest one.
  for (const cIspyItemRef& item : m_items) {
    cGameObject* object = item.object;
    if (!object || !object->GetProperties().IsEffectiveVisible() || !object->GetProperties().IsEffectiveEnabled() ||
        !IsClickEnabled(object) || IsUnderOpenCloseUp(object->GetParent()))
      continue;
    if (button) button->ShowHintAt(2, object->GetTransform().m_world.GetTranslation(), std::string());
    return true;
  }
  return false;
}

// Needs a manager, unlike ShowHint. OnItemFound is virtual and runs before the item is hidden, so
// an override still sees it in place.
void cIspyControl::TakeFoundItem(cIspyItemRef& item) {
  m_manager->PlayFindSound();
  OnItemFound(item);
  item.Hide();
  m_manager->SetItemTaken();
}

void cIspyControl::ClearItemsAndRecord() {
  m_items.clear();
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  auto& states = profile->GetIspyStates();
  states.erase(std::remove_if(states.begin(), states.end(),
                              [this](const cIspyState& state) {
                                // This must stay the same test as in FindRecord. Once the record
                                // is erased, FindRecord returns null, IsComplete turns true and
                                // Close may play its clip.
                                return state.name == m_name && state.type == GetTypeName();
                              }),
               states.end());
}
