#pragma once
// A lock of six buttons beside the puzzle (under its parent, hover area
// "c_lock"): the code is the location variable "lock_code", which a script
// sets; entering it sets "lock_open" to "true" and lets every button up.
// Each press clicks with "coin02".

#include "hardcode/cCodeButtonsLogic.h"

class HcL4Lock : public cCodeButtonsLogic {
 public:
  HcL4Lock(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l4_lock"; }

 protected:
  void CreateButtons() override;
  void OnCodeAccepted() override;
  void GetCode(std::string& code) override { code = GetLocationVariable("lock_code"); }
};
