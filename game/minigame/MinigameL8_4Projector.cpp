/*
 * Runs a weighing puzzle: cheeses are carried with the pointer to places on two scales, and the
 * game is won when every cheese is placed, the totals match and both gauges have come to rest.
 * PickCheese and PutCheese keep each scale's total in step with the weights on its places. Update
 * turns the totals into moving gauges and then tests the balance. FinishNow uses the same two
 * methods to lay out the built-in solution, after which Update waits for the fades.
 */
#include "minigame/MinigameL8_4Projector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

constexpr int kCheeseMaxNumber = 10;
// The solution's place of each cheese, by record.
constexpr int kCheeseSolutionPlaces[] = {0, 1, 3, 2, 4, 5, 7, 6, 8, 9, 10, 11};
constexpr float kGaugeSettled = 0.0001f;
constexpr float kCheeseSkipFade = 0.5f;
constexpr float kCheeseSkipHold = 2.0f;
constexpr float kMouseSoundFadeOut = 0.3f;

// The visibility test matters because the pictures of cheeses not on a scale stay in the scene,
// hidden.
bool IsLyingCheeseHit(cGameObject* object) { return object && object->IsVisible() && IsMouseOverShape(object); }

std::string CheesePair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

}  // namespace

MinigameL8_4Projector::MinigameL8_4Projector(const std::string& name, cGameObject* parent)
    : cMinigameBase(name, parent) {
  BindMinigameSound(m_takeSound, kId, "take");
  BindMinigameSound(m_putSound, kId, "put");
  BindMinigameSound(m_mouseSound, kId, "mouse");
  BindMinigameSound(m_gaugeUpSound, kId, "gauge_up");
  BindMinigameSound(m_gaugeDownSound, kId, "gauge_down");
  BindMinigameSound(m_finalSoundOwn, kId, "final");
  CollectCheeses();
  CollectPlaces();
  // Both records are made even when a scale object is not found, since m_scales[0] and m_scales[1]
  // are used without a size test.
  for (int k = 1; k <= 2; ++k) {
    ScaleRecord scale;
    scale.scale = FindChildRecursive("scales_" + std::to_string(k));
    m_scales.push_back(scale);
  }
}

MinigameL8_4Projector::~MinigameL8_4Projector() = default;

void MinigameL8_4Projector::CollectCheeses() {
  cSceneResource* scene = cSceneResource::Find(kId);
  const cSceneNode* root = scene ? scene->GetRootNode() : nullptr;
  // Holds the lying pictures that already belong to a record, so that no two cheeses show and hide
  // the same one when a copy can be made.
  std::vector<cGameObject*> taken;
  for (int i = 1; i <= kCheeseMaxNumber; ++i) {
    for (int j = 1; j <= 2; ++j) {
      cGameObject* cheese = FindChildRecursive("cheese_" + std::to_string(i) + "_" + std::to_string(j));
      if (!cheese) continue;
      CheeseRecord record;
      record.cheese = cheese;
      record.weight = i;
      record.home = cheese->GetTransform().m_local;
      const size_t index = m_cheeses.size();
      // The table is indexed by record and holds indexes into m_places, both in the order of
      // collecting, so adding or removing a cheese or place in the scene shifts the pairs. Record
      // 2 goes to place 3. Records past the table's end keep their default.
      if (index < std::size(kCheeseSolutionPlaces)) record.solutionPlace = kCheeseSolutionPlaces[index];
      for (int s = 0; s < 2; ++s) {
        // The name holds the weight and the scale, not j: lying[0] is the picture for the first
        // scale, lying[1] for the second.
        const std::string lyingName = "cheese_place_" + std::to_string(i) + "_" + std::to_string(s + 1);
        cGameObject* lying = FindChildRecursive(lyingName);
        bool shared = false;
        for (cGameObject* other : taken) shared = shared || other == lying;
        // The two cheeses of a weight share the names: the second gets its
        // own picture from the scene's node.
        if (lying && shared && root)
          if (const cSceneNode* node = scene->FindNode(lyingName, root))
            if (cGameObject* made = GetSceneManager()->CreateObject(node, this)) lying = made;
        if (lying) {
          lying->SetVisible(false);
          taken.push_back(lying);
        }
        record.lying[s] = lying;
      }
      if (i > m_heaviest) m_heaviest = i;
      m_cheeses.push_back(record);
    }
  }
  // Released after the last CreateObject, because the nodes used above come from this scene.
  if (scene) cResourceManager::ReleaseResource(scene);
}

