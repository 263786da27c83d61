/*
 * Lets the player sort a row of objects by clicking two at a time to exchange their slots. The
 * home x of record k marks where slot k lies, so the row is solved when every record's slot equals
 * its own index. OnInput swaps slot numbers and hands over to ArrangeVertebrae, which moves
 * whatever is not at its slot's x; Update plays the slides and calls Win once all have ended.
 * m_moved keeps the win from coming before the player's first swap.
 */
#include "minigame/MinigameL7_4Vertebral.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectAnimation.h"
#include "scene/cGameObjectMotion.h"

namespace {

constexpr uint32_t kVertebraShuffleSeed = 10;
// A sliding vertebra comes this far forward, less its slot number.
constexpr float kVertebraLift = 20.0f;
// The slide's last key drops the vertebra back this long after its end.
constexpr float kVertebraDrop = 0.0001f;
// A vertebra this close to its slot's x counts as standing there.
constexpr float kVertebraSlotTolerance = 0.0001f;

}  // namespace

MinigameL7_4Vertebral::MinigameL7_4Vertebral(const std::string& name, cGameObject* parent)
    : cMinigameBase(name, parent) {
  BindMinigameSound(m_selectSound, kId, "select");
  BindMinigameSound(m_moveSound, kId, "move");
  m_swapSpeed = ParseFloat(GetMinigameParam(kId, "swap_speed"));
  m_startOrder = GetMinigameParam(kId, "start_order");
  // A slide of distance / speed would never end: swaps then arrange at once.
  if (!IsSwapSpeedUsable()) WarnBadMinigameParameter(name, "swap_speed");

  std::vector<cGameObject*> objects;
  CollectNumberedDescendants(objects, "vertebra_", 1);
  m_vertebrae.resize(objects.size());
  for (size_t k = 0; k < objects.size(); ++k) {
    VertebraRecord& record = m_vertebrae[k];
    record.m_object = objects[k];
    record.m_slot = int(k);
    // Homes have to be read before ArrangeVertebrae moves anything, because slot positions are
    // taken from them.
    record.m_home = GetObjectLocalTranslation(objects[k]);
    m_order.push_back(int(k));
    record.m_click = objects[k]->FindChildRecursive("vertebra_click_" + IntToString(int(k) + 1));
  }

  bool usable = true;
  const std::vector<int> slots = StartSlots(m_startOrder, m_vertebrae.size(), usable);
  // An empty order shuffles without a warning; only a text that cannot be used is reported.
  if (!usable && !m_startOrder.empty()) WarnBadMinigameParameter(name, "start_order");
  for (size_t k = 0; k < m_vertebrae.size(); ++k) m_vertebrae[k].m_slot = slots[k];
  // A zero duration jumps into place and leaves m_moved false, so the starting row cannot win by
  // itself.
  ArrangeVertebrae(0.0f);

  SetFinishAnimation("finish");
  BindMinigameSound(m_finalSound, kId, "final");
}

MinigameL7_4Vertebral::~MinigameL7_4Vertebral() = default;

// NaN fails the comparison, and infinity needs the second test.
bool MinigameL7_4Vertebral::IsSwapSpeedUsable() const { return m_swapSpeed > 0.0f && std::isfinite(m_swapSpeed); }

// With three vertebrae the order "312" puts the third in slot 0, the first in slot 1 and the
// second in slot 2, which gives {1, 2, 0}.
std::vector<int> MinigameL7_4Vertebral::StartSlots(const std::string& order, size_t count, bool& usable) {
  std::vector<int> slots(count, -1);
  usable = order.size() == count;
  for (size_t i = 0; usable && i < order.size(); ++i) {
    const int vertebra = int(static_cast<unsigned char>(order[i])) - '1';
    // Every vertebra named once: two in one slot could never all be home.
    if (vertebra < 0 || size_t(vertebra) >= count || slots[size_t(vertebra)] >= 0)
      usable = false;
    else
      slots[size_t(vertebra)] = int(i);
  }
  if (usable) return slots;

  // A refused order may have filled some entries already; the shuffle overwrites them all. The
  // fixed seed gives the same row each time for the same count.
  SeedRandom(kVertebraShuffleSeed);
  std::vector<int> free(count);
  for (size_t i = 0; i < count; ++i) free[i] = int(i);
  for (size_t k = 0; k < count; ++k) {
    // Drawn slots are removed, so each is handed out once. `free` still holds count - k entries
    // here and is never empty.
    const size_t at = size_t(Random()) % free.size();
    slots[k] = free[at];
    free.erase(free.begin() + std::ptrdiff_t(at));
  }
  // Takes the generator off the fixed sequence, so that later draws do not continue it.
  SeedRandom();
  return slots;
}

