/*
 * Ties a puzzle to the nearest location form above it, runs its skip button and keeps its state in
 * a location variable. Update moves the skip stage from armed through charging to charged,
 * following the button's clip, and a click on the charged button ends in Skip. SaveState joins the
 * stage and the puzzle's own text, and LoadState takes them apart again, restoring the button
 * before the puzzle.
 */
#include "hardcode/cHardcodeLogic.h"

#include <algorithm>
#include <cstdio>

#include "foundation/SharedPtr.h"
#include "foundation/StringUtils.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scenario/cDelayManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cObjectHandler.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"

namespace {

constexpr const char* kPuzzleProgressClip = "progress";
// Indexed by eSkipStage: 'h' hidden, 'i' armed, 'p' charging, 'e' charged, 'c' used. Reordering
// either side changes what existing saves mean.
constexpr const char kPuzzleStageLetters[] = "hipec";

bool IsPuzzleExpertMode() {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile && profile->IsExpertMode();
}

bool IsPuzzleItemHeld() {
  GameMainForm* screen = GetGameMainForm();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  return panel && panel->HasSelectedItem();
}

}  // namespace

cHardcodeLogic::cHardcodeLogic(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {
  for (cGameObject* node = this; node; node = node->GetParent()) {
    if (std::string(node->GetTypeName()) != "location_form") continue;
    m_owner = static_cast<cLocationForm*>(node);
    // This runs in the base constructor, so a virtual call made during registration would not
    // reach the derived puzzle's override.
    m_owner->GetLogic().AddPuzzle(this);
    break;
  }
  SetClickEnable(this, true);
}

cHardcodeLogic::~cHardcodeLogic() {
  // After ForgetOwner the pointer is null and there is nothing left to unregister from.
  if (m_owner) m_owner->GetLogic().RemovePuzzle(this);
}

bool cHardcodeLogic::IsMouseOver() { return GetTransform().m_shape.HitTest(GetLocalPickRay()); }

void cHardcodeLogic::Update(float dt) {
  cGameGeometry::Update(dt);
  cGameObject* button = m_skipButton.Get();
  if (!button) return;
  ShowSkipButtonParent();
  if (m_skipStage == kSkipArmed) {
    button->SetVisible(true);
    PlayAnimation(button, kPuzzleProgressClip);
    m_skipStage = kSkipCharging;
  }
  // The clip is the timer: the button becomes clickable once the clip no longer plays.
  if (m_skipStage == kSkipCharging && !IsAnimationPlaying(button, kPuzzleProgressClip)) {
    button->SetEnabled(true);
    m_skipStage = kSkipCharged;
  }
}

void cHardcodeLogic::SetSkipButton(cGameObject* button) {
  if (!button) return;
  m_skipButton = button->GetHandle();
  // The handler holds a handle and tests it at the click, because the button may outlive the
  // puzzle.
  const cGameObjectHandle self = GetHandle();
  button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject* clicked) {
                            if (auto* puzzle = static_cast<cHardcodeLogic*>(self.Get())) puzzle->OnSkipClick(clicked);
                          })));
  RefreshSkipButton();
}

void cHardcodeLogic::RefreshSkipButton() {
  cGameObject* button = m_skipButton.Get();
  if (!button) return;
  switch (m_skipStage) {
    case kSkipCharging:
      button->SetVisible(true);
      button->SetEnabled(false);
      PlayAnimation(button, kPuzzleProgressClip);
      // m_progress holds the loaded value and does not follow the running clip, so a refresh while
      // charging puts the clip back to that value.
      SetAnimationProgress(button, kPuzzleProgressClip, m_progress);
      break;
    case kSkipCharged:
      button->SetVisible(true);
      button->SetEnabled(true);
      SetAnimationToEnd(button, kPuzzleProgressClip);
      StopAnimation(button, kPuzzleProgressClip);
      break;
    case kSkipUsed:
      button->SetVisible(false);
      break;
    default:
      button->SetVisible(false);
      button->SetEnabled(false);
      break;
  }
}

