#pragma once
// The table's three sliding buttons ("button1".."button3" anywhere in the
// location) open it with the fixed code "120": buttons 2, 3 and 1. The
// location then gets the event "unlocked". No click sound.

#include "hardcode/cCodeButtonsLogic.h"

class HcL3Table : public cCodeButtonsLogic {
 public:
  HcL3Table(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l3_table"; }

 protected:
  void CreateButtons() override;
  void OnCodeAccepted() override;
  void GetCode(std::string& code) override { code = "120"; }
};
