/*
 * Runs an inventory in which a slot starts as a disabled shadow and counts up as units are found.
 * Rebuild has to collect the slots before LoadFromProfile can put entries into them. AddItem
 * splits by style: a shadow claims a slot, anything else works on a slot already held. Slot and
 * location record change together, so LoadFromProfile can rebuild the display by replaying the
 * record through AddItem. For units that fly, the picture change waits in m_pendingPictures until
 * Update sees the flight end.
 */
#include "gamepanel/SpiritsInventoryManager.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cPanelEffects.h"
#include "location/cLocationForm.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"

namespace {

constexpr const char* kSpiritsPanelName = "spirits_panel";
constexpr const char* kSpiritsShadowStyle = "shadow";

// The manager whose handlers the panel's spirits slots call: every location
// has its own, the slots are the panel's.
const SpiritsInventoryManager* g_spiritsSlotBinder = nullptr;

bool IsSpiritsLeftPressedNow() {
  cInputManager* input = cInputManager::Existing();
  return input && input->GetState(cInputManager::kMouse).IsPressed(0);
}

void RefreshSpiritsVisibility(cGameObject* object) {
  if (cSceneManager* scene = cSceneManager::Existing()) scene->UpdateVisibility(object);
}

}  // namespace

SpiritsInventoryManager::SpiritsInventoryManager(cGameObject* panel, cLocationForm* locationForm)
    : cInventoryManagerBase(panel), m_locationForm(locationForm) {
  // With a null panel the handle stays unset, which is what makes Rebuild look the panel up later.
  if (panel) m_panelHandle = panel->GetHandle();
  Clear(false);
}

// Emptied slots take no input, so no event reaches this manager once gone.
SpiritsInventoryManager::~SpiritsInventoryManager() {
  // The binder is whichever manager last bound the slots in Rebuild. A location destroyed after
  // another one has bound them must leave them alone.
  if (g_spiritsSlotBinder != this) return;
  g_spiritsSlotBinder = nullptr;
  if (m_panelHandle.Get()) Clear(false);
}

cGameObject* SpiritsInventoryManager::GetSpiritsPanel() const {
  cGameObject* panel = m_panelHandle.Get();
  return panel ? panel->FindChildRecursive(kSpiritsPanelName) : nullptr;
}

// Queries and removals pass false, so asking about a location does not create a record for it; the
// adding paths pass true. The result is null without a current profile or a location form, and
// callers then skip the bookkeeping.
LocationFormProfile* SpiritsInventoryManager::Record(bool create) const {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile || !m_locationForm) return nullptr;
  if (create) return &profile->GetLocationRecord(m_locationForm->GetName());
  return profile->FindLocation(m_locationForm->GetName());
}

bool SpiritsInventoryManager::HasItem(const std::string& name, int count) {
  LocationFormProfile* record = Record(false);
  // The recorded count includes the shadow, hence the extra one: asking for 2 found units needs a
  // recorded count of 3.
  return record && record->HasItemCount(name, count + 1);
}

// ---- Frame -----------------------------------------------------------------

bool SpiritsInventoryManager::ProcessInput() {
  if (m_selectedItem) m_selectedItem->OnInput();
  if (IsSpiritsLeftPressedNow()) DropOnShadowPanelPress();
  cInventoryManagerBase::ProcessInput();
  return false;
}

// A press on the panel while a shadow is shown puts the carried item back
// without the location's drop events.
void SpiritsInventoryManager::DropOnShadowPanelPress() {
  // A disabled held item is a shadow with nothing found yet. Rebuild gives all slots the same
  // frame, the whole spirits panel, so one such item is enough to make a press anywhere on the
  // panel drop the selection.
  for (cInventoryObject* item : m_heldItems) {
    if (item->IsEnabled() || !IsMouseOverObject(item->GetFrame())) continue;
    SelectItem(nullptr);
    return;
  }
}

void SpiritsInventoryManager::Update(float dt) {
  // The predicate also does the work: an item that has landed gets its real picture and leaves the
  // list in the same pass, while one still flying stays for a later frame.
  m_pendingPictures.erase(std::remove_if(m_pendingPictures.begin(), m_pendingPictures.end(),
                                         [](cInventoryObject* item) {
                                           if (item->IsFlying()) return false;
                                           item->SetPicture(item->GetItemName());
                                           return true;
                                         }),
                          m_pendingPictures.end());
  cInventoryManagerBase::Update(dt);
}

void SpiritsInventoryManager::Rebuild() {
  if (m_bound) return;
  // A location made before the panel existed finds it now.
  if (!m_panelHandle.IsSet())
    if (cGamePanel* panel = FindGamePanel()) {
      m_owner = panel;
      m_panelHandle = panel->GetHandle();
    }
  if (cGameObject* frame = GetSpiritsPanel()) {
    std::vector<cGameObject*> objects;
    frame->CollectNumberedDescendants(objects, "inventory_0", 1);
    std::vector<cInventoryObject*> slots;
    for (cGameObject* object : objects)
      if (auto* slot = dynamic_cast<cInventoryObject*>(object)) slots.push_back(slot);
    DK_LOG("Spirits Inventory: Slots=%d", static_cast<int>(slots.size()));
    BindSlots(slots, false);
    // The frame is the area DropOnShadowPanelPress tests the mouse against.
    for (cInventoryObject* slot : slots) slot->SetFrame(frame);
    g_spiritsSlotBinder = this;
  }
  SelectItem(nullptr);
  for (cInventoryObject* item : m_heldItems) item->RefreshCountText();
  if (cGameObject* panel = m_panelHandle.Get()) RefreshSpiritsVisibility(panel);
  RefreshAll();
  m_bound = true;
}

