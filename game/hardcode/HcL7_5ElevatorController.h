#pragma once
// Poses the elevator's lever when its location starts: "down" (clip and
// motion of the location form, at their end) when the player came from
// "location_7_4" or "location_7_3", else "up"; the location variable
// "lever" mirrors it ("0" down, "1" up). No puzzle to solve, no state.

#include <string>

#include "hardcode/cHardcodeLogic.h"

class HcL7_5ElevatorController : public cHardcodeLogic {
 public:
  HcL7_5ElevatorController(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {}
  const char* GetTypeName() const override { return "hc_l7_5_elevator_controller"; }

  void OnLocationStart() override;
};