void cHardcodeLogic::ArmSkipButton() {
  if (m_skipStage != kSkipHidden) return;
  m_skipStage = kSkipArmed;
  RefreshSkipButton();
}

void cHardcodeLogic::DisarmSkipButton() {
  if (m_skipStage != kSkipArmed) return;
  m_skipStage = kSkipHidden;
  RefreshSkipButton();
}

void cHardcodeLogic::OnSkipClick(cGameObject* clicked) {
  if (IsPuzzleItemHeld() || !clicked || clicked != m_skipButton.Get() || m_skipStage != kSkipCharged) return;
  // The stage changes before Skip runs, so a Skip that calls EndSkipButton does not start a second
  // fade.
  m_skipStage = kSkipUsed;
  FadeOutSkipButton();
  Skip();
}

void cHardcodeLogic::EndSkipButton() {
  if ((m_skipStage == kSkipCharging || m_skipStage == kSkipCharged) && m_skipButton.Get()) FadeOutSkipButton();
  m_skipStage = kSkipUsed;
}

void cHardcodeLogic::FadeOutSkipButton() {
  cGameObject* button = m_skipButton.Get();
  if (m_owner && button) m_owner->GetDelays().AddFade(button, false, false, kSkipFadeSeconds);
  ShowSkipButtonParent();
}

// Expert players are never offered a skip.
void cHardcodeLogic::ShowSkipButtonParent() {
  cGameObject* button = m_skipButton.Get();
  if (cGameObject* parent = button ? button->GetParent() : nullptr) parent->SetVisible(!IsPuzzleExpertMode());
}

std::string& cHardcodeLogic::GetLocationVariable(const std::string& name) {
  // The first access to a name creates an empty variable. The scratch text is shared, so without a
  // record a returned reference keeps its content only until the next call.
  if (LocationFormProfile* record = m_owner ? m_owner->GetRecord() : nullptr) return record->m_variables[name];
  static std::string scratch;
  scratch.clear();
  return scratch;
}

void cHardcodeLogic::SaveState() {
  std::string text(1, kPuzzleStageLetters[std::clamp(m_skipStage, 0, 4)]);
  if (m_skipStage == kSkipCharging) {
    const float progress = m_skipButton.Get() ? GetAnimationProgress(m_skipButton.Get(), kPuzzleProgressClip) : m_progress;
    char number[32];
    // Charging at a quarter writes "p0.250000" before the TAB.
    std::snprintf(number, sizeof number, "%f", progress);
    text += number;
  }
  std::string own;
  GetState(own);
  GetLocationVariable(GetStateVariableName()) = text + "\t" + own;
}

void cHardcodeLogic::LoadState() {
  if (!m_skipButton.Get() && m_owner) SetSkipButton(m_owner->FindChildRecursive("skip_button"));
  // A copy, so that a SetState which saves again cannot change the text being read.
  const std::string saved = GetLocationVariable(GetStateVariableName());
  const size_t tab = saved.find('\t');
  // A text without a TAB, such as the empty one of a first visit, belongs wholly to the puzzle and
  // leaves the skip stage alone.
  if (tab == std::string::npos) {
    SetState(saved);
    return;
  }
  ApplySkipPrefix(saved.substr(0, tab));
  RefreshSkipButton();
  // Only the first TAB separates, so the puzzle's text may contain more. It comes last, which lets
  // SetState override the restored skip stage.
  SetState(saved.substr(tab + 1));
}

// Saved data: any other letter keeps the stage, the progress stays in 0..1.
void cHardcodeLogic::ApplySkipPrefix(const std::string& prefix) {
  if (prefix.empty()) return;
  const char* letter = std::char_traits<char>::find(kPuzzleStageLetters, 5, prefix[0]);
  if (!letter) return;
  m_skipStage = static_cast<int>(letter - kPuzzleStageLetters);
  if (m_skipStage != kSkipCharging || prefix.size() < 2) return;
  const float progress = ParseFloat(prefix.substr(1));
  // "p1.7" gives 1 and "p-0.2" gives 0; a NaN fails the comparison and becomes 0 too.
  m_progress = progress >= 0.0f ? std::min(progress, 1.0f) : 0.0f;
}