void MinigameL8_4Projector::CollectPlaces() {
  for (int i = 1; i <= kCheeseMaxNumber; ++i) {
    for (int j = 1; j <= 2; ++j) {
      const std::string suffix = std::to_string(i) + "_" + std::to_string(j);
      cGameObject* object = FindChildRecursive("place_" + suffix);
      if (!object) continue;
      ScalePlace place;
      place.place = object;
      place.mouse = FindChildRecursive("parent_mouse_" + suffix);
      place.firstScale = j == 1;
      // The last mouse found decides, in whole seconds.
      if (place.mouse) m_slowRunLength = int(GetAnimationLength(place.mouse, "mouse_slow"));
      m_places.push_back(place);
    }
  }
}

// Leaves the scale's total alone, so a cheese lying on a scale has to be taken off with
// PutCheese(-1, place) first.
void MinigameL8_4Projector::SendHome(CheeseRecord& record) {
  if (record.cheese) {
    record.cheese->GetTransform().m_local = record.home;
    record.cheese->GetTransform().m_worldDirty = true;
    record.cheese->SetVisible(true);
  }
  record.place = -1;
}

void MinigameL8_4Projector::FollowPointer(CheeseRecord& record) {
  if (!record.cheese) return;
  const cRay ray = GetLocalPickRay();
  cTransform& transform = record.cheese->GetTransform();
  // Replaces only the translation; the rest of the cheese's matrix stays as it is.
  transform.m_local.SetTranslationRow(cVector3(ray.origin.x, ray.origin.y, kCarryDepth));
  transform.m_worldDirty = true;
}

// Takes up a cheese, or with -1 only drops the carried one. The carried cheese goes home first, so
// there is at most one in hand.
void MinigameL8_4Projector::PickCheese(int cheese) {
  if (IsValidCheese(m_carried)) {
    SendHome(m_cheeses[size_t(m_carried)]);
    PlayPuzzleSound(m_putSound);
  }
  m_carried = cheese;
  if (!IsValidCheese(cheese)) {
    m_carried = -1;
    return;
  }
  CheeseRecord& record = m_cheeses[size_t(cheese)];
  // Emptying the place takes the weight off its scale and stops its mouse.
  if (record.place >= 0) {
    PutCheese(-1, record.place);
    record.place = -1;
  }
  for (cGameObject* lying : record.lying)
    if (lying) lying->SetVisible(false);
  if (record.cheese) record.cheese->SetVisible(true);
  FollowPointer(record);
  PlayPuzzleSound(m_takeSound);
}

// Lays a cheese on a place; an invalid cheese empties the place, and an invalid place sends the
// cheese home. The record of a cheese already lying there is not updated, so callers have to pick
// that one up first.
void MinigameL8_4Projector::PutCheese(int cheese, int place) {
  if (place < 0 || size_t(place) >= m_places.size()) {
    if (IsValidCheese(cheese)) SendHome(m_cheeses[size_t(cheese)]);
    return;
  }
  ScalePlace& target = m_places[size_t(place)];
  ScaleRecord& scale = m_scales[target.firstScale ? 0 : 1];
  // The old weight comes off before any new one is added, so the total stays the sum of the
  // scale's places.
  scale.total -= target.weight;
  target.weight = 0;
  if (!IsValidCheese(cheese)) {
    if (target.mouse) {
      target.mouse->GetAnimation().StopAll();
      target.mouse->GetMotion().StopAll();
    }
    return;
  }
  CheeseRecord& record = m_cheeses[size_t(cheese)];
  if (cGameObject* lying = record.lying[target.firstScale ? 0 : 1]) {
    lying->GetTransform().m_local = target.place->GetTransform().m_local;
    lying->GetTransform().m_worldDirty = true;
    lying->SetVisible(true);
  }
  if (record.cheese) record.cheese->SetVisible(false);
  record.place = place;
  m_carried = -1;
  target.weight = record.weight;
  scale.total += target.weight;
  if (target.mouse) {
    PlayAnimation(target.mouse, "mouse_slow");
    const float fast = GetAnimationLength(target.mouse, "mouse_fast");
    // A heavier cheese makes a shorter, faster run. With a heaviest weight of 10, a slow length of
    // 6 s and a fast one of 1 s, weight 4 gives 1 + 0.6 * 5 = 4 s and weight 10 gives 1 s.
    // m_heaviest is at least this record's weight, so the division is never by zero.
    const float share = 1.0f - float(record.weight) / float(m_heaviest);
    SetAnimationLength(target.mouse, "mouse_slow", fast + share * (float(m_slowRunLength) - fast));
  }
}

