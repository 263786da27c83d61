#pragma once
// Arranges interchangeable slot objects of the panel along fixed positions:
// a taken slot appears at the first free position, a given-back slot plays
// its disappear animation and vanishes while the ones behind slide forward,
// and a slot can slide onto another and vanish there (a merge). Moves are
// in the objects' local x and y; appearing and disappearing are the
// objects' own animations. Main thread only; never deletes its objects.

#include <functional>
#include <string>
#include <vector>

#include "foundation/cMatrix4.h"

class cGameObject;

class cSlotList {
 public:
  // Units per second a slot slides.
  static constexpr float kSlideSpeed = 250.0f;

  enum class eSlotState { Appearing, Idle, Disappearing, Finished, Merging };

  // Each object's present local matrix becomes a position; all go to the
  // free pool (the last bound is taken first).
  void Bind(const std::vector<cGameObject*>& slots);
  // Null when every object is in use and none is disappearing.
  cGameObject* Add(const std::string& animation);
  void Remove(cGameObject* slot, const std::string& animation);
  void MoveTo(cGameObject* slot, cGameObject* target);
  void Update(float dt);
  // Every slot back to the pool, hidden; no listener is called.
  void Clear();

  void SetCountListener(std::function<void()> listener) { m_countListener = std::move(listener); }
  void SetSettleListener(std::function<void()> listener) { m_settleListener = std::move(listener); }
  void SetRemovalListener(std::function<void(cGameObject*)> listener) { m_removalListener = std::move(listener); }

  size_t GetCount() const { return m_entries.size(); }
  cGameObject* GetSlot(size_t index) const { return m_entries[index].slot; }
  size_t GetFreeCount() const { return m_freeSlots.size(); }
  // Appearing, for an object without an entry.
  eSlotState GetState(cGameObject* slot) const;

 private:
  struct sSlotEntry {
    int number = 0;
    cGameObject* target = nullptr;
    eSlotState state = eSlotState::Appearing;
    std::string animation;
    cGameObject* slot = nullptr;
  };

  sSlotEntry* FindEntry(cGameObject* slot);
  void FinishFirstDisappearing();
  bool StepEntry(sSlotEntry& entry, int number, float step);

  std::vector<cGameObject*> m_freeSlots;
  std::vector<cMatrix4> m_positions;
  std::vector<sSlotEntry> m_entries;
  std::function<void()> m_countListener;
  std::function<void()> m_settleListener;
  std::function<void(cGameObject*)> m_removalListener;
  bool m_movesPending = false;
};
