/*
 * Keeps one control per started list and passes location changes, input and frame time on to them.
 * OnLocationChanged matches the controls to the profile's records; ProcessInput turns a click into
 * a taken item; Update removes finished effects and closed controls. Found effects are created
 * without a parent and attached later, so code that walks them must tell a waiting effect from a
 * finished one.
 */
#include "gamepanel/cIspyManager.h"

#include <algorithm>

#include "devtools/CheatMode.h"
#include "foundation/MathUtils.h"
#include "foundation/cInputManager.h"
#include "gamepanel/SpiritsIspyControl.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gamepanel/cSingleTextIspyControl.h"
#include "gamepanel/cTextIspyControl.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/cGameProfile.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr int kIspyCompleteKey = 0x3D;  // F3
constexpr const char* kFoundEffectClip = "ispy";

cIspyControl* NewTextIspyControl(const std::string& name, cIspyManager* manager) {
  return new cTextIspyControl(name, manager);
}

cIspyControl* NewSingleTextIspyControl(const std::string& name, cIspyManager* manager) {
  return new cSingleTextIspyControl(name, manager);
}

cIspyControl* NewSpiritsIspyControl(const std::string& name, cIspyManager* manager) {
  return new SpiritsIspyControl(name, manager);
}

bool IsIspyInputPressed(int slot, int index) {
  cInputManager* input = GetInputManager();
  return input && input->GetState(slot).IsPressed(index);
}

}  // namespace

cIspyManager::cIspyManager(cGamePanel* owner) : m_owner(owner) {
  m_registry.Register("text", &NewTextIspyControl);
  m_registry.Register("single_text", &NewSingleTextIspyControl);
  m_registry.Register("spirits", &NewSpiritsIspyControl);
  for (cSoundRef& sound : m_findSounds) sound.SetByName("i_spy_find");
  m_foundEffectModel = cSceneResource::Find("ispy_item_found");
}

cIspyManager::~cIspyManager() {
  // Controls go first, while the manager they were given is still whole; the effects go before the
  // model they were created from is released.
  m_controls.clear();
  ClearFoundEffects();
  if (m_foundEffectModel) cResourceManager::ReleaseResource(m_foundEffectModel);
}

