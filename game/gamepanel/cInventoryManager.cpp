/*
 * Keeps the panel's scrolling item strip in step with the item counts stored in the current
 * profile. Adding and removing change the profile first and the slot after it, while HasItem reads
 * the profile and not the strip. Scrolling plays one numbered clip per step, and an item to be
 * shown is remembered by name and approached step by step from Update until its box meets the
 * frame. ProcessInput handles clicks, stale visibility and hovering, in that order; Update follows
 * running clips and lets the base class move the slots.
 */
#include "gamepanel/cInventoryManager.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cHintButton.h"
#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cPanelEffects.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/cGameProfile.h"
#include "sound/cSoundPlayer.h"

namespace {

const char* const kStripCombineClip = "combine";
// Bounds the clips whose lengths are read at construction: left1 to left7 and right1 to right7.
constexpr int kStripCachedSteps = 7;
// Combination parts left of this are the leftmost visible.
constexpr float kStripFirstLeftBound = 1024.0f;

// A null object counts as not hit, so callers can pass an arrow the panel doesn't have.
bool IsStripShapeHit(cGameObject* object) {
  return object && object->GetTransform().m_shape.HitTest(object->GetLocalPickRay());
}

bool IsStripLeftPressedNow() {
  cInputManager* input = cInputManager::Existing();
  return input && input->GetState(cInputManager::kMouse).IsPressed(0);
}

// From the local matrices up the tree: a hidden frame or a slot placed this
// frame has no world matrix from the scene's pass yet.
cMatrix4 StripWorldFromLocals(cGameObject* object) {
  // At each level the child's matrix stands left of its parent's; swapping the factors would apply
  // the parents first.
  cMatrix4 world = object->GetTransform().m_local;
  for (cGameObject* parent = object->GetParent(); parent; parent = parent->GetParent())
    world = world * parent->GetTransform().m_local;
  return world;
}

cBox3 StripWorldBounds(cGameObject* object) {
  // A copy is transformed, so the stored local bounds stay as they were.
  cBox3 box = object->GetTransform().m_localBounds;
  box.Transform(StripWorldFromLocals(object));
  return box;
}

// "name#count" splits into its name and count (1 without "#").
std::pair<std::string, int> SplitItemSpec(const std::string& spec) {
  const size_t mark = spec.find('#');
  if (mark == std::string::npos) return {spec, 1};
  // "gear#3" gives "gear" and 3. With nothing after the mark the count is 0, because atoi finds no
  // digits.
  return {spec.substr(0, mark), std::atoi(spec.c_str() + mark + 1)};
}

// No profile and no entry of that name both read as 0.
int ProfileItemCount(const std::string& name) {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return 0;
  for (const cGameProfile::InventoryEntry& entry : profile->GetInventory())
    if (entry.first == name) return entry.second;
  return 0;
}

// A negative delta takes items out. Without a current profile the change is dropped silently.
void AddProfileItem(const std::string& name, int delta) {
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->AddInventoryItem(name, delta);
}

}  // namespace

cInventoryManager::cInventoryManager(cGameObject* panel) : cInventoryManagerBase(panel) {
  if (!panel) return;
  m_frame = panel->FindChildRecursive("cut_frame");
  // The arrows are looked up only on a panel with "inv_panel". Otherwise they stay null, which is
  // why their uses test them first.
  if (panel->FindChildRecursive("inv_panel")) {
    m_leftButton = panel->FindChildRecursive("left");
    m_rightButton = panel->FindChildRecursive("right");
    // The left arrow raises the scroll offset and the right one lowers it; ScrollOnHover keeps the
    // same pairing.
    if (m_leftButton)
      m_leftButton->SetEventHandler("on_click",
                                    SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { StepForward(1.0f); })));
    if (m_rightButton)
      m_rightButton->SetEventHandler("on_click",
                                     SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { StepBack(1.0f); })));
  }
  // No slots are bound and nothing is selected yet, so the useful effect is the closing
  // UpdateScrollButtons call: with no items held and offset 0 it disables both arrows.
  Clear(false);
  BindStripSlots();
  // CombineItems only starts the parts moving; the slot list calls back here so that the result
  // appears in the target slot afterwards.
  m_slotList.SetSettleListener([this] { FinishCombination(); });
  BuildCombineEffect();
  CacheStepLengths();
}

