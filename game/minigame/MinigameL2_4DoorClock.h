#pragma once
// The door's clock: three hands ("hour", "minute", "second") turned by
// dragging round "centre"; at 7, 9 and 5 the clock opens ("clock_opened").
// Once the egg has cracked (the door's "egg_cracked" is "true") the bird
// ("parent_bird") can be carried; dropped on "bird_place" of the opened
// clock it ends the stage with "bird_in_clock" on the door. Main thread only.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/MinigameL2_4DoorStage.h"

class MinigameL2_4DoorClock : public MinigameL2_4DoorStage {
 public:
  explicit MinigameL2_4DoorClock(cGameObject* door);

  void Update(float dt) override;
  void OnInput(std::string& cursorName) override;
  // A hand selected (carrying the bird does not capture).
  bool IsCapturingInput() override { return m_selected >= 0; }
  // "hands=<values> sel=<hand name or -> open=<0|1> bird=<home|hand|placed>".
  std::string DescribeState() const override;

  // The clock position (0..12, clockwise from 12) of the point (x, y) seen
  // from the centre; the centre itself gives 6.
  static float ClockValueOf(float x, float y);

 private:
  struct sHand {
    cGameObject* object = nullptr;
    float value = 0.0f;
  };

  void ShowHand(const sHand& hand);
  void TestClock();

  std::vector<sHand> m_hands;
  cGameObject* m_centre = nullptr;
  cGameObject* m_bird = nullptr;
  cGameObject* m_birdPlace = nullptr;
  cGameObject* m_crack = nullptr;
  cVector3 m_birdHome;
  int m_selected = -1;
  bool m_birdInHand = false;
  bool m_opened = false;
  bool m_done = false;
  cSoundRef m_arrowMove, m_right, m_putBird, m_takeBird;
};
