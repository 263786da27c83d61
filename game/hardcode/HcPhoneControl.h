#pragma once
// A telephone keypad of twelve buttons inside the puzzle (hover area
// "c_button"), letters "a" to "l": the code is the location variable
// "phone_code"; entering it sets "phone_done" to "true". Each press clicks
// with "button_click".

#include "hardcode/cCodeButtonsLogic.h"

class HcPhoneControl : public cCodeButtonsLogic {
 public:
  HcPhoneControl(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_phone_control"; }

 protected:
  void CreateButtons() override;
  void OnCodeAccepted() override { GetLocationVariable("phone_done") = "true"; }
  void GetCode(std::string& code) override { code = GetLocationVariable("phone_code"); }
};
