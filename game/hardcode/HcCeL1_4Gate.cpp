/*
 * Runs the gate puzzle as a small state machine: clicks and inventory items move elements between
 * slots, and Update waits for the fades to end before it judges the layout. PlaceElement is the
 * one way into a slot; it positions the object, keeps the free flags in step and puts the gate
 * into kPlacing, from where Update goes on to kSolved or back to kIdle. Slots must be bound before
 * elements, because the start layout and restored states index m_slots. Leaving the location saves
 * the layout and mirrors it into the parent location's profile record.
 */
#include "hardcode/HcCeL1_4Gate.h"

#include <cstdlib>

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"

namespace {

constexpr const char* kGateSection = "hc_ce_l1_4_gate";
constexpr const char* kGateParentLocation = "ce_location_1_4";
// The order matters everywhere: an index here is also the element's own slot, its place in
// m_itemNames and its place in the saved text. Changing the order changes the meaning of existing
// saves.
constexpr const char* kElementNames[] = {"fire", "ground", "iron", "water", "tree"};
// Start slot for the element at the same index in kElementNames, -1 for one that starts outside
// the gate.
constexpr int kElementStartSlots[] = {-1, -1, 0, -1, -1};
constexpr int kVisibilityCommand = 6;

cGamePanelBase* GatePanel() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetPanel() : nullptr;
}

}  // namespace

HcCeL1_4Gate::HcCeL1_4Gate(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  for (const char* element : kElementNames) m_itemNames.push_back("ce_" + std::string(element));
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_selectSound.SetByName(settings->GetValue(kGateSection, "sound", "select"));
  m_swapSound.SetByName(settings->GetValue(kGateSection, "sound", "swap"));
  m_putSound.SetByName(settings->GetValue(kGateSection, "sound", "put"));
  m_finishSound.SetByName(settings->GetValue(kGateSection, "sound", "finish"));
  // The walk goes up from the puzzle itself and stops at the nearest match. Without one
  // m_parentLocation stays null and UpdateParentLocation does nothing.
  for (cGameObject* object = this; object; object = object->GetParent())
    if (object->GetName() == kGateParentLocation) {
      m_parentLocation = object;
      break;
    }
  DisarmSkipButton();
}

void HcCeL1_4Gate::OnLocationStart() {
  if (!m_bound) {
    BindSlots();
    BindElements();
    if (cLocationForm* owner = GetOwner()) {
      m_lockArea = owner->FindChildRecursive("c_lock");
      m_gateArea = owner->FindChildRecursive("c_all");
    }
    m_bound = true;
  }
  LoadState();
}

void HcCeL1_4Gate::BindSlots() {
  m_slots.clear();
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  for (const char* element : kElementNames) {
    cGameObject* area = owner->FindChildRecursive("c_" + std::string(element));
    // Stopping at the first missing area, rather than skipping it, keeps a slot's index equal to
    // the index of its element.
    if (!area) break;
    m_slots.push_back({area, true});
  }
}

void HcCeL1_4Gate::BindElements() {
  m_elements.clear();
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  for (int k = 0; k < 5; ++k) {
    const std::string name = kElementNames[k];
    cGameObject* element = owner->FindChildRecursive(name);
    cGameObject* light = owner->FindChildRecursive(name + "_light");
    cGameObject* shadow = owner->FindChildRecursive(name + "_shadow");
    // An element counts only with all three objects, so later code uses the pointers without null
    // tests. Stopping here also keeps indexes aligned with kElementNames.
    if (!element || !light || !shadow) break;
    ElementRecord& record = m_elements.emplace_back();
    record.element = element;
    record.light = light;
    record.shadow = shadow;
    record.ownIndex = k;
    light->SetVisible(false);
  }
  // With all five slots bound, iron (k = 2) goes to slot 0 and the others are hidden. Zero seconds
  // means no fade, but the state still becomes kPlacing until an Update has looked at the layout.
  for (size_t k = 0; k < m_elements.size(); ++k) {
    if (kElementStartSlots[k] >= 0 && kElementStartSlots[k] < static_cast<int>(m_slots.size()))
      PlaceElement(static_cast<int>(k), kElementStartSlots[k], 0.0f);
    else
      HideElement(static_cast<int>(k));
  }
}

void HcCeL1_4Gate::PlaceElement(int e, int s, float seconds) {
  ElementRecord& record = m_elements[e];
  // Read before record.slot is overwritten below; a hidden element has no former slot to release.
  const int previous = record.placed ? record.slot : -1;
  record.element->SetVisible(true);
  record.light->SetVisible(false);
  record.slot = s;
  record.placed = true;
  m_slots[s].free = false;
  if (previous >= 0 && previous != s) {
    bool taken = false;
    // During a swap the former slot may already have a new owner. With a in 0 and b in 3, moving a
    // to 3 frees 0; moving b to 0 then finds a standing in 3, so 3 stays taken.
    for (const ElementRecord& other : m_elements) taken = taken || (other.placed && other.slot == previous);
    if (!taken) m_slots[previous].free = true;
  }
  const cMatrix4& at = m_slots[s].clickArea->GetTransform().m_local;
  cMatrix4& local = record.element->GetTransform().m_local;
  // Only x and y are taken over, so the element keeps its own depth. These are local coordinates,
  // which line up only if both objects share a parent space.
  local.m[3][0] = at.m[3][0];
  local.m[3][1] = at.m[3][1];
  // The matrix was written directly through a reference, so the cached world matrix has to be
  // marked stale by hand.
  record.element->GetTransform().m_worldDirty = true;
  if (seconds > 0.0f) BuildFadeInAnimation(record.fade, record.element, seconds);
  m_state = kPlacing;
}

