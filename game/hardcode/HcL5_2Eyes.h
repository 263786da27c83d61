#pragma once
// A row of eyes: "eyelid_" N blinks through its "_move" object (clip
// "move"), and half way through the blink the eye shows its next pupil
// ("pupil_" N "_" M; the first one is also the eye's click shape). The
// pupils 0, 1, 4, 3 of eyes 1 to 4 solve the puzzle ("complete"); the test
// runs once every eyelid rests after a blink.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct EyeRecord {
  // The current pupil alone (none for an index outside the list).
  void ShowPupil();
  // Half way through the blink the new pupil shows.
  void Update();
  bool IsBlinking() const;

  cGameObject* m_eyelid = nullptr;
  std::vector<cGameObject*> m_pupils;
  int m_pupil = 0;
  bool m_pupilShown = true;
};

class HcL5_2Eyes : public cHardcodeLogic {
 public:
  HcL5_2Eyes(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l5_2_eyes"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  const std::vector<EyeRecord>& GetEyes() const { return m_eyes; }
  bool IsSolved() const { return m_solved; }

 private:
  void GatherEyes();
  int FindFirstWrongEye() const;

  std::vector<EyeRecord> m_eyes;
  bool m_started = false;
  bool m_solved = false;
  bool m_moved = false;
  cSoundRef m_rotateSound;
};
