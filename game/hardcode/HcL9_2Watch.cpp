/*
 * Moves levers step by step between positions and counts the puzzle solved when a click leaves all
 * of them on their targets. OnClick and SetState both turn a lever through SetLeverPosition, which
 * keeps m_position and the matrix in step. The levers are gathered once, at position 0 and before
 * LoadState, which writes into them. From the solving click on, Update counts m_delay down and
 * then raises the event.
 */
#include "hardcode/HcL9_2Watch.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kWatchSection = "hc_l9_2_watch";
constexpr float kFirstLeverStepDegrees = -40.0f;
constexpr float kLeverStepDegrees = 42.0f;
constexpr float kWatchPi = 3.1415927f;

int LeverTarget(size_t index) { return index == 0 ? 1 : index == 1 ? 2 : 0; }

}  // namespace

HcL9_2Watch::HcL9_2Watch(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  m_selectSound.SetByName(GetCustomLogicSettings()->GetValue(kWatchSection, "sound", "select"));
}

void HcL9_2Watch::OnLocationStart() {
  cLocationForm* owner = GetOwner();
  if (!m_started && owner) {
    for (int n = 1;; ++n) {
      WatchLever lever;
      lever.m_lever = owner->FindChildRecursive("lever_" + IntToString(n));
      lever.m_hintPoint = owner->FindChildRecursive("c_lever_" + IntToString(n));
      if (!lever.m_lever || !lever.m_hintPoint) break;
      // The list's size before the push is the index of the new lever.
      lever.m_target = LeverTarget(m_levers.size());
      m_levers.push_back(lever);
      SetLeverPosition(m_levers.size() - 1, 0);
    }
    m_started = true;
  }
  LoadState();
}

void HcL9_2Watch::SetLeverPosition(size_t index, int position) {
  WatchLever& lever = m_levers[index];
  const float degrees = index == 0 ? kFirstLeverStepDegrees : kLeverStepDegrees;
  cMatrix4& local = lever.m_lever->GetTransform().m_local;
  const cVector3 translation = local.GetTranslation();
  // The turn is relative to the present position: from 3 to 1 a later lever turns by -84 degrees,
  // lever 1 by 80. m_position therefore has to match the matrix beforehand and is updated last.
  local.RotateZ(static_cast<float>(position - lever.m_position) * degrees * kWatchPi / 180.0f);
  // Put back so that the turn changes the lever's angle but not its place.
  local.SetTranslationRow(translation);
  lever.m_lever->GetTransform().m_worldDirty = true;
  lever.m_position = position;
}

bool HcL9_2Watch::IsMouseOver() {
  return m_phase != kSolved && FindPartUnderCursor(m_levers, &WatchLever::m_lever) >= 0;
}

// Past either end the lever turns back.
void HcL9_2Watch::OnClick() {
  if (!IsPrimaryButtonPressed()) return;
  const int hit = FindPartUnderCursor(m_levers, &WatchLever::m_lever);
  if (hit < 0) return;
  WatchLever& lever = m_levers[hit];
  int next = lever.m_position + lever.m_step;
  if (next < 0 || next > kLastPosition) {
    // From position 3 with step 1 the next would be 4, so it becomes 2, and the step turns to -1
    // for the clicks that follow.
    next = lever.m_position - lever.m_step;
    lever.m_step = -lever.m_step;
  }
  SetLeverPosition(static_cast<size_t>(hit), next);
  PlayPuzzleSound(m_selectSound);
  for (const WatchLever& each : m_levers)
    if (each.m_position != each.m_target) return;
  m_phase = kSolved;
  m_delay = kDoneDelaySeconds;
}

// Posted again in every update once due; the location keeps one.
void HcL9_2Watch::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (m_phase != kSolved) return;
  m_delay -= dt;
  if (m_delay < 0.0f)
    if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("watch_done");
}

// Every lever already right: true, showing nothing.
bool HcL9_2Watch::TryHint() {
  if (m_phase == kSolved) return false;
  for (const WatchLever& lever : m_levers) {
    if (lever.m_position == lever.m_target) continue;
    ShowPuzzleHintAt(lever.m_hintPoint);
    return true;
  }
  return true;
}

void HcL9_2Watch::GetState(std::string& state) {
  state = m_phase == kSolved ? "*," : "";
  // The direction of travel is not saved: a newly gathered lever restored at 2 goes on to 3, even
  // if it was on its way back.
  for (const WatchLever& lever : m_levers) state += IntToString(lever.m_position) + ",";
}

// Pieces beyond the levers (a damaged text) are ignored, and so is a
// position off the dial, which would never come back to it.
void HcL9_2Watch::SetState(const std::string& state) {
  if (state.empty()) return;
  std::vector<int> positions;
  m_phase = HcReadPositions(state, positions) ? kSolved : kPlaying;
  // Done for a solved watch too, so that its levers stand as they were left.
  for (size_t i = 0; i < positions.size() && i < m_levers.size(); ++i)
    if (positions[i] >= 0 && positions[i] <= kLastPosition) SetLeverPosition(i, positions[i]);
}
