#pragma once
// The rotating disks minigame: four toothed disks ("disk1" to "disk4",
// direct children) that turn a quarter turn per click, each a step-mode
// rotator showing its angle through its "move" animation. Disk 1 turns disk
// 3 backwards by as much, disk 2 turns disk 4 and disk 4 turns disk 1. All
// four resting at angle 0 win. A scene with fewer disks is reported once
// and takes no input; only the skip wins it. Keeps the scene object's type
// name. Nothing is saved. Main thread only.

#include <string>
#include <vector>

#include "location/cRotator.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

class MinigameCeL4_3Fangs : public cMinigameBase {
 public:
  static constexpr const char* kId = "ce_l4_3_minigames_fangs";
  static constexpr size_t kDiskCount = 4;
  // A quarter turn per click, at about 0.48 s a quarter turn.
  static constexpr float kStep = 1.5707964f;
  static constexpr float kStepFactor = 2.0734513f;
  // A resting disk this near a whole turn counts as home.
  static constexpr float kHomeTolerance = 0.1f;
  // The skip's disks stand at 0 this long before the win.
  static constexpr float kSkipDelay = 1.0f;

  MinigameCeL4_3Fangs(const std::string& name, cGameObject* parent);
  ~MinigameCeL4_3Fangs() override;

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  bool IsCompleted() override { return m_solved; }
  void FinishNow() override;
  // "angles=<each disk's angle, two decimals> solved=0|1 skip=0|1".
  std::string DescribeState() const override;

  // At rest and within the tolerance of 0 or a whole turn.
  static bool IsDiskHome(const cRotator& disk);
  const std::vector<cRotator>& GetDisks() const { return m_disks; }

 private:
  void LinkDisks();

  std::vector<cRotator> m_disks;
  std::vector<float> m_previousAngles;
  bool m_solved = false;
  bool m_skipping = false;
  float m_skipTimer = 0.0f;
  bool m_started = false;
  cSoundRef m_startSound;
  // Fewer than four disks: no input, no gearing.
  bool m_broken = false;
};
