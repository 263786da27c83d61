#pragma once
// Combination locks of turning number wheels ("click_N" is wheel N's click
// area, "numeral_N" its number ring, clips "move_<from>_<to>"). Each click
// turns a wheel on by one; when the last turn leaves every wheel on the win
// code the location gets the lock's event. The lock reacts only once a
// profile variable says the player knows the code. On leaving, the wheels
// are mirrored on the digit objects "d(<wheel>-<number>)" of a linked form.
// Both kinds run the same code with their own constants.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

// m_object is the number ring, m_position the number shown (1..wheel size).
struct CodelockWheel : cHcPiece {
  cGameObject* m_click = nullptr;
};

class HcCeL1_2Codelock : public cHardcodeLogic {
 public:
  enum eState { kReady = 2, kTurning = 3, kOpened = 4 };
  // The wheels a lock binds: the win test has three target digits.
  static constexpr size_t kMaxWheels = 3;

  struct sKind {
    int wheelSize;
    const char* enabling;  // "location.variable", must be "1"
    const char* event;
    const char* linkedName;
    const char* section;
  };

  HcCeL1_2Codelock(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return m_kind.section; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override;
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetLockState() const { return m_state; }
  const std::vector<CodelockWheel>& GetWheels() const { return m_wheels; }
  const std::vector<int>& GetTargets() const { return m_targets; }

 protected:
  HcCeL1_2Codelock(const std::string& name, cGameObject* parent, const sKind& kind);

  void BindWheels();
  void AdvanceWheel(size_t index);
  void PoseWheel(size_t index);
  void ShowDigitObjects();

 private:
  bool IsEnabled() const;
  std::string PreviousText(int digit) const;

  const sKind& m_kind;
  std::vector<CodelockWheel> m_wheels;
  cGameObject* m_linkedForm = nullptr;
  std::vector<int> m_targets{1, 1, 1};
  std::vector<int> m_starts{1, 1, 1};
  bool m_wheelsBound = false;
  cGameObjectHandle m_turningNumeral;
  std::string m_turningClip;
  int m_state = kReady;
  cSoundRef m_clickSound;
};

// The lock whose numbers are mirrored on a view of papers: four numbers a
// wheel.
class HcL8Codelock : public HcCeL1_2Codelock {
 public:
  HcL8Codelock(const std::string& name, cGameObject* parent);
};