// Does not touch the free flag of the slot being left; a caller that hides a placed element must
// recompute the flags, as SetState does.
void HcCeL1_4Gate::HideElement(int e) {
  ElementRecord& record = m_elements[e];
  record.element->SetVisible(false);
  record.placed = false;
  record.slot = -1;
}

void HcCeL1_4Gate::UseItemOnSlot(const std::string& item, int slot) {
  for (size_t k = 0; k < m_itemNames.size() && k < m_elements.size(); ++k) {
    // Item names and elements share their index. An item that matches none changes nothing and
    // stays in the inventory.
    if (m_itemNames[k] != item) continue;
    PlaceElement(static_cast<int>(k), slot, kItemFadeSeconds);
    cGamePanelBase* panel = GatePanel();
    if (cInventoryManagerBase* inventory = panel ? panel->GetActiveInventory() : nullptr)
      inventory->RemoveItem(item, 1);
    return;
  }
}

void HcCeL1_4Gate::SwapElements(int a, int b) {
  // Kept aside because the first PlaceElement overwrites a's slot.
  const int slotA = m_elements[a].slot;
  PlaceElement(a, m_elements[b].slot, kMoveFadeSeconds);
  PlaceElement(b, slotA, kMoveFadeSeconds);
}

void HcCeL1_4Gate::Deselect() {
  if (m_selected >= 0) m_elements[m_selected].light->SetVisible(false);
  m_selected = -1;
}

int HcCeL1_4Gate::FirstFreeSlot() const {
  for (size_t s = 0; s < m_slots.size(); ++s)
    if (m_slots[s].free) return static_cast<int>(s);
  return -1;
}

bool HcCeL1_4Gate::AllPlaced() const {
  for (const ElementRecord& record : m_elements)
    if (!record.placed) return false;
  return true;
}

// False during fades and after solving. OnClick has no state test of its own and relies on this
// one.
bool HcCeL1_4Gate::IsMouseOver() { return m_state == kIdle && IsMouseOverShape(m_gateArea); }

void HcCeL1_4Gate::GetCursorName(std::string& name) {
  name = "cursor";
  for (const ElementRecord& record : m_elements)
    if (record.placed && IsMouseOverShape(record.element)) name = "finger";
}

void HcCeL1_4Gate::Speak(const std::string& phrase) {
  GameMainForm* screen = GetGameMainForm();
  cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr;
  // While the heroine is talking, a click moves her on to the next phrase and the new phrase is
  // dropped.
  if (dialogs && dialogs->IsHeroineSpeaking())
    dialogs->ReadyToNextPhrase();
  else
    SayHeroinePhrase(phrase);
}

void HcCeL1_4Gate::OnClick() {
  if (!IsPrimaryButtonPressed()) return;
  cGamePanelBase* panel = GatePanel();
  const std::string item = panel ? panel->GetSelectedName() : std::string();
  if (!item.empty()) {
    // A held item takes precedence over a selected element, so the selection ends first.
    Deselect();
    const int hit = FindPartUnderCursor(m_slots, &GateSlotRecord::clickArea);
    if (hit >= 0) {
      // An item used on a taken slot goes to the lowest free one: with only iron in slot 0, using
      // "ce_fire" there puts fire into slot 1. A full gate gives -1 and nothing is placed.
      const int slot = m_slots[hit].free ? hit : FirstFreeSlot();
      if (slot >= 0) UseItemOnSlot(item, slot);
      PlayPuzzleSound(m_putSound);
      SaveState();
    } else if (IsMouseOverShape(m_lockArea)) {
      PlayPuzzleSound(m_putSound);
      if (const int slot = FirstFreeSlot(); slot >= 0) UseItemOnSlot(item, slot);
      SaveState();
    }
    if (AllPlaced()) ArmSkipButton();
    return;
  }
  if (m_selected >= 0) {
    // Free slots are tested before elements, so a selected element moves into an empty slot even
    // where another element's shape overlaps it.
    for (size_t s = 0; s < m_slots.size(); ++s) {
      if (!m_slots[s].free || !IsMouseOverShape(m_slots[s].clickArea)) continue;
      m_slots[m_elements[m_selected].slot].free = true;
      PlaceElement(m_selected, static_cast<int>(s), kMoveFadeSeconds);
      Deselect();
      SaveState();
      PlayPuzzleSound(m_swapSound);
      return;
    }
  }
  for (size_t k = 0; k < m_elements.size(); ++k) {
    ElementRecord& record = m_elements[k];
    if (!record.placed || !IsMouseOverShape(record.element)) continue;
    if (m_selected < 0) {
      PlayPuzzleSound(m_selectSound);
      m_selected = static_cast<int>(k);
      record.light->SetVisible(true);
      return;
    }
    PlayPuzzleSound(m_swapSound);
    // Deselect resets m_selected, so the index is copied first. Clicking the selected element
    // again only clears the selection.
    const int selected = m_selected;
    Deselect();
    if (selected != static_cast<int>(k)) {
      SwapElements(selected, static_cast<int>(k));
      SaveState();
    }
    return;
  }
  // The lock is tested before the whole gate, so its phrase wins where the two areas overlap.
  if (IsMouseOverShape(m_lockArea)) {
    size_t placed = 0;
    for (const ElementRecord& record : m_elements) placed += record.placed ? 1 : 0;
    Speak(placed < m_elements.size() ? "need_elements" : "minigame_desc");
  } else if (IsMouseOverShape(m_gateArea)) {
    Speak("cemetary_gate");
  }
}

