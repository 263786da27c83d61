#pragma once
// The door's lamp: plug it in ("element_25"), take off its "cowl", carry the
// glass bubble from its stand ("lamp_sun") onto the lamp ("lamp_off") and
// switch it on with the lever ("level", "level_move"), in any order. Then
// the egg cracks: "crack" on the door and the door's "egg_cracked" becomes
// "true", which lets the clock hand out the bird. Main thread only.

#include <string>

#include "minigame/MinigameL2_4DoorStage.h"

class MinigameL2_4DoorLamp : public MinigameL2_4DoorStage {
 public:
  explicit MinigameL2_4DoorLamp(cGameObject* door);

  void Update(float dt) override;
  void OnInput(std::string& cursorName) override;
  bool IsCapturingInput() override { return m_holding; }
  // "lamp=<P|-><C|-><B|-><L|-> busy=<0|1> born=<0|1>": plugged, cowl off,
  // bubble on the lamp, lever on.
  std::string DescribeState() const override;

 private:
  cGameObject* m_plug = nullptr;
  cGameObject* m_stand = nullptr;   // "lamp_sun": the bubble on its stand
  cGameObject* m_lever = nullptr;
  cGameObject* m_leverMove = nullptr;
  cGameObject* m_cowl = nullptr;
  cGameObject* m_seat = nullptr;    // "lamp_off": the bubble on the lamp
  cGameObject* m_bubble = nullptr;  // "lamp": the bubble in the hand
  cGameObject* m_crack = nullptr;
  bool m_plugged = false;
  bool m_cowlOff = false;
  bool m_on = false;
  bool m_placed = false;
  bool m_holding = false;
  bool m_born = false;
  bool m_busy = false;
  cSoundRef m_takeBubble, m_putBubble, m_removeCowl, m_plugIn, m_turnOn, m_birdBirth;
};