cInventoryManager::~cInventoryManager() = default;

void cInventoryManager::BindStripSlots() {
  cGameObject* parent = m_owner->FindChildRecursive("slots_parent");
  std::vector<cInventoryObject*> slots;
  // Slots are numbered from 0 without gaps. The search ends at the first missing name or object of
  // another type, so without "inventory_3" a later "inventory_4" would not be bound.
  for (int i = 0; parent; ++i) {
    auto* slot = dynamic_cast<cInventoryObject*>(parent->FindChild("inventory_" + std::to_string(i)));
    if (!slot) break;
    slots.push_back(slot);
  }
  BindSlots(slots, false);
  for (cInventoryObject* slot : slots) slot->SetFrame(m_frame);
}

// The effect object is created even when its model can't be found, so Update and CombineItems use
// it without a null test. It stays hidden until a combination plays it.
void cInventoryManager::BuildCombineEffect() {
  m_combineEffect = new cGameObject("combine", m_owner);
  if (cSceneResource* model = cSceneResource::Find("item_combine_sfx")) {
    if (const cSceneNode* root = model->GetRootNode()) m_combineEffect->Load(*root);
    cResourceManager::ReleaseResource(model);
  }
  m_combineEffect->SetVisible(false);
  m_combineSound.SetByName("combine");
}

// The original lengths must be read before the first step, since PlayStep overwrites the length of
// the clip it plays.
void cInventoryManager::CacheStepLengths() {
  for (int step = 1; step <= kStripCachedSteps; ++step)
    for (const char* side : {"left", "right"}) {
      const std::string clip = side + std::to_string(step);
      m_stepLengths[clip] = m_owner->GetAnimation().GetLength(clip);
    }
}

// ---- Scrolling -------------------------------------------------------------

bool cInventoryManager::CanStep() const {
  // A new step has to wait for the running clip. This also keeps hovering, which asks again on
  // each ProcessInput, to one step per clip.
  return !m_scrollLocked && !(!m_scrollAnimation.empty() && m_owner->GetAnimation().IsPlaying(m_scrollAnimation));
}

// Marks the buttons dirty so that the next ProcessInput recomputes which items are in the frame
// and which arrows work.
void cInventoryManager::PlayStep(const std::string& clip, float factor) {
  m_scrolling = true;
  m_scrollAnimation = clip;
  m_buttonsDirty = true;
  auto it = m_stepLengths.find(clip);
  // Scaling starts from the cached length: 1.0 with factor 0.3 gives 0.3. Scaling the clip's
  // current length instead would shorten it further with each quick step. A clip without a cached
  // length is given 0.
  m_owner->GetAnimation().SetLength(clip, (it == m_stepLengths.end() ? 0.0f : it->second) * factor);
  m_owner->GetAnimation().Play(clip);
}

// The clip is numbered by the offset after the step, so going from 2 to 3 plays "left3". The
// offset isn't checked against the item count here.
void cInventoryManager::StepForward(float factor) {
  if (!CanStep()) return;
  ++m_scrollOffset;
  m_lastStepForward = true;
  PlayStep("left" + std::to_string(m_scrollOffset), factor);
  if (m_rightButton) m_rightButton->SetEnabled(m_scrollOffset > 0);
}

void cInventoryManager::StepBack(float factor) {
  if (!CanStep()) return;
  // Named before the offset drops: going from 3 to 2 plays "right3", the counterpart of "left3".
  const std::string clip = "right" + std::to_string(m_scrollOffset);
  --m_scrollOffset;
  m_lastStepForward = false;
  PlayStep(clip, factor);
  if (m_leftButton) m_leftButton->SetEnabled(static_cast<int>(m_heldItems.size()) - m_scrollOffset > kVisibleSlots);
}

