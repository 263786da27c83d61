/*
 * Keeps the slots in use as an ordered list in which an entry's index picks its position. Add
 * takes a slot from the free pool and appends it. Remove and MoveTo change an entry's state, and
 * the rest happens in Update, which slides the slots, erases finished entries and returns their
 * objects to the pool. Update therefore needs calling every frame, and Bind must come before Add.
 */
#include "gamepanel/cSlotList.h"

#include <algorithm>
#include <cmath>

#include "scene/cGameObject.h"

namespace {

bool IsSlotClipPlaying(cGameObject* slot, const std::string& name) {
  return slot->GetAnimation().IsPlaying(name) || slot->GetMotion().IsPlaying(name);
}

void PlaySlotClip(cGameObject* slot, const std::string& name) {
  if (name.empty()) return;
  slot->GetAnimation().Play(name);
  slot->GetMotion().Play(name);
}

void SetSlotLocal(cGameObject* slot, const cMatrix4& local) {
  slot->GetTransform().m_local = local;
  slot->GetTransform().m_worldDirty = true;
  slot->GetAnimation().ApplyToTransform(false);
}

}  // namespace

void cSlotList::Bind(const std::vector<cGameObject*>& slots) {
  m_freeSlots = slots;
  m_positions.clear();
  for (cGameObject* slot : slots) m_positions.push_back(slot->GetTransform().m_local);
  m_entries.clear();
}

cSlotList::sSlotEntry* cSlotList::FindEntry(cGameObject* slot) {
  for (sSlotEntry& entry : m_entries)
    if (entry.slot == slot) return &entry;
  return nullptr;
}

cSlotList::eSlotState cSlotList::GetState(cGameObject* slot) const {
  for (const sSlotEntry& entry : m_entries)
    if (entry.slot == slot) return entry.state;
  return eSlotState::Appearing;
}

// Cuts the first disappearance short so its object can be reused.
void cSlotList::FinishFirstDisappearing() {
  for (sSlotEntry& entry : m_entries) {
    if (entry.state != eSlotState::Disappearing) continue;
    cGameObject* slot = entry.slot;
    slot->GetAnimation().SetTime(entry.animation, slot->GetAnimation().GetLength(entry.animation));
    slot->GetMotion().SetTime(entry.animation, slot->GetMotion().GetLength(entry.animation));
    entry.state = eSlotState::Finished;
    // A step of zero slides nothing but erases the entry, so the removal and count listeners run
    // inside Add and the slot is back in the pool afterwards. The erase also invalidates the loop
    // over m_entries, hence the return.
    Update(0.0f);
    return;
  }
}

cGameObject* cSlotList::Add(const std::string& animation) {
  if (m_freeSlots.empty()) FinishFirstDisappearing();
  // An unbound list ends here too, before m_positions.size() - 1 could wrap.
  if (m_freeSlots.empty()) return nullptr;
  cGameObject* slot = m_freeSlots.back();
  m_freeSlots.pop_back();
  sSlotEntry entry;
  entry.number = m_entries.empty() ? 0 : m_entries.back().number + 1;
  entry.animation = animation;
  entry.slot = slot;
  slot->SetVisible(true);
  const size_t position = std::min<size_t>(static_cast<size_t>(entry.number), m_positions.size() - 1);
  SetSlotLocal(slot, m_positions[position]);
  m_entries.push_back(entry);
  PlaySlotClip(slot, animation);
  return slot;
}

void cSlotList::Remove(cGameObject* slot, const std::string& animation) {
  sSlotEntry* entry = FindEntry(slot);
  if (!entry) return;
  entry->state = eSlotState::Disappearing;
  entry->animation = animation;
  PlaySlotClip(slot, animation);
}

void cSlotList::MoveTo(cGameObject* slot, cGameObject* target) {
  sSlotEntry* entry = FindEntry(slot);
  if (!entry) return;
  m_movesPending = true;
  entry->state = eSlotState::Merging;
  entry->target = target;
}

// Moves one entry toward its aim; true when it was finished on arrival.
bool cSlotList::StepEntry(sSlotEntry& entry, int number, float step) {
  entry.number = number;
  cMatrix4 m = entry.slot->GetTransform().m_local;
  const bool merging = entry.state == eSlotState::Merging && entry.target;
  const size_t position = std::min<size_t>(static_cast<size_t>(number), m_positions.size() - 1);
  // The target's live matrix is the aim, so a slot follows a target that is itself sliding.
  const cMatrix4& aim = merging ? entry.target->GetTransform().m_local : m_positions[position];
  const float dx = aim.m[3][0] - m.m[3][0];
  const float dy = aim.m[3][1] - m.m[3][1];
  const float dist = std::sqrt(dx * dx + dy * dy);
  // Tested before the move, so arrival counts one Update later: 10 units away with a step of 4,
  // the slot goes to 6, 2 and 0, and the fourth Update finishes it.
  if (entry.state == eSlotState::Merging && dist < 0.00001f) entry.state = eSlotState::Finished;
  if (dist > 0.0f) {
    const float move = std::min(step, dist) / dist;
    m.m[3][0] += dx * move;
    m.m[3][1] += dy * move;
  }
  SetSlotLocal(entry.slot, m);
  const bool playing = IsSlotClipPlaying(entry.slot, entry.animation);
  if (entry.state == eSlotState::Appearing && !playing) entry.state = eSlotState::Idle;
  return entry.state == eSlotState::Finished;
}

void cSlotList::Update(float dt) {
  const float step = kSlideSpeed * dt;
  const size_t before = m_entries.size();
  // Counts only the entries that stay, so the one behind an erased entry takes over its number and
  // starts sliding in the same pass.
  int number = 0;
  for (size_t i = 0; i < m_entries.size();) {
    sSlotEntry& entry = m_entries[i];
    const bool wasFinished = entry.state == eSlotState::Finished;
    const bool finished = StepEntry(entry, number, step) || wasFinished;
    // `finished` was taken before this, so a slot whose clip has ended is hidden now, holds its
    // position for this frame and is erased in the next Update.
    if (!finished && entry.state == eSlotState::Disappearing && !IsSlotClipPlaying(entry.slot, entry.animation)) {
      entry.state = eSlotState::Finished;
      entry.slot->SetVisible(false);
    }
    if (!finished) {
      ++number;
      ++i;
      continue;
    }
    cGameObject* slot = entry.slot;
    slot->SetVisible(false);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    // The listener runs with the slot out of the list but not yet in the pool.
    if (m_removalListener) m_removalListener(slot);
    m_freeSlots.push_back(slot);
  }
  if (m_entries.size() != before && m_countListener) m_countListener();
  if (!m_movesPending) return;
  for (const sSlotEntry& entry : m_entries)
    if (entry.state == eSlotState::Merging) return;
  // Cleared before the call, so the listener can start new merges; several merges at once end in
  // one call.
  m_movesPending = false;
  if (m_settleListener) m_settleListener();
}

void cSlotList::Clear() {
  m_movesPending = false;
  for (sSlotEntry& entry : m_entries) {
    entry.slot->SetVisible(false);
    m_freeSlots.push_back(entry.slot);
  }
  m_entries.clear();
}