// Moves each vertebra to the x of its slot, at once or over `duration` seconds, keeping its own y
// and resting depth. Those already there are left alone, so a swap starts slides for its own two
// only.
void MinigameL7_4Vertebral::ArrangeVertebrae(float duration) {
  std::stable_sort(m_order.begin(), m_order.end(),
                   [this](int a, int b) { return m_vertebrae[size_t(a)].m_slot < m_vertebrae[size_t(b)].m_slot; });
  for (VertebraRecord& record : m_vertebrae) {
    if (!record.m_object) continue;
    const float slotX = m_vertebrae[size_t(record.m_slot)].m_home.x;
    cTransform& transform = record.m_object->GetTransform();
    const cMatrix4 current = transform.m_local;
    const cVector3 at = current.GetTranslation();
    if (std::fabs(at.x - slotX) < kVertebraSlotTolerance) continue;
    if (duration <= 0.0f) {
      SetObjectLocalTranslation(record.m_object, cVector3(slotX, at.y, at.z));
      continue;
    }
    // A vertebra still sliding keeps its own slide: its slot has not changed
    // (it takes no clicks), and restarting it from mid-slide would make its
    // raised depth its resting one.
    if (record.m_animator.m_playing) continue;
    // The lift depends on the new slot, which keeps crossing vertebrae at different depths: slot 0
    // comes 20 forward, slot 3 comes 17.
    const float lifted = at.z - (kVertebraLift - float(record.m_slot));
    cMatrix4 start = current, end = current, rest = current;
    start.SetTranslationRow(cVector3(at.x, at.y, lifted));
    end.SetTranslationRow(cVector3(slotX, at.y, lifted));
    rest.SetTranslationRow(cVector3(slotX, at.y, at.z));
    record.m_animator.Clear();
    record.m_animator.m_target = record.m_object;
    // The drop has a key of its own, just after the end, so that the vertebra stays raised for the
    // whole sideways move.
    record.m_animator.m_keys = {{0.0f, start}, {duration, end}, {duration + kVertebraDrop, rest}};
    record.m_animator.m_time = 0.0f;
    record.m_animator.m_playing = true;
    record.m_animator.Update(0.0f);
    m_moved = true;
  }
}

// At most one vertebra is lit; -1 puts it out and clears the selection. m_lit keeps either
// animation from being replayed.
void MinigameL7_4Vertebral::Highlight(int index) {
  for (size_t k = 0; k < m_vertebrae.size(); ++k) {
    VertebraRecord& record = m_vertebrae[k];
    if (record.m_lit && int(k) != index) {
      PlayAnimation(record.m_object, "hide");
      record.m_lit = false;
    } else if (int(k) == index && !record.m_lit) {
      PlayAnimation(record.m_object, "light");
      record.m_lit = true;
    }
  }
  m_selected = index;
}

bool MinigameL7_4Vertebral::OnInput() {
  if (m_done) return false;
  const bool click = IsPrimaryButtonPressed();
  std::string cursor = "cursor";
  for (size_t k = 0; k < m_vertebrae.size(); ++k) {
    VertebraRecord& record = m_vertebrae[k];
    // Only the sliding vertebrae are passed over. The others still take clicks, so two pairs can
    // slide at the same time.
    if (record.m_animator.m_playing || !record.m_click || !IsMouseOverShape(record.m_click)) continue;
    cursor = "finger";
    // While the object is busy the finger still shows, but the click is dropped.
    if (!click || IsObjectBusy(record.m_object)) break;
    const int index = int(k);
    if (index == m_selected) {
      PlayPuzzleSound(m_selectSound);
      Highlight(-1);
    } else if (m_selected >= 0 && m_vertebrae[size_t(m_selected)].m_slot != record.m_slot) {
      VertebraRecord& selected = m_vertebrae[size_t(m_selected)];
      // The selected vertebra is at rest too, since starting a slide clears the selection. A
      // distance of 300 at speed 600 makes a slide of 0.5 s.
      const float distance = std::fabs(GetObjectLocalTranslation(selected.m_object).x -
                                       GetObjectLocalTranslation(record.m_object).x);
      std::swap(selected.m_slot, record.m_slot);
      PlayPuzzleSound(m_moveSound);
      Highlight(-1);
      if (IsSwapSpeedUsable()) {
        ArrangeVertebrae(distance / m_swapSpeed);
      } else {
        ArrangeVertebrae(0.0f);
        // ArrangeVertebrae sets this only when it starts a slide; without it here, Update would
        // never test an instant swap for the win.
        m_moved = true;
      }
    } else {
      PlayPuzzleSound(m_selectSound);
      Highlight(index);
    }
    break;
  }
  SetCursor(cursor);
  return false;
}

void MinigameL7_4Vertebral::Update(float dt) {
  cMinigameBase::Update(dt);
  if (m_done) return;
  bool sliding = false;
  for (VertebraRecord& record : m_vertebrae) {
    record.m_animator.Update(dt);
    sliding = sliding || record.m_animator.m_playing;
  }
  // The slots are already final while the vertebrae slide, so the win has to wait for the last
  // slide to end.
  if (sliding || !m_moved) return;
  for (size_t k = 0; k < m_vertebrae.size(); ++k)
    if (m_vertebrae[k].m_slot != int(k)) return;
  m_done = true;
  Win();
}

std::string MinigameL7_4Vertebral::DescribeState() const {
  std::string slots;
  // Slots count from 0 and run together: {1, 2, 0} prints as 120.
  for (const VertebraRecord& record : m_vertebrae) slots += IntToString(record.m_slot);
  return cMinigameBase::DescribeState() + " sel=" + IntToString(m_selected) + " slots=" + slots +
         " moved=" + (m_moved ? "1" : "0") + " done=" + (m_done ? "1" : "0");
}
