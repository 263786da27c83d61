/*
 * Plays a melody puzzle in which strikes on bottles append digits to m_hits, and the end of that
 * string is compared with m_goal. A click only starts the strike animation; Update later turns it
 * into a note through HitBottle, moves the carried stick with the cursor and judges the melody
 * when the note has died away. CountPlayedPrefix is the shared measure of progress, used for both
 * the lights and the hint. The goal must be read before a state is loaded, because a solved state
 * is rebuilt from it.
 */
#include "hardcode/HcCeL2_1Bottles.h"

#include <algorithm>

#include "foundation/cInputManager.h"
#include "foundation/cMatrix4.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "music/GameMusicPlayer.h"
#include "scene/AnimationUtils.h"
#include "scene/ISceneHooks.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kBottlesSection = "hc_ce_l2_1_bottles";
constexpr float kBottlesTiny = 0.0001f;

// The pattern's last character, the "*", becomes the digit.
std::string BottleNumberedName(const std::string& pattern, int n) {
  return pattern.substr(0, pattern.size() - 1) + std::to_string(n);
}

}  // namespace

HcCeL2_1Bottles::HcCeL2_1Bottles(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_finalSound.SetByName(settings->GetValue(kBottlesSection, "sound", "final"));
  m_takeSound.SetByName(settings->GetValue(kBottlesSection, "sound", "take_stick"));
  m_putSound.SetByName(settings->GetValue(kBottlesSection, "sound", "put_stick"));
}

// The carried stick left the location's tree: it goes with the puzzle,
// unless the game screen took it down first.
HcCeL2_1Bottles::~HcCeL2_1Bottles() {
  if (cGameObject* carried = m_carried.Get(); carried && m_carriedMoved) carried->DeleteLater();
}

void HcCeL2_1Bottles::OnLocationStart() {
  if (!m_bound) {
    BindObjects();
    m_goal = GetCustomLogicSettings()->GetValue(kBottlesSection, "param", "goal");
    UpdateLights();
    m_bound = true;
  }
  LoadState();
}

void HcCeL2_1Bottles::BindObjects() {
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  m_stick = owner->FindChildRecursive("stick");
  m_stickPlace = owner->FindChildRecursive("c_place_stick");
  if (cGameObject* carried = owner->FindChildRecursive("stick_i")) {
    m_carried = carried->GetHandle();
    carried->SetVisible(false);
    if (GameMainForm* screen = GetGameMainForm()) {
      carried->SetParent(screen, false);
      // Tells the destructor that the stick is no longer in the location's tree and needs deleting
      // separately.
      m_carriedMoved = true;
    }
  }
  m_bottles.clear();
  m_lights.clear();
  CustomLogicSettings* settings = GetCustomLogicSettings();
  for (int n = 1; n <= kBottleCount; ++n) {
    BottleRecord bottle;
    // A missing area or light is stored as null rather than skipped, so index k always belongs to
    // bottle k + 1.
    bottle.clickArea = owner->FindChildRecursive(BottleNumberedName("c_botle_*", n));
    bottle.note = settings->GetValue(kBottlesSection, "sound", BottleNumberedName("bottle_*", n));
    bottle.letter = std::to_string(n);
    m_bottles.push_back(bottle);
    m_lights.push_back(owner->FindChildRecursive(BottleNumberedName("light_music_*", n)));
  }
}

void HcCeL2_1Bottles::TakeStick() {
  if (m_stick) m_stick->SetVisible(false);
  if (cGameObject* carried = m_carried.Get()) carried->SetVisible(true);
  m_stickInHand = true;
}

void HcCeL2_1Bottles::DropStick() {
  if (m_stick) m_stick->SetVisible(true);
  if (cGameObject* carried = m_carried.Get()) carried->SetVisible(false);
  m_stickInHand = false;
}

// With the stick in hand the puzzle claims the mouse everywhere, so that a click away from the
// bottles can put the stick down.
bool HcCeL2_1Bottles::IsMouseOver() { return m_stickInHand || IsMouseOverShape(m_stickPlace); }

void HcCeL2_1Bottles::GetCursorName(std::string& name) {
  if (m_stickInHand)
    name = "empty";
  else if (IsMouseOverShape(m_stickPlace))
    name = "hand";
}

void HcCeL2_1Bottles::OnClick() {
  if (m_solved) return;
  const bool left = IsPrimaryButtonPressed();
  if (!m_stickInHand) {
    if (left && IsMouseOverShape(m_stickPlace)) {
      TakeStick();
      PlayPuzzleSound(m_takeSound);
    }
    return;
  }
  if (left) {
    if (FindPartUnderCursor(m_bottles, &BottleRecord::clickArea) >= 0) {
      // A press during the cool-down is swallowed: it starts no new strike, but it does not drop
      // the stick either.
      if (m_coolDown < kBottlesTiny) {
        PlayAnimation(m_carried.Get(), "hit_stick");
        m_coolDown = kStrikeCoolDown;
        // No note yet; Update plays it once "hit_stick" has ended.
        m_hitPending = true;
      }
      return;
    }
    DropStick();
    PlayPuzzleSound(m_putSound);
    return;
  }
  if (IsSecondaryButtonPressed()) {
    DropStick();
    PlayPuzzleSound(m_putSound);
  }
}

