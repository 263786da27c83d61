/*
 * Moves drinks between glasses by pouring into an empty one until the slots hold their target
 * drinks. OnLocationStart binds the scene objects once and poses the start drinks before
 * LoadState, because SetState writes only into slots that already exist. From then on m_held and
 * each slot's drink carry the game: OnClick takes, pours or puts back, and Update keeps the held
 * glass at the cursor while no clip runs. A pour alone wins nothing, since the arrangement is
 * checked only in PutBack and when a state is restored.
 */
#include "hardcode/HcL3Glasses.h"

#include <cstdlib>

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kGlassesSection = "hc_l3_glasses";

}  // namespace

// Zero-based indices into a slot's drinks, so 3 stands for "drink_N_4"; -1 is an empty glass.
const int HcL3Glasses::kStartDrinks[kSlotCount] = {3, 0, 1, 2, -1};
// All four filled slots differ from the start. Five pours are enough: 1 into 5, 2 into 1, 4 into
// 2, 3 into 4, 5 into 3.
const int HcL3Glasses::kTargetDrinks[kSlotCount] = {0, 2, 3, 1, -1};

// Only pouring out shows the old drink's "hide" running; a refill shows its
// "full" running; an instant change shows both at their ends.
void GlassSlot::SetDrink(int index, bool instant) {
  const int count = static_cast<int>(drinks.size());
  // An index of -1 passes this test too, so emptying a glass also comes through here.
  if (drink >= 0 && index < count) {
    if (drink < count) {
      PlayAnimation(drinks[drink], "hide");
      if (index != -1 || instant) SetAnimationToEnd(drinks[drink], "hide");
    }
    // The old drink is left out so that its running "hide" is not cut short.
    for (int d = 0; d < count; ++d)
      if (d != drink) PoseAtClipEnd(drinks[d], "hide");
  }
  // Set at once, not when the clips end; callers that must wait for the clips ask IsBusy.
  drink = index;
  if (index >= 0 && index < count) {
    PlayAnimation(drinks[index], "full");
    if (instant) SetAnimationToEnd(drinks[index], "full");
  }
}

// The shade's clips are not counted, so they hold up neither clicks nor the carried glass.
bool GlassSlot::IsBusy() const {
  for (cGameObject* d : drinks)
    if (IsObjectAnimating(d)) return true;
  return IsObjectAnimating(object);
}

HcL3Glasses::HcL3Glasses(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_takeSound.SetByName(settings->GetValue(kGlassesSection, "sound", "take"));
  m_putSound.SetByName(settings->GetValue(kGlassesSection, "sound", "put"));
  m_pourSound.SetByName(settings->GetValue(kGlassesSection, "sound", "pour_out"));
}

void HcL3Glasses::OnLocationStart() {
  if (m_gathered) return;
  GatherPieces();
  m_gathered = true;
  LoadState();
}

void HcL3Glasses::GatherPieces() {
  m_slots.clear();
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  std::vector<cGameObject*> objects;
  owner->CollectNumberedDescendants(objects, "object_", 1);
  for (size_t i = 0; i < objects.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    GlassSlot slot;
    slot.object = objects[i];
    // Taken before the glass is ever carried, as PutBack restores this matrix whole.
    slot.home = objects[i]->GetTransform().m_local;
    slot.glass = owner->FindChildRecursive("glass_" + n);
    slot.shade = owner->FindChildRecursive("shade_" + n);
    slot.place = owner->FindChildRecursive("place_" + n);
    objects[i]->CollectNumberedDescendants(slot.drinks, "drink_" + n + "_", 1);
    m_slots.push_back(std::move(slot));
  }
  for (size_t i = 0; i < m_slots.size() && i < kSlotCount; ++i) m_slots[i].SetDrink(kStartDrinks[i], true);
}

bool HcL3Glasses::IsAnySlotBusy() const {
  for (const GlassSlot& slot : m_slots)
    if (slot.IsBusy()) return true;
  return false;
}

bool HcL3Glasses::IsSolvedArrangement() const {
  // A finished puzzle answers no, which keeps PutBack from raising the event a second time.
  if (m_solved) return false;
  for (size_t i = 0; i < m_slots.size() && i < kSlotCount; ++i)
    if (m_slots[i].drink != kTargetDrinks[i]) return false;
  return true;
}

bool HcL3Glasses::IsMouseOver() {
  if (m_solved) return false;
  // With a glass in hand the cursor counts as over the puzzle anywhere, as a click then always
  // means pour or put back.
  if (m_held >= 0) return true;
  return FindPartUnderCursor(m_slots, &GlassSlot::glass) >= 0;
}

