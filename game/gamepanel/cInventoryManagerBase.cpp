/*
 * Keeps track of which slots hold items and which item is carried, and passes changes on to the
 * cursor and the open location. Slot events reach the handlers set in BindSlots. A selection is a
 * slot plus a name, and the name can stand alone, so a test for nothing selected needs both. A
 * click sets m_selectionLocked, which blocks cancels until ProcessInput lifts it and so protects
 * the item just picked up. Removals set m_cancelPending instead, to be carried out at the next
 * ProcessInput.
 */
#include "gamepanel/cInventoryManagerBase.h"

#include <algorithm>

#include "devtools/CheatMode.h"
#include "foundation/cInputManager.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cHintButton.h"
#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cModelCache.h"
#include "graphics/cDeviceModel.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cSelectableItems.h"
#include "resources/cTextManager.h"
#include "scene/ISceneHooks.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"

namespace {

cCursorManager* InventoryCursor() {
  cGamePanel* panel = FindGamePanel();
  return panel ? panel->GetGameCursor() : nullptr;
}

bool IsInventoryLogicFrozen() {
  FormsManager* forms = FormsManager::Existing();
  return forms && forms->IsLogicFrozen();
}

// Another speaker's phrases are waiting: items take no clicks.
bool IsOtherSpeakerPending() {
  GameMainForm* screen = GetGameMainForm();
  cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr;
  return dialogs && !dialogs->IsDollSpeaking() && dialogs->HasPendingPhrases();
}

bool AreInventoryCheatKeysHeld() {
  cInputManager* input = cInputManager::Existing();
  if (!input) return false;
  const cInputDeviceState& keys = input->GetState(cInputManager::kKeyboardSummary);
  return keys.IsDown(1) && keys.IsDown(2);
}

}  // namespace

// Compares addresses, so null or a slot that has been emptied and erased from the list gives
// false.
bool cInventoryManagerBase::IsHeld(cInventoryObject* item) const {
  return item && std::find(m_heldItems.begin(), m_heldItems.end(), item) != m_heldItems.end();
}

void cInventoryManagerBase::EraseHeld(cInventoryObject* item) {
  m_heldItems.erase(std::remove(m_heldItems.begin(), m_heldItems.end(), item), m_heldItems.end());
}

bool cInventoryManagerBase::HasItemPicture(const std::string& name) {
  cModelCache* cache = GetModelCache();
  return cache && cache->HasObject(name);
}

// Asks by name, so an item selected without a slot counts too, as long as HasItem still finds one.
bool cInventoryManagerBase::HasSelectedItem() { return !m_selectedName.empty() && HasItem(m_selectedName, 1); }

cInventoryObject* cInventoryManagerBase::FindItem(const std::string& name) const {
  // An empty name stands for no item and must not match a slot without one.
  if (name.empty()) return nullptr;
  for (cInventoryObject* item : m_heldItems)
    if (item->GetItemName() == name) return item;
  return nullptr;
}

bool cInventoryManagerBase::IsAnyItemFlying() const {
  return std::any_of(m_heldItems.begin(), m_heldItems.end(), [](cInventoryObject* item) { return item->IsFlying(); });
}

void cInventoryManagerBase::RefreshAll() {
  for (cInventoryObject* item : m_heldItems) UpdateItemVisibility(item);
}

// With skipEvents the slots are still recorded and managed by the list, but get no handlers. The
// listeners and handlers hold a plain pointer to this manager, so it has to outlive their use.
void cInventoryManagerBase::BindSlots(const std::vector<cInventoryObject*>& slots, bool skipEvents) {
  m_slotList.Bind(std::vector<cGameObject*>(slots.begin(), slots.end()));
  m_slotList.SetCountListener([this] { RefreshAll(); });
  m_slotList.SetRemovalListener([this](cGameObject* slot) { OnSlotRemoved(slot); });
  for (cInventoryObject* slot : slots) {
    m_slotObjects.push_back(slot);
    if (skipEvents) continue;
    auto bind = [slot, this](const char* event, void (cInventoryManagerBase::*handler)(cInventoryObject*)) {
      slot->SetEventHandler(event, SharedPtr<cObjectHandler>(MakeObjectHandler([this, handler](cGameObject* object) {
                              (this->*handler)(static_cast<cInventoryObject*>(object));
                            })));
    };
    bind("click", &cInventoryManagerBase::OnItemClick);
    bind("select", &cInventoryManagerBase::OnItemSelect);
    bind("drop", &cInventoryManagerBase::OnItemDrop);
    bind("check_visible", &cInventoryManagerBase::UpdateItemVisibility);
  }
}