// Goes against the direction of the last step, so repeated calls alternate between forward and
// back.
void cInventoryManager::ScrollStep() {
  if (m_lastStepForward)
    StepBack(1.0f);
  else
    StepForward(1.0f);
}

// Arrow states are left alone while a step clip plays. With 9 items held, the left arrow works at
// offset 1 (8 > 7) and stops at offset 2 (7 > 7 fails).
void cInventoryManager::UpdateScrollButtons() {
  const int held = static_cast<int>(m_heldItems.size());
  if (m_scrollAnimation.empty() || !m_owner->GetAnimation().IsPlaying(m_scrollAnimation)) {
    if (m_leftButton) m_leftButton->SetEnabled(held - m_scrollOffset > kVisibleSlots);
    if (m_rightButton) m_rightButton->SetEnabled(m_scrollOffset > 0);
  }
  // Closes a gap at the end after items are gone: with 8 held at offset 2 only 6 remain from
  // there, so one step back shows 7. Larger gaps take further calls, which Update makes as each
  // clip ends.
  if (m_scrollOffset != 0 && held - m_scrollOffset < kVisibleSlots) StepBack(1.0f);
}

// The name is kept, not the slot, and the first step is tried at once; Update repeats the attempt
// until the item is in the frame.
void cInventoryManager::ShowItem(const std::string& name) {
  m_pendingShow = name;
  ShowPending();
}

void cInventoryManager::ShowPending() {
  if (m_pendingShow.empty()) return;
  auto it = std::find_if(m_heldItems.begin(), m_heldItems.end(),
                         [this](cInventoryObject* item) { return item->GetItemName() == m_pendingShow; });
  // A name that isn't held stays pending, and IsBusy reports true meanwhile.
  if (it == m_heldItems.end()) return;
  UpdateItemVisibility(*it);
  if ((*it)->IsInFrame()) {
    m_pendingShow.clear();
    return;
  }
  // Bringing an item into view overrides the scroll lock for this one step; the old value is put
  // back afterwards. A clip still playing holds the step back all the same.
  const bool locked = m_scrollLocked;
  m_scrollLocked = false;
  if (it - m_heldItems.begin() < m_scrollOffset)
    StepBack(kShowStepFactor);
  else
    StepForward(kShowStepFactor);
  m_scrollLocked = locked;
}

bool cInventoryManager::GetCursorName(std::string& name) {
  if (!IsStripShapeHit(m_leftButton) && !IsStripShapeHit(m_rightButton)) return false;
  name = "cursor";
  return true;
}

// ---- Frame -----------------------------------------------------------------

bool cInventoryManager::ProcessInput() {
  // Must come first: it carries out a deferred cancel and clears the per-frame flags before this
  // frame's clicks are looked at.
  cInventoryManagerBase::ProcessInput();
  if (m_selectedItem) m_selectedItem->OnInput();
  if (IsStripLeftPressedNow()) ClickEmptyStrip();
  RefreshDirtyButtons();
  ScrollOnHover();
  return false;
}

// A press on the strip where no visible item is puts the carried item back
// without location events.
void cInventoryManager::ClickEmptyStrip() {
  // Tests the name and not the slot, because SelectItemByName can leave a carried name without
  // one.
  if (!m_frame || m_selectedName.empty() || !IsMouseOverObject(m_frame)) return;
  for (cInventoryObject* slot : m_slotObjects)
    if (slot->IsInFrame() && IsStripShapeHit(slot)) return;
  SelectItem(nullptr);
}