// Two empty scales also have equal totals, hence the test that every cheese is placed. The gauge
// test delays the win until the scales have visibly settled.
bool MinigameL8_4Projector::IsBalanced() const {
  if (m_scales[0].total != m_scales[1].total) return false;
  for (const CheeseRecord& record : m_cheeses)
    if (record.place < 0) return false;
  for (const ScaleRecord& scale : m_scales)
    if (std::fabs(scale.gauge - float(scale.total) / float(kGaugeDivisor)) > kGaugeSettled) return false;
  return true;
}

bool MinigameL8_4Projector::OnInput() {
  if (m_state != kPlaying) {
    SetCursor("cursor");
    return false;
  }
  std::string cursor = "cursor";
  const bool click = IsPrimaryButtonPressed();
  // Keeps the cheese that was in hand when the call began; the calls below change m_carried, and
  // the later tests need both.
  const int carried = m_carried;
  if (carried < 0) {
    for (size_t k = 0; k < m_cheeses.size(); ++k) {
      CheeseRecord& record = m_cheeses[k];
      if (record.place < 0 || !(IsLyingCheeseHit(record.lying[0]) || IsLyingCheeseHit(record.lying[1]))) continue;
      cursor = "finger";
      if (click) PickCheese(int(k));
      break;
    }
  } else {
    cursor = "empty";
    FollowPointer(m_cheeses[size_t(carried)]);
    if (click) {
      int hit = -1;
      for (size_t p = 0; hit < 0 && p < m_places.size(); ++p)
        if (IsMouseOverShape(m_places[p].place)) hit = int(p);
      if (hit >= 0) {
        for (size_t k = 0; k < m_cheeses.size(); ++k)
          if (int(k) != carried && m_cheeses[k].place == hit) {
            // On an occupied place this sends the carried cheese home and lifts the one lying
            // there. PutCheese then lays the first one down and clears m_carried. The lifted
            // cheese is still at the pointer, where the last loop can take it up with the same
            // click.
            PickCheese(int(k));
            break;
          }
        PutCheese(carried, hit);
        PlayPuzzleSound(m_putSound);
      } else {
        PickCheese(-1);
      }
    }
    // Reads m_carried, not the copy, since the primary click may already have put the cheese down.
    if (m_carried >= 0 && IsSecondaryButtonPressed()) PickCheese(-1);
  }
  if (m_carried < 0) {
    for (size_t k = 0; k < m_cheeses.size(); ++k) {
      CheeseRecord& record = m_cheeses[k];
      if (record.place >= 0 || !IsMouseOverShape(record.cheese)) continue;
      cursor = "finger";
      // A cheese just dropped may have its home under the pointer; without the second test the
      // same click would pick it up again.
      if (click && int(k) != carried) PickCheese(int(k));
      break;
    }
  }
  SetCursor(cursor);
  return false;
}

