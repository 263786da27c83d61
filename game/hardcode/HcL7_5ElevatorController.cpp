/*
 * Chooses the lever's pose from the profile's previous location when the location starts, and
 * writes the same choice to the location variable so that both agree.
 */
#include "hardcode/HcL7_5ElevatorController.h"

#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "shell/cGameProfile.h"

namespace {

// The floors from which the lever is found down.
constexpr const char* kLeverDownFrom[] = {"location_7_4", "location_7_3"};

}  // namespace

void HcL7_5ElevatorController::OnLocationStart() {
  cGameProfile* profile = GetCurrentGameProfile();
  // Without a profile the name stays empty, matches neither floor, and the lever goes up.
  const std::string previous = profile ? profile->GetVariable("global.previous_location") : std::string();
  bool down = false;
  for (const char* floor : kLeverDownFrom) down = down || previous == floor;
  if (cLocationForm* owner = GetOwner()) SetObjectAnimationTime(owner, down ? "down" : "up", 1.0f);
  GetLocationVariable("lever") = down ? "0" : "1";
}