// While the panel's "up" or "down" clip plays, the arrows stay off and the flag stays set, so
// visibility is recomputed each time until the panel rests.
void cInventoryManager::RefreshDirtyButtons() {
  if (!m_buttonsDirty) return;
  if (IsAnimationPlaying(m_owner, "up") || IsAnimationPlaying(m_owner, "down")) {
    if (m_leftButton) m_leftButton->SetEnabled(false);
    if (m_rightButton) m_rightButton->SetEnabled(false);
    RefreshAll();
    return;
  }
  RefreshAll();
  UpdateScrollButtons();
  m_buttonsDirty = false;
}

void cInventoryManager::ScrollOnHover() {
  if (m_leftButton && m_leftButton->IsEnabled() && IsStripShapeHit(m_leftButton)) StepForward(1.0f);
  if (m_rightButton && m_rightButton->IsEnabled() && IsStripShapeHit(m_rightButton)) StepBack(1.0f);
}

void cInventoryManager::Update(float dt) {
  ShowPending();
  // m_scrolling still holds the state of the previous Update, so this catches the moment a step
  // clip has ended. Refreshing the flag first would miss it.
  if (m_scrolling && !m_owner->GetAnimation().IsPlaying(m_scrollAnimation)) UpdateScrollButtons();
  m_scrolling = !m_scrollAnimation.empty() && m_owner->GetAnimation().IsPlaying(m_scrollAnimation);
  if (m_combineEffect->IsVisible() && !m_combineEffect->GetMotion().IsPlaying(kStripCombineClip) &&
      !m_combineEffect->GetAnimation().IsPlaying(kStripCombineClip))
    m_combineEffect->SetVisible(false);
  cInventoryManagerBase::Update(dt);
}

void cInventoryManager::UpdateItemVisibility(cInventoryObject* item) {
  if (!item || !m_frame) return;
  const cBox3 frame = StripWorldBounds(m_frame);
  const cBox3 box = StripWorldBounds(item);
  // Only x and y count, and boxes that merely touch are taken as overlapping. Without a frame the
  // item keeps its previous state.
  item->SetInFrame(box.min.x <= frame.max.x && frame.min.x <= box.max.x && box.min.y <= frame.max.y &&
                   frame.min.y <= box.max.y);
}

void cInventoryManager::Rebuild() {
  SelectItem(nullptr);
  m_scrollOffset = 0;
  for (cInventoryObject* item : m_heldItems) item->RefreshCountText();
  // These values last only if a step clip is still playing; otherwise the UpdateScrollButtons call
  // below replaces them according to the item count.
  if (m_leftButton) m_leftButton->SetEnabled(true);
  if (m_rightButton) m_rightButton->SetEnabled(false);
  if (cSceneManager* scene = cSceneManager::Existing()) scene->UpdateVisibility(m_owner);
  RefreshAll();
  m_lastStepForward = false;
  m_buttonsDirty = false;
  UpdateScrollButtons();
}

// ---- Items -----------------------------------------------------------------

bool cInventoryManager::HasItem(const std::string& name, int count) {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return false;
  for (const cGameProfile::InventoryEntry& entry : profile->GetInventory())
    if (entry.first == name) return entry.second >= count;
  return false;
}

// An item already held raises its slot's count; a new one takes a slot from the list. If the list
// gives none, the profile still has the item.
void cInventoryManager::AddItem(const cItemRecord& record) {
  AddProfileItem(record.name, record.count);
  if (record.fly) {
    cGamePanel* panel = FindGamePanel();
    if (cPanelEffects* effects = panel ? panel->GetEffects() : nullptr)
      effects->Play("fly_effect", record.startMatrix.GetTranslation());
  }
  if (cInventoryObject* item = FindItem(record.name)) {
    item->AddCount(record);
    ShowItem(record.name);
  } else if (auto* slot = static_cast<cInventoryObject*>(m_slotList.Add(std::string()))) {
    // The slot must be in the held list before ShowItem, which searches that list by name.
    m_heldItems.push_back(slot);
    if (cSceneManager* scene = cSceneManager::Existing()) scene->UpdateVisibility(slot);
    UpdateItemVisibility(slot);
    slot->SetItem(record.name);
    slot->AddCount(record);
    ShowItem(record.name);
  }
  UpdateScrollButtons();
}