// The right button puts a held glass back as a missed click does.
void HcL3Glasses::OnClick() {
  if (m_solved || IsAnySlotBusy()) return;
  if (m_held >= 0 && !IsPrimaryButtonPressed() && IsSecondaryButtonPressed()) {
    PlayPuzzleSound(m_putSound);
    PutBack();
    return;
  }
  if (!IsPrimaryButtonPressed()) return;
  if (m_held < 0) {
    const int taken = FindPartUnderCursor(m_slots, &GlassSlot::glass);
    if (taken < 0) return;
    m_held = taken;
    PlayPuzzleSound(m_takeSound);
    PlayAnimation(m_slots[taken].shade, "hide");
    return;
  }
  // An empty held glass (-1) skips every target below, so the click falls through to the put-back.
  const int pouring = m_slots[m_held].drink;
  for (size_t q = 0; q < m_slots.size(); ++q) {
    const GlassSlot& target = m_slots[q];
    if (static_cast<int>(q) == m_held || !target.glass || pouring == -1 || target.drink != -1) continue;
    if (!IsMouseOverShape(target.place)) continue;
    Pour(q);
    return;
  }
  PlayPuzzleSound(m_putSound);
  PutBack();
}

// The held glass tilts beside the target, in front of the scene, and stays
// in the hand.
void HcL3Glasses::Pour(size_t target) {
  GlassSlot& held = m_slots[m_held];
  GlassSlot& into = m_slots[target];
  const cBox3& box = into.glass->GetTransform().m_shape.GetBounds();
  const float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
  const cVector3 at = into.object->GetTransform().m_local.GetTranslation();
  // Half the glass's width and a quarter of its height away from the target: at (100, 200) with
  // bounds of 80 by 120 the held glass goes to (140, 230).
  held.object->GetTransform().m_local.SetTranslationRow(cVector3(at.x + w * 0.5f, at.y + h * 0.25f, kCarryDepth));
  held.object->GetTransform().m_worldDirty = true;
  PlayAnimation(held.object, "turn");
  PlayPuzzleSound(m_pourSound);
  // The target must be filled first: emptying the held glass before this would hand over -1.
  into.SetDrink(held.drink, false);
  held.SetDrink(-1, false);
}

void HcL3Glasses::PutBack() {
  if (m_held >= 0) {
    GlassSlot& held = m_slots[m_held];
    held.object->GetTransform().m_local = held.home;
    held.object->GetTransform().m_worldDirty = true;
    PlayAnimation(held.shade, "show");
  }
  m_held = -1;
  if (IsSolvedArrangement()) {
    if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("unlocked");
    m_solved = true;
  }
}

void HcL3Glasses::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (m_solved) return;
  // The last glass is never the location's to click; the puzzle's own hit
  // tests still see it.
  if (!m_slots.empty()) {
    cGameObject* last = m_slots.back().glass;
    if (last && last->IsEnabled()) {
      SetClickEnable(last, false);
      last->SetEnabled(false);
    }
  }
  if (m_held < 0) return;
  if (IsPuzzleInputBlocked()) {
    PutBack();
    return;
  }
  // Until the pour's clips end the glass stays where Pour set it; following the cursor would pull
  // it away from the target.
  if (IsAnySlotBusy()) return;
  FollowCursorAt(m_slots[m_held].object, kCarryDepth);
}

int HcL3Glasses::FindSlotWithDrink(int drink) const {
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (m_slots[i].drink == drink) return static_cast<int>(i);
  return -1;
}

// Finds the first wrong slot and shows one pour, source first and target after the delay. A wrong
// drink goes to the empty glass, an empty slot gets the drink it lacks. From the start this gives
// 1 into 5 (slot 1 holds 3, wants 0), then 2 into 1, and goes on to the solution.
bool HcL3Glasses::TryHint() {
  if (m_solved || m_slots.empty()) return false;
  for (size_t i = 0; i < m_slots.size() && i < kSlotCount; ++i) {
    const int b = m_slots[i].drink, c = kTargetDrinks[i];
    if (b == c) continue;
    int s = static_cast<int>(i), t = static_cast<int>(i);
    if (b == -1) {
      const int source = FindSlotWithDrink(c);
      if (source >= 0) s = source;
    } else {
      const int empty = FindSlotWithDrink(-1);
      if (empty >= 0) t = empty;
    }
    ShowPuzzleHintAt(m_slots[s].object);
    if (cHintButtonBase* hint = GetPuzzleHintButton())
      hint->ScheduleHintEffectAt(GetObjectWorldPosition(m_slots[t].object), kHintEffectDelay);
    return true;
  }
  return false;
}

void HcL3Glasses::GetState(std::string& state) {
  state.clear();
  // The start arrangement reads "3 0 1 2 -1"; a glass in the hand is not recorded.
  for (size_t i = 0; i < m_slots.size(); ++i) state += (i ? " " : "") + IntToString(m_slots[i].drink);
}

// A drink that names no drink object of its slot (saved data) leaves the
// slot's drink as it is.
void HcL3Glasses::SetState(const std::string& state) {
  if (state.empty()) return;
  std::vector<std::string> pieces;
  SplitString(state, " ", pieces);
  for (size_t i = 0; i < m_slots.size() && i < pieces.size(); ++i) {
    const int drink = std::atoi(pieces[i].c_str());
    if (drink < -1 || drink >= static_cast<int>(m_slots[i].drinks.size())) continue;
    m_slots[i].SetDrink(drink, true);
  }
  // Worked out from the drinks, without raising "unlocked".
  m_solved = IsSolvedArrangement();
}
