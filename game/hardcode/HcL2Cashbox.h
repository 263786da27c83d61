#pragma once
// A cash register of three number wheels ("click_N" turns "part_N" on by
// one, 0..9) and a lever ("handle_1"). Pulling the lever ("down" on the
// register) checks the wheels against the code: right opens the register
// ("cashbox_done" becomes "true"), wrong makes the heroine say so and the
// lever goes back up. It reacts only while "cashbox_on" is "1".

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

// m_object is the wheel, m_position its digit.
struct CashboxWheel : cHcPiece {
  cGameObject* m_clickArea = nullptr;
};

class HcL2Cashbox : public cHardcodeLogic {
 public:
  enum eState { kIdle = 2, kWaiting = 3, kOpen = 4 };
  // The code has three digits; further wheels are not bound.
  static constexpr size_t kMaxWheels = 3;

  HcL2Cashbox(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l2_cashbox"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetCashboxState() const { return m_state; }
  const std::vector<CashboxWheel>& GetWheels() const { return m_wheels; }
  const std::vector<int>& GetCode() const { return m_code; }

 private:
  bool IsOn();
  void GatherPieces();
  void AdvanceWheel(size_t index);
  void PoseWheel(size_t index);
  void Await(cGameObject* object, const std::string& clip);

  std::vector<CashboxWheel> m_wheels;
  cGameObject* m_lever = nullptr;
  std::vector<int> m_code{0, 0, 0};
  bool m_gathered = false;
  cGameObjectHandle m_awaitedObject;
  std::string m_awaitedClip;
  int m_state = kIdle;
  cSoundRef m_rotateSound;
  cSoundRef m_leverSound;
  cSoundRef m_ticketSound;
};
