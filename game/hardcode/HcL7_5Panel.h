#pragma once
// A panel of vertical sliders: knob "skull_" N travels from "place_" N
// (digit 0) toward "place_move_" N and shows its digit by the pictures
// "number_" N "_" D. The sliders reading "4052" solve it: "location_7_4.panel"
// becomes "2", the location plays "end" and the sound "final".

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct DigitSlider {
  // The digit the height shows: rest 0, then 9, 8, ... toward the end.
  int GetDigit() const;
  // Kept between rest and one eleventh of the travel short of the end.
  void SetPosition(float y, bool silent);
  // To the height of the digit shown.
  void SnapToDigit();
  float DigitHeight(int digit) const;

  cGameObject* knob = nullptr;
  cVector3 restPos;
  cVector3 endPos;
  std::vector<cGameObject*> digitPictures;
  float y = 0;
  int digit = 0;
  cSoundRef moveSound;
};

class HcL7_5Panel : public cHardcodeLogic {
 public:
  HcL7_5Panel(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l7_5_panel"; }

  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  const std::vector<DigitSlider>& GetSliders() const { return m_sliders; }
  bool IsSolved() const { return m_solved; }
  int GetDragged() const { return m_dragged; }

 private:
  void GatherSliders();
  int FindFirstWrongDigit() const;
  void Drag(DigitSlider& slider);

  std::vector<DigitSlider> m_sliders;
  int m_dragged = -1;
  bool m_started = false;
  bool m_solved = false;
  cSoundRef m_takeSound;
  cSoundRef m_moveSound;
  cSoundRef m_finalSound;
};
