/*
 * Judges typed keys one at a time against a fixed word. A click stores the key and starts a
 * carriage clip, with m_state at kPlaying so that further input is refused; when Update finds the
 * clip over, it goes to kSolved, back to kIdle for the next key, or to ReturnCarriage. While the
 * machine is idle, m_typed therefore holds a correct beginning of the word, which TryHint relies
 * on.
 */
#include "hardcode/HcL4Printingmachine.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kPrintingSection = "hc_l4_printingmachine";

}  // namespace

HcL4Printingmachine::HcL4Printingmachine(const std::string& name, cGameObject* parent)
    : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_clickSound.SetByName(settings->GetValue(kPrintingSection, "sound", "click"));
  m_paperMoveSound.SetByName(settings->GetValue(kPrintingSection, "sound", "paper_move"));
  m_returnSound.SetByName(settings->GetValue(kPrintingSection, "sound", "carrige_return"));
  m_victorySound.SetByName(settings->GetValue(kPrintingSection, "sound", "victory"));
}

void HcL4Printingmachine::OnLocationStart() {
  if (!m_gathered) {
    GatherKeys();
    m_gathered = true;
  }
  // ReturnCarriage writes m_state, so it runs before the load; afterwards it would overwrite the
  // kSolved that SetState puts there.
  ReturnCarriage();
  LoadState();
}

void HcL4Printingmachine::GatherKeys() {
  m_keys.clear();
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  owner->CollectNumberedDescendants(m_keys, "button_", 1);
  m_returnLever = owner->FindChildRecursive("element_16");
}

// Nothing typed: the carriage rests at the start of its first step. After
// a full word there is no return clip.
void HcL4Printingmachine::ReturnCarriage() {
  // Counted before the clear, since the number picks the clip: a wrong second key plays
  // "return_2".
  const size_t typed = m_typed.size();
  if (typed == 0) {
    SetObjectAnimationTime(GetOwner(), "click_1", 0.0f);
    m_state = kIdle;
    return;
  }
  m_typed.clear();
  if (typed < m_word.size()) {
    m_currentClip = "return_" + IntToString(static_cast<int>(typed));
    PlayAnimation(GetOwner(), m_currentClip);
    m_state = kPlaying;
  } else {
    m_state = kIdle;
  }
}

bool HcL4Printingmachine::IsMouseOver() {
  if (m_state != kIdle) return false;
  if (!m_typed.empty() && IsMouseOverShape(m_returnLever)) return true;
  for (cGameObject* key : m_keys)
    if (IsMouseOverShape(key)) return true;
  return false;
}

void HcL4Printingmachine::OnClick() {
  if (m_state != kIdle || !IsPrimaryButtonPressed()) return;
  if (!m_typed.empty() && IsMouseOverShape(m_returnLever)) {
    PlayPuzzleSound(m_returnSound);
    ReturnCarriage();
    return;
  }
  for (size_t i = 0; i < m_keys.size(); ++i) {
    if (!IsMouseOverShape(m_keys[i])) continue;
    // Stores the index from 0, not the key's number: "button_7" is kept as 6, the first entry of
    // m_word.
    m_typed.push_back(static_cast<int>(i));
    const size_t typed = m_typed.size();
    m_state = kPlaying;
    m_currentClip = "click_" + IntToString(static_cast<int>(typed));
    PlayAnimation(m_keys[i], "button_move");
    PlayAnimation(GetOwner(), m_currentClip);
    PlayPuzzleSound(m_clickSound);
    // The fourth key sounds like a return whether or not the word is right, as it is judged later.
    PlayPuzzleSound(typed == m_word.size() ? m_returnSound : m_paperMoveSound);
    return;
  }
}

// A key is judged once the carriage's step has played.
void HcL4Printingmachine::Update(float dt) {
  if (m_state == kPlaying && !IsAnimationPlaying(GetOwner(), m_currentClip)) {
    // No typed keys here means the clip that ended was a return clip, so the machine just goes
    // idle. Otherwise comparing the newest key is enough, the earlier ones having passed: key 7
    // and then key 9 gives index 8 against 9, and the carriage goes back.
    const size_t last = m_typed.size();
    if (IsWordTyped()) {
      m_state = kSolved;
      PlayAnimation(GetOwner(), "open");
      PlayPuzzleSound(m_victorySound);
      if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("print_done");
    } else if (last == 0 || (last <= m_word.size() && m_typed[last - 1] == m_word[last - 1])) {
      m_state = kIdle;
    } else {
      ReturnCarriage();
    }
  }
  cHardcodeLogic::Update(dt);
}

bool HcL4Printingmachine::TryHint() {
  if (m_state != kIdle || m_typed.size() >= m_word.size()) return false;
  const int key = m_word[m_typed.size()];
  if (key < 0 || static_cast<size_t>(key) >= m_keys.size()) return false;
  ShowPuzzleHintAt(m_keys[key]);
  return true;
}

void HcL4Printingmachine::SetState(const std::string& state) {
  if (!state.empty() && state[0] == '*') m_state = kSolved;
}