// Moves each gauge towards total / kGaugeDivisor by kGaugeSpeed * dt. The inner min and max stop
// it at the target, so it does not swing past and back.
void MinigameL8_4Projector::UpdateGauges(float dt) {
  bool rising = false;
  bool falling = false;
  for (ScaleRecord& scale : m_scales) {
    const float target = float(scale.total) / float(kGaugeDivisor);
    if (std::fabs(scale.gauge - target) > kGaugeSettled) {
      if (scale.gauge < target) {
        scale.gauge = std::max(0.0f, std::min(target, scale.gauge + kGaugeSpeed * dt));
        rising = true;
      } else {
        scale.gauge = std::min(1.0f, std::max(target, scale.gauge - kGaugeSpeed * dt));
        falling = true;
      }
    }
    // The gauge has already moved by this point, so the balance test does not depend on the scale
    // object being found.
    if (!scale.scale) continue;
    // The scale shows the pose of "move" at the gauge's fraction.
    PlayAnimation(scale.scale, "move");
    SetAnimationProgress(scale.scale, "move", scale.gauge);
    StopAllAnimations(scale.scale);
  }
  // One scale can rise while the other falls, so both sounds may play in one frame; neither is
  // restarted while it still sounds.
  if (rising && !IsMinigameSoundPlaying(m_gaugeUpSound)) PlayPuzzleSound(m_gaugeUpSound);
  if (falling && !IsMinigameSoundPlaying(m_gaugeDownSound)) PlayPuzzleSound(m_gaugeDownSound);
}

void MinigameL8_4Projector::Update(float dt) {
  cMinigameBase::Update(dt);
  if (m_state == kSolved && m_solvedDelay > 0.0f) {
    m_solvedDelay -= dt;
    if (m_solvedDelay <= 0.0f) {
      // The state changes before Win, so a FinishNow during that call returns at once.
      m_state = kDone;
      Win();
    }
  }
  if (m_state == kSkipping) {
    if (!AdvanceRecordAnimators(m_cheeses, &CheeseRecord::animator, dt)) {
      m_state = kDone;
      Skip();
    }
  }
  UpdateGauges(dt);
  // Comes after UpdateGauges so that it sees this frame's gauges. The state test keeps the
  // solution laid out by FinishNow from counting as a win as well.
  if (m_state == kPlaying && IsBalanced()) {
    PlayAnimation(this, "finish");
    m_state = kSolved;
    PlayPuzzleSound(m_finalSoundOwn);
  }
  // One looped sound serves all the mice; it is started or stopped only when it disagrees with the
  // animations.
  m_miceRunning = IsAnimationPlaying(this, "mouse_slow");
  const bool sounding = IsMinigameSoundPlaying(m_mouseSound);
  if (m_miceRunning && !sounding) PlayMinigameSoundLooped(m_mouseSound);
  if (!m_miceRunning && sounding) StopMinigameSound(m_mouseSound);
}

void MinigameL8_4Projector::Hide() {
  StopMinigameSound(m_mouseSound, kMouseSoundFadeOut);
  cMinigameBase::Hide();
}

void MinigameL8_4Projector::FinishNow() {
  if (m_state == kDone) return;
  for (size_t k = 0; k < m_cheeses.size(); ++k) {
    // Picking up and dropping every cheese empties both scales before anything is laid down.
    // Otherwise a cheese could land on a place that another record still claims.
    PickCheese(int(k));
    PickCheese(-1);
  }
  for (size_t k = 0; k < m_cheeses.size(); ++k) {
    CheeseRecord& record = m_cheeses[k];
    PutCheese(int(k), record.solutionPlace);
    // PutCheese has already sent such a cheese home, so it has no lying picture to fade in.
    if (record.solutionPlace < 0 || size_t(record.solutionPlace) >= m_places.size()) continue;
    if (cGameObject* lying = record.lying[m_places[size_t(record.solutionPlace)].firstScale ? 0 : 1])
      BuildFadeInHold(record.animator, lying, kCheeseSkipFade, kCheeseSkipHold);
  }
  PlayAnimation(this, "finish");
  PlayPuzzleSound(m_finalSoundOwn);
  m_state = kSkipping;
}

// The carried cheese is counted from 1, with "-" for none: the first record in hand and weights of
// 7 and 5 give "carried=1 totals=7,5".
std::string MinigameL8_4Projector::DescribeState() const {
  char gauges[64];
  std::snprintf(gauges, sizeof gauges, "%.2f,%.2f", double(m_scales[0].gauge), double(m_scales[1].gauge));
  return cMinigameBase::DescribeState() + " state=" + std::to_string(m_state) +
         " carried=" + (m_carried < 0 ? std::string("-") : std::to_string(m_carried + 1)) +
         " totals=" + CheesePair(m_scales[0].total, m_scales[1].total) + " gauges=" + gauges;
}
