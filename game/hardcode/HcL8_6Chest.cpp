/*
 * Cycles the picture of a clicked slot and compares the first slots with a fixed pattern. A slot's
 * state is its picture index, changed through ShowPicture, plus a lock time that OnClick sets and
 * Update counts down. Update also gathers the pieces, because OnLocationStart merely clears
 * m_started; GatherPieces then loads the saved indices into the new records.
 */
#include "hardcode/HcL8_6Chest.h"

#include <iterator>

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr int kChestPattern[] = {2, 0, 1};
constexpr const char* kRunePrefixes[] = {"eoh", "feon", "hagel", "man", "peorth"};

}  // namespace

void HcL8_6Chest::GatherPieces() {
  m_runes.clear();
  cLocationForm* owner = GetOwner();
  std::vector<cGameObject*> overlays;
  if (owner) owner->CollectNumberedDescendants(overlays, "closed_rune", 1);
  for (size_t i = 0; i < overlays.size(); ++i) {
    RuneRecord rune;
    rune.m_closedRune = overlays[i];
    // Missing pictures leave no gap: without "feon" for a slot, its "hagel" picture gets index 1
    // instead of 2, and the pattern is compared with those indices.
    for (const char* prefix : kRunePrefixes)
      if (cGameObject* picture = owner->FindChildRecursive(prefix + IntToString(static_cast<int>(i) + 1)))
        rune.m_pictures.push_back(picture);
    ShowPicture(rune, 0);
    rune.m_closedRune->SetVisible(false);
    m_runes.push_back(rune);
  }
  m_started = true;
  LoadState();
}

// Exactly the picture of that index shows; none for an index off the list.
void HcL8_6Chest::ShowPicture(RuneRecord& rune, int index) {
  rune.m_index = index;
  for (size_t i = 0; i < rune.m_pictures.size(); ++i) rune.m_pictures[i]->SetVisible(static_cast<int>(i) == index);
}

int HcL8_6Chest::FindFirstWrongRune() const {
  for (size_t i = 0; i < m_runes.size() && i < std::size(kChestPattern); ++i)
    if (m_runes[i].m_index != kChestPattern[i]) return static_cast<int>(i);
  return -1;
}

// The pattern is judged when a turn's overlay goes, not at the click.
void HcL8_6Chest::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (!m_started) GatherPieces();
  if (m_solved) return;
  bool turnEnded = false;
  for (RuneRecord& rune : m_runes) {
    if (rune.m_lockTime <= 0.0f) continue;
    rune.m_lockTime -= dt;
    if (rune.m_lockTime > 0.0f) continue;
    rune.m_closedRune->SetVisible(false);
    turnEnded = true;
  }
  // The index already changes at the click, so a slot still under its overlay counts with its new
  // picture. Without turnEnded the pattern would be tested in every update, and a lid with no
  // slots would count as solved.
  if (!turnEnded || FindFirstWrongRune() != -1) return;
  m_solved = true;
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("complete");
  for (RuneRecord& rune : m_runes) {
    ShowPicture(rune, -1);
    rune.m_closedRune->SetVisible(true);
  }
}

bool HcL8_6Chest::IsMouseOver() {
  return !m_solved && FindPartUnderCursor(m_runes, &RuneRecord::m_closedRune) >= 0;
}

// A turning slot is passed over; a slot without pictures has nothing to
// turn to.
void HcL8_6Chest::OnClick() {
  if (m_solved || !IsPrimaryButtonPressed()) return;
  for (RuneRecord& rune : m_runes) {
    // Between turns the overlay is hidden, so this hit test has to work on a hidden object.
    if (rune.m_lockTime > 0.0f || !IsMouseOverShape(rune.m_closedRune)) continue;
    const int count = static_cast<int>(rune.m_pictures.size());
    if (count == 0) return;
    // With 5 pictures, index 4 goes on to 0. The added count covers a restored index below zero:
    // -3 gives -2, then 3.
    ShowPicture(rune, ((rune.m_index + 1) % count + count) % count);
    rune.m_lockTime = kTurnSeconds;
    rune.m_closedRune->SetVisible(true);
    return;
  }
}

bool HcL8_6Chest::TryHint() {
  const int wrong = m_solved ? -1 : FindFirstWrongRune();
  if (wrong < 0) return false;
  ShowPuzzleHintAt(m_runes[wrong].m_closedRune);
  return true;
}

void HcL8_6Chest::GetState(std::string& state) {
  if (m_solved) {
    state = "v";
    return;
  }
  state.clear();
  for (const RuneRecord& rune : m_runes) {
    if (!state.empty()) state += ' ';
    // A slot in mid-turn saves its new picture; the lock time is not saved.
    state += IntToString(rune.m_index);
  }
}

void HcL8_6Chest::SetState(const std::string& state) {
  if (state == "v") {
    m_solved = true;
    for (RuneRecord& rune : m_runes) {
      ShowPicture(rune, -1);
      rune.m_closedRune->SetVisible(false);
    }
    return;
  }
  std::vector<std::string> pieces;
  SplitString(state, " ", pieces);
  for (size_t i = 0; i < pieces.size() && i < m_runes.size(); ++i) {
    ShowPicture(m_runes[i], ParseInt(pieces[i]));
    m_runes[i].m_closedRune->SetVisible(false);
  }
}
