#pragma once
// A shell game: a ball ("ball") lies under one of the cups ("cat_" N). The
// ball's cup lifts ("cat_up_" N on the cup) to show it, the ball hides, the
// cups swap by clips played on the location form ("change_a_b", rewound
// after each, so every cup keeps its place), and the player picks a cup. A
// right pick posts "tent_done"; a wrong one lifts the picked cup, then the
// ball's, and a new turn shuffles again. Every shuffle is four random swaps
// and, where needed, one closing swap that leaves the ball under the cup
// before the one it started under. The skip button lets a running shuffle
// end, lifts the ball's cup and finishes.

#include <deque>
#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

class HcL9_4Tent : public cHardcodeLogic {
 public:
  enum ePhase {
    kTurnStart = 0,
    kLiftingBallCup = 1,
    kShuffling = 2,
    kWaitingForPick = 3,
    kLiftingPicked = 4,
    kSolved = 5,
    kFinishingSkip = 6
  };
  static constexpr int kRandomSwaps = 4;

  HcL9_4Tent(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l9_4_tent"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void Skip() override { m_skipRequested = true; }
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetPhase() const { return m_phase; }
  int GetBallCup() const { return m_ballCup; }
  const std::vector<cGameObject*>& GetCups() const { return m_cups; }
  const std::deque<std::string>& GetClips() const { return m_clips; }

  // The swap clips of one shuffle of `cups` cups (at least two) with the
  // ball under `ballCup`, which is moved along; draws from Random.
  static std::deque<std::string> BuildShuffle(int cups, int& ballCup);

 private:
  void GatherPieces();
  bool IsClipPlaying() const;
  void PlayClipOnForm(const std::string& clip);
  void RewindClipOnForm(const std::string& clip);
  void LiftBallCup();
  void PlaceBall();
  void Solve();

  std::vector<cGameObject*> m_cups;
  std::vector<cVector3> m_cupPositions;
  cGameObject* m_ball = nullptr;
  int m_ballCup = 0;
  int m_pickedCup = 0;
  int m_phase = kTurnStart;
  std::deque<std::string> m_clips;
  std::string m_currentClip;
  bool m_started = false;
  bool m_skipRequested = false;
  cSoundRef m_openSound;
  cSoundRef m_moveSound;
  cSoundRef m_moveLongSound;
  cSoundRef m_finalSound;
};