void cIspyManager::DropControlsWithoutRecord() {
  cGameProfile* profile = GetCurrentGameProfile();
  for (size_t i = 0; i < m_controls.size();) {
    cIspyControl* control = m_controls[i].get();
    // The index moves on only when the control stays, since erasing shifts the next one into its
    // place. With no current profile every control is dropped.
    if (profile && profile->FindIspyRecord(control->GetName())) {
      ++i;
      continue;
    }
    control->ClearItemsAndRecord();
    control->Close();
    m_controls.erase(m_controls.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void cIspyManager::OnLocationChanged(cLocationForm* form, bool delayed) {
  DropControlsWithoutRecord();
  cLocationForm* ispyForm = form ? form->GetIspyForm() : nullptr;
  // A form without a hidden-object form leaves the remaining controls bound as they were.
  if (!ispyForm) return;
  cGameProfile* profile = GetCurrentGameProfile();
  const cIspyState* record = profile ? profile->FindIspyRecord(ispyForm->GetName()) : nullptr;
  // A list opens only when the player is in the hidden-object form itself. From another form that
  // refers to it, the controls are merely bound to it.
  if (form == ispyForm && record) {
    // A control that already exists for the record is reused, so coming back does not create a
    // second one.
    cIspyControl* control = FindControl(*record);
    if (!control) control = CreateControl(*record);
    if (control) {
      control->SetOpenDelay(delayed ? kDelayedOpen : 0.0f);
      control->Open();
    }
  }
  for (const auto& control : m_controls) control->Bind(ispyForm);
}

void cIspyManager::FinishIspy(cLocationForm* form) {
  cGameProfile* profile = GetCurrentGameProfile();
  const cIspyState* record = profile && form ? profile->FindIspyRecord(form->GetName()) : nullptr;
  if (cIspyControl* control = record ? FindControl(*record) : nullptr) {
    control->Close();
    // The control is destroyed at once instead of waiting in Update for its closing to finish;
    // `control` must not be used after this. The effects below are cleared even when no list was
    // found.
    RemoveControl(control);
  }
  ClearFoundEffects();
}

bool cIspyManager::IsIspyComplete(const std::string& name, bool strict) {
  for (const auto& control : m_controls)
    if (control->GetName() == name && control->IsComplete(strict)) return true;
  return false;
}

bool cIspyManager::IsIspyComplete(const cLocationForm* form, bool strict) {
  return form && IsIspyComplete(form->GetName(), strict);
}

bool cIspyManager::IsIspyObject(cGameObject* object) {
  for (const auto& control : m_controls)
    if (control->IsItemObject(object)) return true;
  return false;
}

void cIspyManager::RefreshControls() {
  for (const auto& control : m_controls) control->FinishFlights();
}

bool cIspyManager::ShowHint() {
  for (const auto& control : m_controls)
    if (control->ShowHint()) return true;
  return false;
}

void cIspyManager::ProcessInput(cGameObject* hovered) {
  // Cleared before any early return, so WasItemTaken speaks only of the latest input pass.
  m_itemTaken = false;
  if (m_controls.empty()) return;
  if (IsCheatMode() && IsIspyInputPressed(cInputManager::kKeyboard, kIspyCompleteKey)) {
    for (const auto& control : m_controls) control->CompleteAll();
    return;
  }
  // The controls get their input before the click is tested for an item.
  for (const auto& control : m_controls) control->ProcessInput();
  if (!IsIspyInputPressed(cInputManager::kMouse, 0)) return;
  cInventoryManagerBase* inventory = m_owner ? m_owner->GetActiveInventory() : nullptr;
  // With an inventory object selected, the click does not take a listed item.
  if (inventory && !inventory->GetSelectedName().empty()) return;
  FindAndTakeItem(hovered);
}

void cIspyManager::FindAndTakeItem(cGameObject* hovered) {
  cIspyItemRef item;
  cIspyControl* finder = nullptr;
  for (const auto& control : m_controls) {
    // The first control that reports an item wins, and the later ones are not asked.
    if (control->FindItemUnderCursor(item)) {
      finder = control.get();
      break;
    }
  }
  if (!finder || FindIspyTutorialTarget() || !item.object) return;
  const float itemDepth = item.object->GetTransform().m_world.m[3][2];
  // A smaller z is nearer to the viewer: a hovered object at -900 covers an item at -500 and
  // blocks the find, while one at -300 does not.
  if (hovered && hovered->GetTransform().m_world.m[3][2] < itemDepth) return;
  finder->TakeFoundItem(item);
  SpawnFoundEffect(item.location, item.object->GetTransform().m_world.GetTranslation());
}

void cIspyManager::Update(float dt) {
  m_foundEffects.erase(std::remove_if(m_foundEffects.begin(), m_foundEffects.end(),
                                      [](const cGameObjectHandle& handle) {
                                        cGameObject* effect = handle.Get();
                                        // A null handle means the effect has already been deleted
                                        // elsewhere, for example with its form; only the entry is
                                        // left to remove.
                                        if (!effect) return true;
                                        // Still waiting for its attachment.
                                        if (!effect->GetParent()) return false;
                                        if (effect->GetMotion().IsAnyPlaying() || effect->GetAnimation().IsAnyPlaying())
                                          return false;
                                        // Reached once neither motions nor animations play. The
                                        // deletion is deferred and the handle dropped at once, so
                                        // an effect is not scheduled twice here.
                                        effect->DeleteLater();
                                        return true;
                                      }),
                       m_foundEffects.end());
  for (size_t i = 0; i < m_controls.size();) {
    cIspyControl* control = m_controls[i].get();
    control->Update(dt);
    if (!control->IsCloseFinished()) {
      ++i;
      continue;
    }
    // The panel object is cleared before the control itself is destroyed, and the index stays put
    // for the one that moves up.
    control->ClearPanelObject();
    m_controls.erase(m_controls.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

cIspyControl* cIspyManager::FindControl(const cIspyState& record) {
  // Name and type must both match: a record that changed type does not get the old control.
  for (const auto& control : m_controls)
    if (control->GetName() == record.name && record.type == control->GetTypeName()) return control.get();
  return nullptr;
}

cIspyControl* cIspyManager::CreateControl(const cIspyState& record) {
  cIspyControl* control = m_registry.Create(m_registry.FindIndex(record.type), record.name, this);
  // The list takes ownership of the new control. A null from the registry is returned to the
  // caller and not stored.
  if (control) m_controls.emplace_back(control);
  return control;
}

void cIspyManager::RemoveControl(cIspyControl* control) {
  m_controls.erase(std::remove_if(m_controls.begin(), m_controls.end(),
                                  [control](const auto& owned) { return owned.get() == control; }),
                   m_controls.end());
}

void cIspyManager::PlayFindSound() {
  // The cast keeps a negative random number from giving a negative index; the remainder is 0, 1 or
  // 2 for the three sounds.
  const cSoundRef& sound = m_findSounds[static_cast<unsigned>(Random()) % m_findSounds.size()];
  if (sound.Get()) GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
}

void cIspyManager::SpawnFoundEffect(cLocationForm* form, const cVector3& position) {
  const cSceneNode* root = m_foundEffectModel ? m_foundEffectModel->GetRootNode() : nullptr;
  cSceneManager* scene = cSceneManager::Existing();
  // Without the model, the scene or a form, the find simply has no effect object.
  if (!root || !scene || !form) return;
  cGameObject* effect = scene->CreateObject(root, nullptr);
  if (!effect) return;
  // Each effect still in the list puts the new one 10 units further forward: -850, then -860, then
  // -870. The z scale of 0.1 flattens it.
  const float depth = -850.0f - 10.0f * static_cast<float>(m_foundEffects.size());
  effect->GetTransform().m_local.SetScaleTranslation(cVector3(position.x, position.y, depth), cVector3(1.0f, 1.0f, 0.1f));
  effect->SetVisible(true);
  PlayAnimation(effect, kFoundEffectClip);
  // Stored before the attachment has run, so ClearFoundEffects can also reach an effect that is
  // still waiting.
  m_foundEffects.push_back(effect->GetHandle());
  scene->PostDeferred(effect, form, SharedPtr<cObjectHandler>());
}

void cIspyManager::ClearFoundEffects() {
  for (const cGameObjectHandle& handle : m_foundEffects) {
    cGameObject* effect = handle.Get();
    if (!effect) continue;
    // An attachment still pending is dropped with the object, so a find in
    // the frame its close-up hides hangs nothing on a deleted form.
    if (!effect->GetParent())
      delete effect;
    else
      effect->DeleteLater();
  }
  m_foundEffects.clear();
}
