/*
 * Steps icons through their pictures and compares the positions with a winning table. OnClick
 * raises an icon's position, AdvanceIcon wraps it and starts two fades, and Update tests for the
 * win when both have ended. Clicks count only in kIdle, so one pair of animators serves all icons.
 * Binding happens once, before the saved state is loaded over the start positions.
 */
#include "hardcode/HcCeL2_3Train.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kTrainSection = "hc_ce_l2_3_train";

}  // namespace

HcCeL2_3Train::HcCeL2_3Train(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_clickSound.SetByName(settings->GetValue(kTrainSection, "sound", "click"));
  m_finalSound.SetByName(settings->GetValue(kTrainSection, "sound", "final"));
}

HcCeL2_3Train::~HcCeL2_3Train() { DestroyAnimatorPair(m_fades); }

void HcCeL2_3Train::OnLocationStart() {
  if (!m_bound) {
    BindIcons();
    m_bound = true;
  }
  LoadState();
}

void HcCeL2_3Train::BindIcons() {
  m_icons.clear();
  cLocationForm* owner = GetOwner();
  for (int n = 1; owner && static_cast<size_t>(n) <= kMaxIcons; ++n) {
    IconRecord icon;
    icon.m_object = owner->FindChildRecursive("c_icon_" + IntToString(n));
    // The first gap ends the row, which keeps icon indexes in step with m_start and m_winning.
    if (!icon.m_object) break;
    owner->CollectNumberedDescendants(icon.m_pictures, "icon_" + IntToString(n) + "_", 1);
    if (static_cast<size_t>(n) <= m_start.size()) icon.m_position = m_start[n - 1];
    m_icons.push_back(icon);
    ShowIconPosition(m_icons.size() - 1);
  }
}

void HcCeL2_3Train::ShowIconPosition(size_t icon) {
  const IconRecord& record = m_icons[icon];
  for (size_t m = 0; m < record.m_pictures.size(); ++m) {
    cGameObject* picture = record.m_pictures[m];
    // All pictures stay visible and only their alpha differs, so a cross-fade has nothing but
    // alpha to change. Index m holds picture m + 1; position 0 matches none and shows nothing.
    picture->SetVisible(true);
    picture->GetTransform().SetColor(1.0f, 1.0f, 1.0f, static_cast<int>(m) + 1 == record.m_position ? 1.0f : 0.0f);
  }
}

bool HcCeL2_3Train::IsMouseOver() { return IsMouseOverParts(m_state != kIdle, m_icons); }

void HcCeL2_3Train::OnClick() {
  if (m_state != kIdle || !IsPrimaryButtonPressed()) return;
  const int icon = FindPartUnderCursor(m_icons, &IconRecord::m_object);
  if (icon < 0) return;
  // May briefly be one past the last picture; AdvanceIcon brings it back into range.
  ++m_icons[icon].m_position;
  AdvanceIcon(static_cast<size_t>(icon));
  PlayPuzzleSound(m_clickSound);
}

void HcCeL2_3Train::AdvanceIcon(size_t icon) {
  IconRecord& record = m_icons[icon];
  const int raised = record.m_position;
  // From picture 5 the raised value is 6, so the position wraps to 1 while raised - 1 still names
  // picture 5 as the one to fade out. From 4 it simply fades 4 out and 5 in.
  if (raised == kPictureCount + 1) record.m_position = 1;
  BuildFade(m_fades.m_first, record, raised - 1, false);
  BuildFade(m_fades.m_second, record, record.m_position, true);
  m_state = kFading;
}

void HcCeL2_3Train::BuildFade(cKeyFrameAnimator& animator, const IconRecord& icon, int picture, bool fadeIn) {
  if (picture < 1 || static_cast<size_t>(picture) > icon.m_pictures.size()) {
    animator.Clear();
    return;
  }
  BuildFadeAnimation(animator, icon.m_pictures[picture - 1], 0.0f, kFadeSeconds, fadeIn);
}

void HcCeL2_3Train::Update(float dt) {
  if (m_state == kFading) {
    m_fades.Update(dt);
    if (!m_fades.IsPlaying()) {
      if (IsSolved()) {
        // The state changes before the event, so handlers of "train_complete" already see the
        // puzzle solved.
        m_state = kSolved;
        PlayPuzzleSound(m_finalSound);
        if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("train_complete");
      } else {
        m_state = kIdle;
      }
    }
  }
  cHardcodeLogic::Update(dt);
}

bool HcCeL2_3Train::IsSolved() const { return HcPiecesInPlace(m_icons, m_winning); }

bool HcCeL2_3Train::TryHint() {
  if (m_state != kIdle) return false;
  for (size_t i = 0; i < m_icons.size() && i < m_winning.size(); ++i) {
    // Hints at the leftmost wrong icon only; from the start 4, 4, 4, 4 that is the first, which
    // needs 1.
    if (m_icons[i].m_position == m_winning[i]) continue;
    ShowPuzzleHintAt(m_icons[i].m_object);
    break;
  }
  return true;
}

// A fade under way is dropped: the icons show their restored pictures.
void HcCeL2_3Train::SetState(const std::string& state) {
  if (state.empty()) return;
  m_fades.m_first.Stop();
  m_fades.m_second.Stop();
  // A restored solved puzzle goes straight to kSolved; Update acts only in kFading, so neither
  // sound nor event is repeated.
  m_state = state[0] == '*' ? kSolved : kIdle;
  HcApplyPositionsText(state, m_icons, 1, kPictureCount, [this](size_t i) { ShowIconPosition(i); });
}