void HcCeL1_4Gate::Update(float dt) {
  if (m_state == kPlacing) {
    bool playing = false;
    for (ElementRecord& record : m_elements) {
      if (!record.placed) continue;
      record.fade.Update(dt);
      playing = playing || record.fade.m_playing;
    }
    // The layout is judged only after the last fade has stopped. A hidden element has slot -1,
    // which never equals its ownIndex, so solving needs every element placed.
    if (!playing) {
      bool home = !m_elements.empty();
      for (const ElementRecord& record : m_elements) home = home && record.slot == record.ownIndex;
      if (home) {
        EndSkipButton();
        // Set before the event is raised, so whatever handles "gate_complete" already finds the
        // gate solved.
        m_state = kSolved;
        PlayPuzzleSound(m_finishSound);
        if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("gate_complete");
      } else {
        m_state = kIdle;
      }
    }
  }
  cHardcodeLogic::Update(dt);
}

bool HcCeL1_4Gate::TryHint() {
  if (m_state != kIdle) return false;
  for (const ElementRecord& record : m_elements) {
    // Only elements already in the gate are hinted at; those still outside are passed over.
    if (!record.placed || record.slot == record.ownIndex) continue;
    if (record.ownIndex >= static_cast<int>(m_slots.size())) continue;
    ShowPuzzleHintAt(record.element);
    // The first effect marks the misplaced element, the delayed one the slot it belongs in.
    if (cHintButtonBase* hint = GetPuzzleHintButton())
      hint->ScheduleHintEffectAt(GetObjectWorldPosition(m_slots[record.ownIndex].clickArea), kHintEffectDelay);
    return true;
  }
  return false;
}

void HcCeL1_4Gate::UpdateParentLocation() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!m_parentLocation || !profile) return;
  LocationFormProfile& record = profile->GetLocationRecord(m_parentLocation->GetName());
  for (size_t k = 0; k < m_elements.size(); ++k)
    record.AddBoolCommand(kVisibilityCommand, kElementNames[k], m_elements[k].placed && m_state != kSolved);
}

void HcCeL1_4Gate::OnLocationLeave() {
  Deselect();
  UpdateParentLocation();
  SaveState();
}

void HcCeL1_4Gate::Skip() {
  // Only starts the moves; Update sees everything home when the fades end and raises the event.
  // Two elements may briefly share a slot on the way, which PlaceElement's check for other
  // occupants handles.
  for (size_t k = 0; k < m_elements.size(); ++k) {
    const ElementRecord& record = m_elements[k];
    if (record.slot != record.ownIndex && record.ownIndex < static_cast<int>(m_slots.size()))
      PlaceElement(static_cast<int>(k), record.ownIndex, kItemFadeSeconds);
  }
}

void HcCeL1_4Gate::GetState(std::string& state) {
  state.clear();
  // The start layout gives "-1,-1,0,-1,-1,". There is no solved mark: a restored layout with
  // everything home is found solved by the next Update.
  for (const ElementRecord& record : m_elements) state += IntToString(record.placed ? record.slot : -1) + ",";
}

// A slot that is not one of the gate's (saved data) leaves its element
// out of the gate.
void HcCeL1_4Gate::SetState(const std::string& state) {
  if (state.empty()) return;
  std::vector<std::string> pieces;
  SplitString(state, ",", pieces);
  // All are hidden before any is placed, so PlaceElement sees no former slots and cannot free one
  // that was just filled.
  for (size_t k = 0; k < m_elements.size() && k < pieces.size(); ++k) HideElement(static_cast<int>(k));
  for (GateSlotRecord& slot : m_slots) slot.free = true;
  // Elements beyond the end of a shorter saved text keep their slots, so those are marked taken
  // again.
  for (const ElementRecord& record : m_elements)
    if (record.placed && record.slot >= 0) m_slots[record.slot].free = false;
  for (size_t k = 0; k < m_elements.size() && k < pieces.size(); ++k) {
    const int slot = std::atoi(pieces[k].c_str());
    if (slot >= 0 && slot < static_cast<int>(m_slots.size())) PlaceElement(static_cast<int>(k), slot, 0.0f);
  }
}