void HcCeL2_1Bottles::Update(float dt) {
  GameMainForm* screen = GetGameMainForm();
  cDiaryBase* diary = screen ? screen->GetDiary() : nullptr;
  if (m_stickInHand && diary && diary->IsOpen()) {
    DropStick();
    PlayPuzzleSound(m_putSound);
  }
  // May end slightly below zero, which OnClick also counts as ready.
  if (m_coolDown >= kBottlesTiny) m_coolDown -= dt;
  if (!m_solved && m_stickInHand) {
    cGameObject* carried = m_carried.Get();
    if (m_hitPending && !IsAnimationPlaying(carried, "hit_stick")) {
      m_hitPending = false;
      // The cursor is tested anew here, so moving off the bottle during the swing gives no note.
      for (const BottleRecord& bottle : m_bottles)
        if (IsMouseOverShape(bottle.clickArea)) HitBottle(bottle);
    }
    if (carried) {
      ISceneHooks* hooks = GetSceneHooks();
      const cVector3 origin = hooks ? hooks->GetPickRay().origin : cVector3(0, 0, 0);
      cMatrix4 world = cMatrix4::Identity();
      // Only x and y follow the pick ray; the fixed depth keeps the stick in one layer.
      world.SetTranslationRow(cVector3(origin.x, origin.y, kStickDepth));
      carried->GetTransform().SetWorldMatrix(world);
    }
  }
  // The goal is checked when the current note ends, so the final sound does not cover the last
  // strike.
  if (!m_currentNote.empty() && !GetGameMusicPlayer().IsSoundPlaying(m_currentNote)) {
    m_currentNote.clear();
    if (IsGoalPlayed()) {
      DropStick();
      Finish();
    }
  }
  cHardcodeLogic::Update(dt);
}

// Only the newest note is waited for.
void HcCeL2_1Bottles::HitBottle(const BottleRecord& bottle) {
  m_currentNote.clear();
  if (!bottle.note.empty()) {
    GetGameMusicPlayer().PlaySound(bottle.note, false, 0.0f, 1.0f);
    m_currentNote = bottle.note;
  }
  m_hits += bottle.letter;
  // Keeps only as many strikes as the goal is long, dropping the oldest: with a goal of four,
  // "12345" becomes "2345".
  if (m_hits.size() > m_goal.size()) m_hits.erase(0, m_hits.size() - m_goal.size());
  UpdateLights();
  PlayAnimation(GetOwner(), "hit_bottle_" + bottle.letter);
}

// Finds the longest end of m_hits that is also a beginning of the goal, trying long matches first.
// For a goal "1213" and hits "3121", four letters fail and "121" fits, giving 3. A wrong strike 2
// then leaves "1212", where only "12" fits, so progress falls to 2, not to 0.
size_t HcCeL2_1Bottles::CountPlayedPrefix() const {
  for (size_t n = std::min(m_goal.size(), m_hits.size()); n > 0; --n)
    if (m_hits.compare(m_hits.size() - n, n, m_goal, 0, n) == 0) return n;
  return 0;
}

void HcCeL2_1Bottles::UpdateLights() {
  const size_t n = CountPlayedPrefix();
  for (size_t k = 0; k < m_lights.size(); ++k)
    if (m_lights[k]) m_lights[k]->SetVisible(k < n);
}

bool HcCeL2_1Bottles::IsGoalPlayed() const {
  return m_hits.size() >= m_goal.size() && m_hits.compare(m_hits.size() - m_goal.size(), m_goal.size(), m_goal) == 0;
}

void HcCeL2_1Bottles::Finish() {
  EndSkipButton();
  // Set before the event, so its handlers find the puzzle solved and further clicks are ignored.
  m_solved = true;
  PlayPuzzleSound(m_finalSound);
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("finished");
}

void HcCeL2_1Bottles::OnLocationLeave() {
  if (IsVisible()) DropStick();
}

void HcCeL2_1Bottles::Skip() {
  DropStick();
  // Pretending the melody was played lights up the lamps through the usual prefix count.
  m_hits = m_goal;
  UpdateLights();
  Finish();
}

// The stick at the stick's place first, then where the next note is.
bool HcCeL2_1Bottles::TryHint() {
  if (m_solved) return false;
  const size_t n = CountPlayedPrefix();
  // The whole goal has been struck but its last note still sounds; there is no next letter to read
  // at m_goal[n].
  if (n == m_goal.size()) return false;
  for (const BottleRecord& bottle : m_bottles) {
    // n letters are done, so m_goal[n] is the next one: for "1213" with two played it is '1', the
    // first bottle.
    if (bottle.letter[0] != m_goal[n]) continue;
    cHintButtonBase* hint = GetPuzzleHintButton();
    if (!hint) return false;
    hint->ScheduleHintEffectAt(GetObjectWorldPosition(m_stickPlace), 0.0f);
    hint->ScheduleHintEffectAt(GetObjectWorldPosition(bottle.clickArea), kHintEffectDelay);
    return true;
  }
  return false;
}

// Only solved or unsolved is kept; a partly played melody starts over after loading.
void HcCeL2_1Bottles::GetState(std::string& state) { state = m_solved ? "f" : "."; }

void HcCeL2_1Bottles::SetState(const std::string& state) {
  m_solved = state == "f";
  // A solved puzzle gets the full goal back so that its lights come on again.
  m_hits = m_solved ? m_goal : std::string();
  UpdateLights();
}
