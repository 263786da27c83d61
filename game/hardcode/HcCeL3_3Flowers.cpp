/*
 * Drives a row of flowers that must be switched on from first to last. OnClick toggles the flower
 * under the cursor, asks IsOrderKept whether the row is still lit without gaps, and starts a short
 * timer in one of two pending states. Update runs that timer down and then frees the row for the
 * next click, darkens it, or declares it solved. Clicks, hints and the cursor test are answered
 * only in kIdle, so m_state keeps a pending answer from being disturbed.
 */
#include "hardcode/HcCeL3_3Flowers.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kFlowersSection = "hc_ce_l3_3_flowers";
// The array order is the order in which the flowers must be lit. The strings are also looked up as
// object names, so their spelling has to match the scene.
constexpr const char* kFlowerNames[] = {"rose", "bell", "lyli", "sunflower"};

}  // namespace

HcCeL3_3Flowers::HcCeL3_3Flowers(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_rightSound.SetByName(settings->GetValue(kFlowersSection, "sound", "right"));
  m_wrongSound.SetByName(settings->GetValue(kFlowersSection, "sound", "wrong"));
  m_finalSound.SetByName(settings->GetValue(kFlowersSection, "sound", "final"));
}

void HcCeL3_3Flowers::OnLocationStart() {
  if (!m_bound) {
    BindFlowers();
    m_bound = true;
  }
  LoadState();
}

// A flower with a missing part ends the row there.
void HcCeL3_3Flowers::BindFlowers() {
  m_flowers.clear();
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  for (const char* name : kFlowerNames) {
    FlowerRecord flower;
    flower.m_clickArea = owner->FindChildRecursive("c_" + std::string(name));
    flower.m_flower = owner->FindChildRecursive(name);
    flower.m_light = owner->FindChildRecursive(std::string(name) + "_light");
    // The row just gets shorter: without "lyli_light" only rose and bell are bound, and lighting
    // those two solves the puzzle.
    if (!flower.m_clickArea || !flower.m_flower || !flower.m_light) break;
    flower.m_light->SetVisible(false);
    m_flowers.push_back(flower);
  }
}

void HcCeL3_3Flowers::SetAllLit(bool lit) {
  for (FlowerRecord& flower : m_flowers) {
    flower.m_lit = lit;
    flower.m_flower->SetVisible(!lit);
    flower.m_light->SetVisible(lit);
  }
}

// The flower itself is not looked at: switching the last lit one off keeps
// the order too.
bool HcCeL3_3Flowers::IsOrderKept(size_t index) const {
  // With rose and bell lit, a click on sunflower (index 3) fails at lyli (index 2), which is still
  // dark. A click on bell (index 1) passes, because rose is lit and the flowers after bell are
  // dark.
  for (size_t i = 0; i < m_flowers.size(); ++i) {
    if (i < index && !m_flowers[i].m_lit) return false;
    if (i > index && m_flowers[i].m_lit) return false;
  }
  return true;
}

bool HcCeL3_3Flowers::IsMouseOver() {
  if (m_state != kIdle) return false;
  return FindPartUnderCursor(m_flowers, &FlowerRecord::m_clickArea) >= 0;
}

void HcCeL3_3Flowers::OnClick() {
  if (m_state != kIdle || !IsPrimaryButtonPressed()) return;
  const int index = FindPartUnderCursor(m_flowers, &FlowerRecord::m_clickArea);
  if (index < 0) return;
  FlowerRecord& flower = m_flowers[index];
  flower.m_lit = !flower.m_lit;
  flower.m_flower->SetVisible(!flower.m_lit);
  if (IsOrderKept(static_cast<size_t>(index))) {
    m_state = kRightPending;
    flower.m_light->SetVisible(flower.m_lit);
    PlayPuzzleSound(m_rightSound);
  } else {
    m_state = kWrongPending;
    // A flower wrongly switched on already had its unlit picture hidden above, so neither picture
    // shows until SetAllLit(false) ends the delay. Its m_lit stays toggled until then.
    flower.m_light->SetVisible(false);
    PlayPuzzleSound(m_wrongSound);
  }
  m_answerTimer = kAnswerSeconds;
}

void HcCeL3_3Flowers::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (m_state == kWrongPending) {
    m_answerTimer -= dt;
    if (m_answerTimer < 0.0f) {
      m_state = kIdle;
      SetAllLit(false);
    }
  } else if (m_state == kRightPending) {
    m_answerTimer -= dt;
    if (m_answerTimer < 0.0f) {
      bool allLit = true;
      for (const FlowerRecord& flower : m_flowers) allLit = allLit && flower.m_lit;
      if (!allLit) {
        m_state = kIdle;
      } else {
        // The state changes before the event goes out, so whatever reads it in answer finds the
        // puzzle solved.
        m_state = kSolved;
        PlayPuzzleSound(m_finalSound);
        if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("flowers_complete");
      }
    }
  }
}

bool HcCeL3_3Flowers::TryHint() {
  if (m_state != kIdle) return false;
  for (const FlowerRecord& flower : m_flowers) {
    if (flower.m_lit) continue;
    ShowPuzzleHintAt(flower.m_clickArea);
    break;
  }
  return true;
}

// A wrong answer still pending saves every flower dark.
void HcCeL3_3Flowers::GetState(std::string& state) {
  state = m_state == kSolved ? "*," : "";
  for (const FlowerRecord& flower : m_flowers)
    state += BoolToString(flower.m_lit && m_state != kWrongPending) + ",";
}

void HcCeL3_3Flowers::SetState(const std::string& state) {
  if (state.empty()) return;
  const bool solved = state[0] == '*';
  m_state = solved ? kSolved : kIdle;
  std::vector<std::string> pieces;
  SplitString(state, ",", pieces);
  // In a solved text the "*" takes up piece 0, so the flags start at piece 1 while k still starts
  // at the first flower. The shorter of the two lists ends the loop.
  for (size_t i = solved ? 1 : 0, k = 0; i < pieces.size() && k < m_flowers.size(); ++i, ++k) {
    FlowerRecord& flower = m_flowers[k];
    ParseBool(pieces[i], flower.m_lit);
    flower.m_flower->SetVisible(!flower.m_lit);
    flower.m_light->SetVisible(flower.m_lit);
  }
}