// ---- Items -----------------------------------------------------------------

void SpiritsInventoryManager::AddItem(const cItemRecord& record) {
  if (LocationFormProfile* profile = Record(true)) profile->m_countingOn = true;
  DK_LOG("Adding inventory item: %s #%d, style=\"%s\", fly=%s", record.name.c_str(), record.count,
         record.style.c_str(), record.fly ? "yes" : "no");
  if (record.style == kSpiritsShadowStyle)
    AddShadow(record);
  else
    AddFoundUnit(record);
}

// Without a free slot nothing is recorded, so the record does not count a shadow that is not
// shown. The selection is cancelled in either case.
void SpiritsInventoryManager::AddShadow(const cItemRecord& record) {
  if (auto* slot = static_cast<cInventoryObject*>(m_slotList.Add(std::string()))) {
    if (LocationFormProfile* profile = Record(true)) profile->AddItemCount(record.name, record.count);
    m_heldItems.push_back(slot);
    RefreshSpiritsVisibility(slot);
    UpdateItemVisibility(slot);
    slot->SetItem(record.name);
    cItemRecord shown = record;
    // The copy has its flight switched off so that the shadow stands in its slot at once.
    shown.fly = false;
    slot->AddCount(shown);
    slot->SetPicture(record.name + "_sh");
    // Being disabled is what marks the slot as a shadow for DropOnShadowPanelPress; AddFoundUnit
    // enables it with the first unit.
    slot->SetEnabled(false);
  }
  CancelSelection(true);
}

// One unit per call keeps slot and record in step; a negative count is a
// removal.
void SpiritsInventoryManager::AddFoundUnit(const cItemRecord& record) {
  // A unit whose shadow is not held is ignored, as is a zero count. Any positive count adds
  // exactly one: with a shadow at count 1, a record with count 3 brings slot and location record
  // to 2.
  cInventoryObject* item = FindItem(record.name);
  if (!item || record.count == 0) return;
  if (record.count < 0) {
    RemoveItem(record.name, -record.count);
    return;
  }
  // A slot on its way out holds nothing to turn.
  if (item->GetCount() <= 0) return;
  if (LocationFormProfile* profile = Record(true)) profile->AddItemCount(record.name, 1);
  cItemRecord unit = record;
  unit.count = 1;
  item->SetEnabled(true);
  item->AddCount(unit);
  if (unit.fly) {
    // Two units of one item may be in flight together; the item is listed once, since one picture
    // change serves both.
    if (std::find(m_pendingPictures.begin(), m_pendingPictures.end(), item) == m_pendingPictures.end())
      m_pendingPictures.push_back(item);
    cGamePanel* panel = FindGamePanel();
    // The effects own what they play.
    if (cPanelEffects* effects = panel ? panel->GetEffects() : nullptr)
      effects->Play("fly_effect", unit.startMatrix.GetTranslation());
  } else {
    item->SetPicture(record.name);
  }
}

// The amount is clamped before slot or record is touched. Asked for 5 from a slot holding 3, it
// takes 3 from both; a zero or negative count does nothing.
void SpiritsInventoryManager::RemoveItem(const std::string& name, int count) {
  cInventoryObject* item = FindItem(name);
  const int taken = item ? std::min(count, item->GetCount()) : 0;
  if (taken <= 0) return;
  if (LocationFormProfile* profile = Record(false)) profile->AddItemCount(name, -taken);
  // This has to look at the count before the base class lowers it. An item left in the list would
  // have its picture set by Update after its slot was emptied.
  if (item->GetCount() - taken <= 0)
    m_pendingPictures.erase(std::remove(m_pendingPictures.begin(), m_pendingPictures.end(), item),
                            m_pendingPictures.end());
  cInventoryManagerBase::RemoveItem(name, taken);
}

void SpiritsInventoryManager::LoadFromProfile() {
  Clear(true);
  m_pendingPictures.clear();
  LocationFormProfile* profile = Record(false);
  // Without slots the entries could not come back: the record keeps them.
  if (!profile || m_slotObjects.empty()) return;
  // AddItem writes each count back into the record, so the list is copied and cleared first;
  // otherwise the replay would double the counts and change the list being walked.
  const std::list<std::pair<std::string, int>> entries = profile->m_countedItems;
  profile->m_countedItems.clear();
  for (const auto& [name, count] : entries) {
    // A damaged record must not show a slot for nothing.
    if (count <= 0) {
      DK_WARNING("Spirits Inventory: dropping saved item \"%s\" with count %d", name.c_str(), count);
      continue;
    }
    // A saved count of 3 becomes one shadow and two found units, which brings slot and record back
    // to 3. The shadow must come first because AddFoundUnit needs a held slot.
    for (int i = 0; i < count; ++i) {
      cItemRecord record;
      record.name = name;
      record.count = 1;
      if (i == 0) record.style = kSpiritsShadowStyle;
      DK_LOG("Adding item to SpiritsHOG while loading from profile:");
      AddItem(record);
    }
  }
}

// ---- Selection -------------------------------------------------------------

void SpiritsInventoryManager::SelectItem(cInventoryObject* item) {
  // Null passes this test on purpose: Rebuild and DropOnShadowPanelPress use it to clear the
  // selection.
  if (item && item->IsFlying()) return;
  SelectOnCursor(item, false);
}

void SpiritsInventoryManager::UpdateItemVisibility(cInventoryObject* item) {
  if (item) item->SetInFrame(true);
}

// The shadow accounts for one, so a count of 1 means nothing found and 2 is the first that can be
// clicked.
bool SpiritsInventoryManager::CanClickItem(cInventoryObject* item) { return item && item->GetCount() > 1; }