void cInventoryManager::RemoveItem(const std::string& name, int count) {
  // More than held would leave a negative entry that a later add erases.
  const int held = ProfileItemCount(name);
  const int taken = held > 0 ? std::min(count, held) : count;
  AddProfileItem(name, -taken);
  // The slot loses the same number as the profile: with 2 held and 5 asked for, both lose 2.
  cInventoryManagerBase::RemoveItem(name, taken);
}

void cInventoryManager::SelectItem(cInventoryObject* item) { SelectOnCursor(item, true); }

// The first value is the result, written as "name" or "name#count". Held items named in the list
// are used up with their whole count, and the result is formed in one of their slots.
void cInventoryManager::CombineItems(const std::vector<std::string>& values) {
  if (values.empty()) return;
  m_combineResult = values.front();
  m_combineTarget = nullptr;
  std::vector<cInventoryObject*> parts;
  float bestX = kStripFirstLeftBound;
  for (cInventoryObject* item : m_heldItems) {
    if (std::find(values.begin(), values.end(), item->GetItemName()) == values.end()) continue;
    AddProfileItem(item->GetItemName(), -item->GetCount());
    parts.push_back(item);
    const float x = item->GetTransform().m_world.m[3][0];
    // Picks the leftmost part inside the frame; with parts at x 300 and 500 the one at 300 becomes
    // the target.
    if (item->IsInFrame() && x < bestX) {
      bestX = x;
      m_combineTarget = item;
    }
  }
  if (parts.empty()) return;
  // No part is in view within the bound, so the first one held serves as target.
  if (!m_combineTarget) m_combineTarget = parts.front();
  if (parts.size() == 1) {
    // With a single part nothing has to move, so its slot turns into the result at once.
    m_combineTarget->SetItemFromSpec(m_combineResult);
  } else {
    m_combineEffect->SetVisible(true);
    m_combineEffect->SetParent(m_combineTarget, false);
    m_combineEffect->GetMotion().Play(kStripCombineClip);
    m_combineEffect->GetAnimation().Play(kStripCombineClip);
    if (cSoundPlayer* player = GetSoundPlayer()) player->PlaySound(m_combineSound, false, 0.0f, 1.0f);
    for (cInventoryObject* part : parts)
      if (part != m_combineTarget) m_slotList.MoveTo(part, m_combineTarget);
  }
  // The profile gets the result right away, without waiting for the parts to settle. An empty
  // result uses the parts up and adds nothing.
  if (!m_combineResult.empty()) {
    const auto [name, count] = SplitItemSpec(m_combineResult);
    AddProfileItem(name, count);
  }
  // The carried item may be one of the parts; the cancel is left to the next ProcessInput.
  m_cancelPending = true;
}

// Changes only the slot, since CombineItems has already entered the result in the profile.
void cInventoryManager::FinishCombination() {
  if (m_combineTarget) m_combineTarget->SetItemFromSpec(m_combineResult);
  UpdateScrollButtons();
}

void cInventoryManager::LoadFromProfile() {
  Clear(true);
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  // A copy is needed, because the loops below change the profile's own list.
  const std::vector<cGameProfile::InventoryEntry> entries = profile->GetInventory();
  // The profile is emptied first because AddItem enters each item again; a saved count of 2 would
  // otherwise become 4.
  for (const cGameProfile::InventoryEntry& entry : entries) profile->AddInventoryItem(entry.first, -entry.second);
  for (const cGameProfile::InventoryEntry& entry : entries) {
    // A damaged or old save may hold spent entries: they would show a slot.
    if (entry.second <= 0) {
      DK_WARNING("Inventory: dropping saved item \"%s\" with count %d", entry.first.c_str(), entry.second);
      continue;
    }
    cItemRecord record;
    record.name = entry.first;
    record.count = entry.second;
    DK_LOG("Adding item on loading location from profile: %s", entry.first.c_str());
    AddItem(record);
  }
}