void cInventoryManagerBase::OnItemClick(cInventoryObject* item) {
  if (IsOtherSpeakerPending() || IsInventoryLogicFrozen() || !CanClickItem(item)) return;
  // Read before CancelSelection, which clears m_selectedItem. Clicking the carried item therefore
  // puts it back instead of picking it up again.
  const bool wasSelected = item == m_selectedItem;
  m_inputHandled = true;
  CancelSelection(true);
  if (!IsHeld(item)) return;
  // Set after the cancel above, which it would otherwise block. From here until the next
  // ProcessInput further cancels do nothing.
  m_selectionLocked = true;
  DeselectLocationObject();
  if (IsCheatMode() && AreInventoryCheatKeysHeld()) {
    RemoveItem(item->GetItemName(), 1);
    return;
  }
  if (!wasSelected) SelectItem(item);
}

void cInventoryManagerBase::OnItemSelect(cInventoryObject* item) {
  if (IsInventoryLogicFrozen()) return;
  // Set before the tests below, so a tooltip already showing isn't reset by Update while the event
  // keeps coming, even for the carried item.
  m_inputHandled = true;
  if (!IsHeld(item) || !item->IsEnabled() || item == m_selectedItem) return;
  GameMainForm* screen = GetGameMainForm();
  cTextManager* texts = GetTextManager();
  if (!screen || !texts) return;
  screen->SetCursorText(texts->FindText("default", "inventory", item->GetItemName()));
  m_tooltipShown = true;
}

bool cInventoryManagerBase::ProcessInput() {
  // Runs before the lock is lifted: if an item was clicked since the last call, the cancel has no
  // effect and that item stays on the cursor. The request is used up either way.
  if (m_cancelPending) {
    CancelSelection(true);
    m_cancelPending = false;
  }
  m_selectionLocked = false;
  m_inputHandled = false;
  return false;
}

void cInventoryManagerBase::Update(float dt) {
  GameMainForm* screen = GetGameMainForm();
  // Only the text an item put up: the location's hover text of this frame stays.
  if (!m_inputHandled && m_tooltipShown && !cGamePanel::IsDiaryFlagSet() && screen) {
    screen->ResetCursorText();
    m_tooltipShown = false;
  }
  m_slotList.Update(dt);
}

// The location gets OnDrop with an empty name even if nothing was carried; raiseEvents is handed
// through to it.
void cInventoryManagerBase::CancelSelection(bool raiseEvents) {
  if (m_selectionLocked) return;
  SelectItem(nullptr);
  if (cLocationForm* location = GetGameMainLocation()) location->GetLogic().OnDrop(std::string(), raiseEvents);
}

// Changes only the slot's count; the profile is the derived class's part. The selection is
// cancelled later, not in the middle of the caller's work.
void cInventoryManagerBase::RemoveItem(const std::string& name, int count) {
  cInventoryObject* item = FindItem(name);
  if (!item) return;
  m_cancelPending = true;
  item->AddCountAt(cMatrix4::Identity(), false, -count);
}

void cInventoryManagerBase::OnItemDrop(cInventoryObject* item) {
  if (IsHeld(item)) {
    CancelSelection(true);
    // Removing the slot can call OnSlotRemoved, which erases the item as well; the second erase
    // then finds nothing to do.
    m_slotList.Remove(item, std::string());
    EraseHeld(item);
  }
  UpdateScrollButtons();
}

