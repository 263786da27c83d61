#include "hardcode/HcL5_2Eyes.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kEyesSection = "hc_l5_2_eyes";
constexpr const char* kBlinkClip = "move";
// The pupils that solve the puzzle, by eye; later eyes have no requirement.
constexpr int kEyesWinPupils[] = {0, 1, 4, 3};
constexpr size_t kEyesWithPupilTarget = sizeof kEyesWinPupils / sizeof kEyesWinPupils[0];

}  // namespace

void EyeRecord::ShowPupil() {
  for (size_t i = 0; i < m_pupils.size(); ++i) m_pupils[i]->SetVisible(static_cast<int>(i) == m_pupil);
}

bool EyeRecord::IsBlinking() const { return IsObjectAnimating(m_eyelid); }

// A blink that ended before its half was seen still shows its pupil.
void EyeRecord::Update() {
  if (m_pupilShown) return;
  if (IsBlinking() && GetAnimationProgress(m_eyelid, kBlinkClip) < 0.5f) return;
  m_pupilShown = true;
  ShowPupil();
}

HcL5_2Eyes::HcL5_2Eyes(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  m_rotateSound.SetByName(GetCustomLogicSettings()->GetValue(kEyesSection, "sound", "rotate"));
}

void HcL5_2Eyes::OnLocationStart() {
  if (!m_started) GatherEyes();
  m_moved = false;
  LoadState();
}

// An eyelid without its "_move" object gives no eye; the pupils keep the
// number of their eyelid.
void HcL5_2Eyes::GatherEyes() {
  m_eyes.clear();
  if (cLocationForm* owner = GetOwner()) {
    std::vector<cGameObject*> eyelids;
    owner->CollectNumberedDescendants(eyelids, "eyelid_", 1);
    for (size_t k = 0; k < eyelids.size(); ++k) {
      EyeRecord eye;
      eye.m_eyelid = owner->FindChildRecursive(eyelids[k]->GetName() + "_move");
      if (!eye.m_eyelid) continue;
      owner->CollectNumberedDescendants(eye.m_pupils, "pupil_" + IntToString(static_cast<int>(k + 1)) + "_", 1);
      eye.ShowPupil();
      m_eyes.push_back(eye);
    }
  }
  m_started = true;
}

int HcL5_2Eyes::FindFirstWrongEye() const {
  for (size_t i = 0; i < m_eyes.size() && i < kEyesWithPupilTarget; ++i)
    if (m_eyes[i].m_pupil != kEyesWinPupils[i]) return static_cast<int>(i);
  return -1;
}

bool HcL5_2Eyes::IsMouseOver() {
  if (m_solved) return false;
  for (const EyeRecord& eye : m_eyes)
    if (!eye.m_pupils.empty() && IsMouseOverShape(eye.m_pupils.front())) return true;
  return false;
}

void HcL5_2Eyes::OnClick() {
  if (m_solved || !IsPrimaryButtonPressed()) return;
  for (EyeRecord& eye : m_eyes) {
    if (eye.IsBlinking() || eye.m_pupils.empty() || !IsMouseOverShape(eye.m_pupils.front())) continue;
    PlayPuzzleSound(m_rotateSound);
    const int count = static_cast<int>(eye.m_pupils.size());
    eye.m_pupil = ((eye.m_pupil + 1) % count + count) % count;
    PlayAnimation(eye.m_eyelid, kBlinkClip);
    eye.m_pupilShown = false;
    m_moved = true;
    return;
  }
}

void HcL5_2Eyes::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (m_solved) return;
  bool blinking = false;
  for (EyeRecord& eye : m_eyes) {
    eye.Update();
    blinking = blinking || eye.IsBlinking();
  }
  if (blinking || !m_moved) return;
  m_moved = false;
  m_solved = FindFirstWrongEye() == -1;
  if (m_solved)
    if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("complete");
  SaveState();
}

bool HcL5_2Eyes::TryHint() {
  const int index = m_solved ? -1 : FindFirstWrongEye();
  if (index < 0 || m_eyes[index].m_pupils.empty()) return false;
  ShowPuzzleHintAt(m_eyes[index].m_pupils.front());
  return true;
}

void HcL5_2Eyes::GetState(std::string& state) {
  if (m_solved) {
    state = "v";
    return;
  }
  state.clear();
  for (const EyeRecord& eye : m_eyes) state += (state.empty() ? "" : " ") + IntToString(eye.m_pupil);
}

// Eyes beyond the table keep their pupil on a solved text.
void HcL5_2Eyes::SetState(const std::string& state) {
  if (state.empty()) return;
  std::vector<std::string> pieces;
  if (state == "v") {
    m_solved = true;
    for (size_t i = 0; i < m_eyes.size() && i < kEyesWithPupilTarget; ++i)
      pieces.push_back(IntToString(kEyesWinPupils[i]));
  } else {
    SplitString(state, " ", pieces);
  }
  for (size_t i = 0; i < m_eyes.size(); ++i) {
    EyeRecord& eye = m_eyes[i];
    if (i < pieces.size())
      eye.m_pupil = ParseInt(pieces[i]);
    else if (!m_solved)
      continue;
    eye.m_pupilShown = true;
    eye.ShowPupil();
  }
}
