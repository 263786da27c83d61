/*
 * Has the player press the switches in the order of their numbers, undoing all progress at the
 * first wrong one. OnInput only starts the clips of a press and notes whether it was right; Update
 * waits until nothing moves and then acts on it, with a reset, a lightning step or the win. m_busy
 * spans the whole chain and blocks further presses until it is done.
 */
#include "minigame/MinigameL2_2Wire.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectAnimation.h"
#include "scene/cGameObjectMotion.h"

namespace {

constexpr const char* kPointerStart = "move3_4";
// A clip switched off runs back from here.
constexpr float kClipBackFrom = 0.99f;

}  // namespace

MinigameL2_2Wire::MinigameL2_2Wire(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  std::vector<cGameObject*> switches;
  CollectNumberedDescendants(switches, "switch_", 1);
  m_switches.resize(switches.size());
  for (size_t i = 0; i < switches.size(); ++i) {
    const std::string number = IntToString(int(i) + 1);
    m_switches[i].m_switch = switches[i];
    m_switches[i].m_wire = FindChildRecursive("wire_" + number);
    m_switches[i].m_light = FindChildRecursive("light_" + number);
  }
  CollectNumberedChildren(m_bolts, "lightning_", 1);
  m_pointer = FindChildRecursive("pointer");
  if (m_pointer) {
    // Resting at the start of its first step.
    PlayAnimation(m_pointer, kPointerStart);
    m_pointer->GetAnimation().Stop(kPointerStart);
    m_pointer->GetMotion().StopIfCurrent(kPointerStart);
  }
  BindMinigameSound(m_wrongSound, kId, "wrong_choice");
  BindMinigameSound(m_rightSound, kId, "right_choice");
  BindMinigameSound(m_lampSound, kId, "lamp_lit_up");
  SetFinishAnimation("finish");
  BindMinigameSound(m_finalSound, kId, "complete");
}

MinigameL2_2Wire::~MinigameL2_2Wire() = default;

bool MinigameL2_2Wire::OnInput() {
  const bool click = IsPrimaryButtonPressed();
  std::string cursor = "cursor";
  for (size_t i = 0; i < m_switches.size(); ++i) {
    WireSwitch& entry = m_switches[i];
    const bool hit = IsMouseOverShape(entry.m_switch);
    if (hit) cursor = "finger";
    if (!click || m_busy || entry.m_switched || !hit) continue;
    PlayAnimation(entry.m_switch, "on");
    entry.m_switched = true;
    m_busy = true;
    // m_count is both the number of right presses and the index of the next right switch: after
    // two of them only index 2, "switch_3", is accepted. m_busy is already set by now, so one
    // click cannot press a second, overlapping switch.
    if (int(i) == m_count) {
      PlayPuzzleSound(m_rightSound);
      PlayAnimation(entry.m_wire, "move");
      PlayAnimation(entry.m_light, "light");
      m_rightPending = true;
      entry.m_correct = true;
      ++m_count;
    } else {
      PlayPuzzleSound(m_wrongSound);
      m_wrongPending = true;
      entry.m_correct = false;
    }
  }
  SetCursor(cursor);
  return false;
}

void MinigameL2_2Wire::PlayLightning() {
  const char* pointerStep = nullptr;
  size_t bolt = 0;
  // OnInput has already counted the press, so the second right switch arrives here as 2. A count
  // of 4 plays the second bolt, m_bolts[1], and moves the pointer by "move2_3"; odd counts play
  // nothing.
  switch (m_count) {
    case 2:
      bolt = 1, pointerStep = "move3_4";
      break;
    case 4:
      bolt = 2, pointerStep = "move2_3";
      break;
    case 6:
      bolt = 3, pointerStep = "move1_2";
      break;
    default:
      break;
  }
  if (pointerStep) {
    if (bolt <= m_bolts.size()) PlayAnimation(m_bolts[bolt - 1], "lightning");
    PlayPuzzleSound(m_lampSound);
    PlayAnimation(m_pointer, pointerStep);
  }
  // Set even when nothing was played: Update does nothing unless busy, so without this the check
  // for the win would never be reached.
  m_busy = true;
}

bool MinigameL2_2Wire::IsAnythingMoving() {
  for (const WireSwitch& entry : m_switches)
    if (IsObjectBusy(entry.m_switch) || IsObjectBusy(entry.m_wire) || IsObjectBusy(entry.m_light))
      return true;
  for (cGameObject* bolt : m_bolts)
    if (IsObjectBusy(bolt)) return true;
  return IsObjectBusy(m_pointer);
}

void MinigameL2_2Wire::ResetSwitches() {
  // One bolt was lit for every two right presses, so a count of 5 runs back bolts 0 and 1. m_count
  // may be cleared only after this and the pointer's choice below.
  for (size_t k = 0; k < m_bolts.size() && int(k) < m_count / 2; ++k)
    PlayClipBackFrom(m_bolts[k], "lightning", kClipBackFrom);
  if (m_pointer) {
    if (m_count >= 4)
      PlayAnimation(m_pointer, "reset_2");
    else if (m_count >= 2)
      PlayAnimation(m_pointer, "reset_3");
  }
  for (WireSwitch& entry : m_switches) {
    if (entry.m_switched) {
      PlayAnimation(entry.m_switch, "off");
      entry.m_switched = false;
    }
    // The wrongly pressed switch is switched but not correct, so it goes "off" while no wire or
    // light is run back for it.
    if (entry.m_correct) {
      PlayClipBackFrom(entry.m_wire, "move", kClipBackFrom);
      PlayClipBackFrom(entry.m_light, "light", kClipBackFrom);
      entry.m_correct = false;
    }
  }
  m_busy = true;
  m_count = 0;
}

void MinigameL2_2Wire::Update(float dt) {
  cMinigameBase::Update(dt);
  if (!m_busy || IsAnythingMoving()) return;
  m_busy = false;
  if (m_wrongPending) {
    m_wrongPending = false;
    ResetSwitches();
  } else if (m_rightPending) {
    PlayLightning();
    m_rightPending = false;
  } else if (m_count == kWinCount) {
    Win();
  }
}

std::string MinigameL2_2Wire::DescribeState() const {
  std::string on;
  for (const WireSwitch& entry : m_switches) on += entry.m_switched ? '1' : '0';
  return cMinigameBase::DescribeState() + " count=" + IntToString(m_count) + " busy=" + (m_busy ? "1" : "0") +
         " on=" + on;
}
