#pragma once
// Four flowers (rose, bell, lyli, sunflower: click area "c_" + name, the
// unlit picture named like the flower, the lit one name + "_light") lit in
// that order. A click switches a flower; 0.2 s after a click that keeps the
// order ("right") the next one may follow, after one that breaks it
// ("wrong") every flower goes dark. All four lit: "flowers_complete". The
// skip button stays and skipping does nothing.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct FlowerRecord {
  cGameObject* m_clickArea = nullptr;
  cGameObject* m_flower = nullptr;
  cGameObject* m_light = nullptr;
  bool m_lit = false;
};

class HcCeL3_3Flowers : public cHardcodeLogic {
 public:
  enum eState { kIdle = 0, kSolved = 1, kRightPending = 2, kWrongPending = 3 };
  static constexpr float kAnswerSeconds = 0.2f;

  HcCeL3_3Flowers(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_ce_l3_3_flowers"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetFlowersState() const { return m_state; }
  const std::vector<FlowerRecord>& GetFlowers() const { return m_flowers; }

 private:
  void BindFlowers();
  void SetAllLit(bool lit);
  bool IsOrderKept(size_t index) const;

  std::vector<FlowerRecord> m_flowers;
  float m_answerTimer = 0.0f;
  bool m_bound = false;
  int m_state = kIdle;
  cSoundRef m_rightSound;
  cSoundRef m_wrongSound;
  cSoundRef m_finalSound;
};
