#pragma once
// Levers on a watch ("lever_" N, clicked and turned; "c_lever_" N, where the
// hint points), each with four positions. A click moves a lever one position,
// back and forth (0, 1, 2, 3, 2, 1, 0, 1, ...); once lever 1 stands at 1,
// lever 2 at 2 and every further lever at 0, the puzzle posts "watch_done"
// in every update from 0.5 s on.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct WatchLever {
  cGameObject* m_lever = nullptr;
  cGameObject* m_hintPoint = nullptr;
  int m_position = 0;
  int m_target = 0;
  int m_step = 1;
};

class HcL9_2Watch : public cHardcodeLogic {
 public:
  enum ePhase { kPlaying = 0, kSolved = 1 };
  static constexpr int kLastPosition = 3;
  static constexpr float kDoneDelaySeconds = 0.5f;

  HcL9_2Watch(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l9_2_watch"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetPhase() const { return m_phase; }
  const std::vector<WatchLever>& GetLevers() const { return m_levers; }
  // Turns the lever about its own z axis by the steps from its position to
  // p (lever 1 by -40 degrees a step, the others by 42), in place.
  void SetLeverPosition(size_t index, int position);

 private:
  std::vector<WatchLever> m_levers;
  int m_phase = kPlaying;
  // A watch restored solved posts its event this long after its start.
  float m_delay = kDoneDelaySeconds;
  bool m_started = false;
  cSoundRef m_selectSound;
};
