#pragma once
// A row of push buttons ("c_button_" N clicked, "button_" N up,
// "button_" N "_press" down); the buttons with a print ("print_" N) must be
// pressed, first to last. Each press is judged 0.2 s later: the right set
// posts "parachute_done", a wrong press releases every button. Where the
// location variable "show_prints" is "2", a print shows only while its
// button is up.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct PrintButton {
  cGameObject* m_clickShape = nullptr;
  cGameObject* m_upPicture = nullptr;
  cGameObject* m_downPicture = nullptr;
  cGameObject* m_print = nullptr;
  bool m_pressed = false;
};

class HcL9_2Parachute : public cHardcodeLogic {
 public:
  enum ePhase { kWaiting = 0, kSolved = 1, kJudgingRight = 2, kShowingWrong = 3 };
  static constexpr float kJudgeSeconds = 0.2f;

  HcL9_2Parachute(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l9_2_parachute"; }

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
  const std::vector<PrintButton>& GetButtons() const { return m_buttons; }
  void SetPressed(size_t index, bool pressed);
  // The buttons before b are right, b has a print, none after b is down.
  bool IsPressRight(size_t b) const;
  bool IsSolved() const;

 private:
  static bool IsRight(const PrintButton& button) { return button.m_pressed == (button.m_print != nullptr); }

  std::vector<PrintButton> m_buttons;
  int m_phase = kWaiting;
  float m_delay = 0.0f;
  bool m_started = false;
  cSoundRef m_rightSound;
  cSoundRef m_wrongSound;
  cSoundRef m_finalSound;
};
