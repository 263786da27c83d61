#pragma once
// Four picture buttons on a bag ("button_N" slid by "button_move_N", the
// picture "picture_N") pressed in the order 1, 2, 3, 4. A press slides its
// button and shows its picture; a full or wrong entry is judged half a
// second later: wrong lets every button back, right raises "unlocked".

#include <string>
#include <vector>

#include "hardcode/cHardcodeLogic.h"

struct BagLockButton {
  cGameObject* m_button = nullptr;
  cGameObject* m_mover = nullptr;
  cGameObject* m_picture = nullptr;
  bool m_pressed = false;
  std::string m_number;
};

class HcL2BagLock : public cHardcodeLogic {
 public:
  enum eState { kIdle = 0, kChecking = 1, kReleasing = 2, kSolved = 3 };
  static constexpr int kButtonCount = 4;
  static constexpr float kCheckDelay = 0.5f;
  static constexpr float kHintSpacing = 0.6f;

  using cHardcodeLogic::cHardcodeLogic;
  const char* GetTypeName() const override { return "hc_l2_bag_lock"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { name = m_state == kSolved ? std::string() : std::string("finger"); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetLockState() const { return m_state; }
  const std::string& GetEntered() const { return m_entered; }
  const std::vector<BagLockButton>& GetButtons() const { return m_buttons; }

 private:
  void GatherPieces();
  void PressButton(BagLockButton& button);
  void ReleaseAll();
  void Unlock();

  std::vector<BagLockButton> m_buttons;
  std::string m_solution;
  std::string m_entered;
  int m_state = kIdle;
  float m_checkDelay = 0.0f;
};
