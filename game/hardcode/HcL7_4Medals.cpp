#include "hardcode/HcL7_4Medals.h"

#include <cstdlib>

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kMedalsSection = "hc_l7_4_medals";

}  // namespace

HcL7_4Medals::HcL7_4Medals(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_takeSound.SetByName(settings->GetValue(kMedalsSection, "sound", "take"));
  m_putSound.SetByName(settings->GetValue(kMedalsSection, "sound", "put"));
  m_finalSound.SetByName(settings->GetValue(kMedalsSection, "sound", "final"));
}

void HcL7_4Medals::OnLocationStart() {
  if (!m_started) Gather();
  if (IsVisible()) LoadState();
}

void HcL7_4Medals::Gather() {
  m_medals.clear();
  m_places.clear();
  m_started = true;
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  std::vector<cGameObject*> trays;
  owner->CollectNumberedDescendants(trays, "medal", 1);
  for (size_t i = 0; i < trays.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    MedalRecord medal;
    medal.tray = trays[i];
    medal.clickShape = owner->FindChildRecursive("c_medal" + n);
    medal.carried = owner->FindChildRecursive("medals" + n + "_applied");
    if (medal.carried) {
      medal.carried->SetVisible(false);
      medal.depth = medal.carried->GetTransform().m_local.m[3][2];
    }
    m_medals.push_back(medal);
  }
  for (int n = 1; n <= kMaxPlaces; ++n)
    if (cGameObject* place = owner->FindChildRecursive("c_medal" + std::to_string(n) + "_place"))
      m_places.push_back(place);
}

bool HcL7_4Medals::IsMedalHit(const MedalRecord& medal) const {
  if (medal.place < 0 && medal.clickShape && IsMouseOverShape(medal.clickShape)) return true;
  return medal.place >= 0 && IsMouseOverShape(m_places[medal.place]);
}

bool HcL7_4Medals::IsMouseOver() {
  if (m_solved) return false;
  if (m_held >= 0) return true;
  for (const MedalRecord& medal : m_medals)
    if (IsMedalHit(medal)) return true;
  return false;
}

void HcL7_4Medals::OnClick() {
  if (m_solved) return;
  if (IsPrimaryButtonPressed()) {
    if (m_held < 0) {
      for (size_t i = 0; i < m_medals.size(); ++i) {
        if (!IsMedalHit(m_medals[i])) continue;
        if (m_held >= 0) PlayPuzzleSound(m_putSound);
        SelectMedal(static_cast<int>(i));
        PlayPuzzleSound(m_takeSound);
      }
      return;
    }
    for (size_t k = 0; k < m_places.size(); ++k) {
      if (!IsMouseOverShape(m_places[k])) continue;
      PlaceMedal(m_held, static_cast<int>(k));
      PlayPuzzleSound(m_putSound);
      return;
    }
    return;
  }
  if (m_held >= 0 && IsSecondaryButtonPressed()) {
    PlayPuzzleSound(m_putSound);
    ReturnHeld();
  }
}

void HcL7_4Medals::ReturnHeld() {
  const int held = m_held;
  if (held < 0) return;
  PlaceMedal(held, m_medals[held].place);
  m_held = -1;
}

void HcL7_4Medals::SelectMedal(int i) {
  if (m_held >= 0) PlaceMedal(m_held, m_medals[m_held].place);
  m_held = i;
  MedalRecord& medal = m_medals[i];
  if (medal.place < 0) {
    if (medal.carried) medal.carried->SetVisible(true);
    medal.tray->SetVisible(false);
  }
}

void HcL7_4Medals::PlaceMedal(int i, int k) {
  if (i < 0 || i >= static_cast<int>(m_medals.size())) return;
  if (k < -1 || k >= static_cast<int>(m_places.size())) return;
  if (i == m_held) m_held = -1;
  MedalRecord& medal = m_medals[i];
  if (k == -1) {
    if (medal.carried) medal.carried->SetVisible(false);
    medal.tray->SetVisible(true);
    medal.place = -1;
  } else {
    if (medal.carried) medal.carried->SetVisible(true);
    medal.tray->SetVisible(false);
    for (size_t j = 0; j < m_medals.size(); ++j) {
      if (static_cast<int>(j) == i || m_medals[j].place != k) continue;
      m_held = static_cast<int>(j);
      m_medals[j].place = medal.place;
      break;
    }
    medal.place = k;
    if (medal.carried) {
      cMatrix4 local = m_places[k]->GetTransform().m_local;
      local.m[3][2] = medal.depth;
      medal.carried->GetTransform().m_local = local;
      medal.carried->GetTransform().m_worldDirty = true;
    }
  }
  if (!m_solved && m_held < 0 && FindFirstWrongMedal() == -1) {
    m_solved = true;
    PlayPuzzleSound(m_finalSound);
    if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("complete");
  }
}

int HcL7_4Medals::FindFirstWrongMedal() const {
  const int count = static_cast<int>(m_medals.size());
  for (int i = 0; i < count; ++i)
    if (m_medals[i].place < 0 || m_medals[i].place >= count) return i;
  return -1;
}

void HcL7_4Medals::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (m_solved || m_held < 0) return;
  if (IsPuzzleInputBlocked()) {
    PlayPuzzleSound(m_putSound);
    ReturnHeld();
    return;
  }
  FollowCursorAt(m_medals[m_held].carried, kCarryDepth);
}

// No hint while every place is taken.
bool HcL7_4Medals::TryHint() {
  int free = 0;
  for (bool used = true; used; ) {
    used = false;
    for (const MedalRecord& medal : m_medals)
      if (medal.place == free) {
        used = true;
        ++free;
        break;
      }
  }
  if (free >= static_cast<int>(m_places.size())) return false;
  if (m_held >= 0) {
    ShowPuzzleHintAt(m_places[free]);
    return true;
  }
  const int w = FindFirstWrongMedal();
  if (w < 0 || !m_medals[w].carried || w >= static_cast<int>(m_places.size())) return false;
  ShowPuzzleHintAt(m_medals[w].place < 0 ? m_medals[w].tray : m_medals[w].carried);
  if (cHintButtonBase* hint = GetPuzzleHintButton())
    hint->ScheduleHintEffectAt(GetObjectWorldPosition(m_places[free]), kHintEffectDelay);
  return true;
}

void HcL7_4Medals::GetState(std::string& state) {
  state = m_solved ? "*" : "";
  for (size_t i = 0; i < m_medals.size(); ++i) state += (i ? " " : "") + IntToString(m_medals[i].place);
}

void HcL7_4Medals::SetState(const std::string& state) {
  std::string text = state;
  if (!text.empty() && text[0] == '*') {
    m_solved = true;
    text.erase(0, 1);
  }
  std::vector<std::string> pieces;
  SplitString(text, " ", pieces);
  for (size_t i = 0; i < m_medals.size() && i < pieces.size(); ++i)
    PlaceMedal(static_cast<int>(i), std::atoi(pieces[i].c_str()));
}