void cInventoryManagerBase::OnSlotRemoved(cGameObject* slot) {
  auto* item = static_cast<cInventoryObject*>(slot);
  // Only slots bound by BindSlots are emptied for reuse. The selection is cancelled and the arrows
  // refreshed for other objects too.
  if (std::find(m_slotObjects.begin(), m_slotObjects.end(), item) != m_slotObjects.end()) {
    item->SetItem(std::string());
    item->ClearFly();
    EraseHeld(item);
  }
  CancelSelection(true);
  UpdateScrollButtons();
}

// Empties the strip but leaves the profile alone, which LoadFromProfile relies on: it reads the
// saved entries after this call.
void cInventoryManagerBase::Clear(bool deselect) {
  cSceneLockGuard lock;
  if (deselect) SelectItem(nullptr);
  m_slotList.Clear();
  m_heldItems.clear();
  for (cInventoryObject* slot : m_slotObjects) {
    slot->SetItem(std::string());
    slot->ClearFly();
  }
  UpdateScrollButtons();
}

bool cInventoryManagerBase::ResolveItemPicture(const std::string& name, std::string& picture, bool plainOnly) const {
  picture.clear();
  cModelCache* cache = GetModelCache();
  if (!cache) return false;
  // For "key" this tries "key_b" first and then "key"; plainOnly goes straight to "key". On
  // failure the picture is left empty.
  if (!plainOnly) picture = cache->ResolveObjectName(name + "_b");
  if (picture.empty()) picture = cache->ResolveObjectName(name);
  return !picture.empty();
}

// An unresolved picture stays empty, so the engine cursor keeps showing.
cDeviceModel* cInventoryManagerBase::BuildCursorPicture(const std::string& picture) {
  // The new model is handed over to the caller; the uses here pass it on to the cursor.
  return picture.empty() ? nullptr : new cDeviceModel(picture);
}

void cInventoryManagerBase::SelectItemByName(const std::string& name, bool withPicture) {
  // Lifts the click lock so that the cancel below takes effect even right after a click.
  m_selectionLocked = false;
  CancelSelection(true);
  cInventoryObject* item = FindItem(name);
  if (item && withPicture) {
    SelectItem(item);
    return;
  }
  // Only the name is selected from here on, with m_selectedItem left null. This covers items that
  // aren't held and selections without a picture.
  m_selectedName = name;
  if (!withPicture) return;
  std::string picture;
  const bool found = ResolveItemPicture(name, picture, false);
  if (cCursorManager* cursor = InventoryCursor())
    cursor->SetCursorItem(found ? BuildCursorPicture(picture) : nullptr, !found, found);
}

void cInventoryManagerBase::SelectOnCursor(cInventoryObject* item, bool halfOutsideCloseups) {
  // Nothing to do for the item already carried, or for null when neither slot nor name is set. The
  // name is tested so that a name-only selection can still be cleared.
  if ((item && item == m_selectedItem) || (!item && !m_selectedItem && m_selectedName.empty())) return;
  // The old slot is released before m_selectedItem changes, or it would stay marked as selected.
  if (m_selectedItem) m_selectedItem->SetSelected(false);
  cGamePanel* panel = FindGamePanel();
  cCursorManager* cursor = panel ? panel->GetGameCursor() : nullptr;
  if (item) {
    m_selectedItem = item;
    item->SetSelected(true);
    m_selectedName = item->GetItemName();
    std::string picture;
    const bool found = ResolveItemPicture(m_selectedName, picture, false);
    if (cursor) cursor->SetCursorItem(BuildCursorPicture(picture), false, halfOutsideCloseups && found);
    // A hint arrow pointing at this item has done its work once the item is picked up.
    if (cHintButton* hint = panel ? panel->GetHintButton() : nullptr) hint->HideHintArrow(item);
    return;
  }
  m_selectedItem = nullptr;
  if (cursor) cursor->ClearCursorItem();
  m_selectedName.clear();
  DeselectLocationObject();
}

// Without an open location there is nothing to deselect.
void cInventoryManagerBase::DeselectLocationObject() {
  if (cLocationForm* location = GetGameMainLocation()) location->GetSelectableItems().Deselect();
}
