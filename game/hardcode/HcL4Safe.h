#pragma once
// The combination lock of a safe: cylinders "cylinder_N" showing 1..4, each
// turned one step by its buttons "button_up_N" (back) and "button_down_N"
// (on), clicked through "button_up_N_click" and "button_down_N_click". The
// clip "move_a_b" turns a cylinder from a to b. When the last turn ends on
// the settings' "code" the location gets "safe_done". It reacts only while
// the location variable "safe" is "1".

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

// m_object is the cylinder, m_position its digit.
struct SafeDial : cHcPiece {
  cGameObject* m_buttonUp = nullptr;
  cGameObject* m_buttonUpClick = nullptr;
  cGameObject* m_buttonDown = nullptr;
  cGameObject* m_buttonDownClick = nullptr;
};

class HcL4Safe : public cHardcodeLogic {
 public:
  enum eState { kIdle = 0, kTurning = 1, kOpen = 2 };
  // The start digits and the code cover three dials; further ones are not
  // bound.
  static constexpr size_t kMaxDials = 3;

  HcL4Safe(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l4_safe"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetSafeState() const { return m_state; }
  const std::vector<SafeDial>& GetDials() const { return m_dials; }
  const std::vector<int>& GetCode() const { return m_code; }

 private:
  bool IsOn();
  void GatherDials();
  void ShowDial(size_t index);
  void TurnDial(size_t index, bool forward);

  std::vector<SafeDial> m_dials;
  std::vector<int> m_code{0, 0, 0};
  bool m_gathered = false;
  cGameObjectHandle m_turningObject;
  std::string m_turningClip;
  int m_state = kIdle;
  cSoundRef m_clickLeftSound;
  cSoundRef m_clickRightSound;
  cSoundRef m_rotateLeftSound;
  cSoundRef m_rotateRightSound;
};
