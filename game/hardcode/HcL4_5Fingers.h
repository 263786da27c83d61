#pragma once
// Four fingers ("finger_N", each its own click shape), bent at the start.
// A click bends or straightens a finger and, by a fixed link table, one
// other; the clips "finger_N_unbend" / "finger_N_bend" play on "anim". All
// straight once the clips end: "complete", saved at once. The hint searches
// breadth-first for the first click of a shortest solution.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct FingerRecord {
  cGameObject* m_object = nullptr;
  bool m_straight = false;
};

class HcL4_5Fingers : public cHardcodeLogic {
 public:
  HcL4_5Fingers(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l4_5_fingers"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  // "*" when solved, else one character a finger: "1" straight, "0" bent.
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  bool IsSolved() const { return m_solved; }
  const std::vector<FingerRecord>& GetFingers() const { return m_fingers; }

  // The text after a click on finger `finger` (a negative one flips only
  // its linked fingers); indices past the text are skipped.
  static std::string ApplyClick(const std::string& text, int finger);
  // The finger (index) that starts a shortest way from the text to "1111",
  // or -1 when there is none. Allocates; for hints only.
  static int FindFirstMove(const std::string& start, int fingerCount);

 private:
  void ToggleFinger(int finger, bool instant);
  bool IsBusy() const;

  bool m_started = false;
  bool m_solved = false;
  cGameObject* m_animHolder = nullptr;
  std::vector<FingerRecord> m_fingers;
  cSoundRef m_bendSound;
  cSoundRef m_unbendSound;
  cSoundRef m_bendUnbendSound;
  cSoundRef m_finishSound;
};
