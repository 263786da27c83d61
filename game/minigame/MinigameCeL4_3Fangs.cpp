/*
 * Runs a puzzle of geared disks in which turning one disk turns its partner the other way. OnInput
 * hands the input to the rotators and tests for the win, while Update steps them and calls
 * LinkDisks to pass the motion on. The first working Update after Show sets the start angles and
 * plays the start animation, and input waits until that has ended. FinishNow replaces the stepping
 * with a short delay before Skip.
 */
#include "minigame/MinigameCeL4_3Fangs.h"

#include <cmath>
#include <cstdio>

#include "foundation/StringUtils.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

constexpr const char* kStartAnimation = "startgame";
constexpr float kPi = 3.1415927f;
// Disk i (from 0) starts at this angle.
constexpr float kStartAngles[MinigameCeL4_3Fangs::kDiskCount] = {kPi, 0.0f, kPi / 2.0f, -kPi / 2.0f};
// The disk that disk i turns backwards while it turns, or -1.
constexpr int kPartners[MinigameCeL4_3Fangs::kDiskCount] = {2, 3, -1, 0};
// In radians; a smaller difference between two LinkDisks calls counts as standing still.
constexpr float kAngleChange = 0.0001f;

}  // namespace

MinigameCeL4_3Fangs::MinigameCeL4_3Fangs(const std::string& name, cGameObject* parent)
    : cMinigameBase(name, parent) {
  std::vector<cGameObject*> objects;
  CollectNumberedChildren(objects, "disk", 1);
  cSoundRef rotation;
  BindMinigameSound(rotation, kId, "rotation");
  m_disks.resize(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    m_disks[i].SetObject(objects[i]);
    m_disks[i].SetSpeed(kStep, kStepFactor);
    m_disks[i].SetSound(rotation);
  }
  BindMinigameSound(m_startSound, kId, "start_rotation");
  SetFinishAnimation("finish");
  BindMinigameSound(m_finalSound, kId, "final");
  if (m_disks.size() < kDiskCount) {
    m_broken = true;
    WarnMissingMinigameObject(name, "disk" + IntToString(int(m_disks.size()) + 1), true);
  }
}

MinigameCeL4_3Fangs::~MinigameCeL4_3Fangs() = default;

void MinigameCeL4_3Fangs::Show() {
  cMinigameBase::Show();
  m_started = false;
}

// The angle has to come as 0 to kFullTurn: 0.05 and kFullTurn - 0.05 are both home, but a negative
// angle would pass the first comparison too.
bool MinigameCeL4_3Fangs::IsDiskHome(const cRotator& disk) {
  const float angle = disk.GetAngle();
  return !disk.IsBusy() && (angle <= kHomeTolerance || angle >= cRotator::kFullTurn - kHomeTolerance);
}

// Finds the turning disk by comparing angles with those of the last call: if disk 1 has gained
// 0.1, disk 3 loses 0.1. The search stops at the first changed disk, and all angles are recorded
// again afterwards, so a partner's motion isn't taken for a turn of its own. Otherwise disk 2
// would drive disk 4, then disk 1, then disk 3. With nothing recorded yet, the call only records.
void MinigameCeL4_3Fangs::LinkDisks() {
  if (!m_broken && !m_previousAngles.empty()) {
    for (size_t i = 0; i < kDiskCount; ++i) {
      const float change = m_disks[i].GetAngle() - m_previousAngles[i];
      if (std::fabs(change) <= kAngleChange) continue;
      if (kPartners[i] >= 0) {
        cRotator& partner = m_disks[size_t(kPartners[i])];
        partner.SetAngle(partner.GetAngle() - change);
      }
      break;
    }
  }
  m_previousAngles.resize(m_disks.size());
  for (size_t i = 0; i < m_disks.size(); ++i) m_previousAngles[i] = m_disks[i].GetAngle();
}

void MinigameCeL4_3Fangs::Update(float dt) {
  if (m_result.empty() && GetState() == gfsWorking) {
    if (!m_started) {
      for (size_t i = 0; i < m_disks.size() && i < kDiskCount; ++i) m_disks[i].SetAngle(kStartAngles[i]);
      LinkDisks();
      PlayAnimation(this, kStartAnimation);
      PlayPuzzleSound(m_startSound);
      m_started = true;
    }
    if (m_skipping) {
      m_skipTimer -= dt;
      if (m_skipTimer < 0.0f) {
        m_solved = true;
        Skip();
      }
    } else if (!m_solved) {
      // Step comes before LinkDisks so that the partner follows in the same frame.
      for (cRotator& disk : m_disks) disk.Step(dt);
      LinkDisks();
    }
  }
  cMinigameBase::Update(dt);
}

bool MinigameCeL4_3Fangs::OnInput() {
  if (!m_broken && !m_skipping && !m_solved && m_started && !IsAnimationPlaying(this, kStartAnimation)) {
    cRotator* busy = nullptr;
    for (cRotator& disk : m_disks)
      if (disk.IsBusy()) {
        busy = &disk;
        break;
      }
    // A busy disk gets the input alone until it rests; otherwise the first disk to become busy
    // ends the loop, so one click starts one disk.
    if (busy) {
      busy->Update();
    } else {
      for (cRotator& disk : m_disks) {
        disk.Update();
        if (disk.IsBusy()) break;
      }
    }
    bool home = true;
    for (const cRotator& disk : m_disks) home = home && IsDiskHome(disk);
    if (home) {
      m_solved = true;
      Win();
    }
  }
  return cMinigameBase::OnInput();
}

// Once the game has started, m_skipping keeps Update from linking the disks, so these jumps to 0
// aren't geared to the partners.
void MinigameCeL4_3Fangs::FinishNow() {
  if (m_solved) return;
  for (size_t i = 0; i < m_disks.size() && i < kDiskCount; ++i) m_disks[i].SetAngle(0.0f);
  m_skipTimer = kSkipDelay;
  m_skipping = true;
}

std::string MinigameCeL4_3Fangs::DescribeState() const {
  std::string angles;
  char number[32];
  // Angles are in radians, so a quarter turn reads 1.57.
  for (const cRotator& disk : m_disks) {
    std::snprintf(number, sizeof(number), "%.2f", double(disk.GetAngle()));
    angles += (angles.empty() ? "" : ",") + std::string(number);
  }
  return cMinigameBase::DescribeState() + " angles=" + angles + " solved=" + (m_solved ? "1" : "0") +
         " skip=" + (m_skipping ? "1" : "0");
}
