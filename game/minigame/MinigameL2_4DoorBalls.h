#pragma once
// The door's spring shooter: balls are clicked out to their places, one is
// put on the spring ("click"), the spring is pulled down and let go; the
// pull picks the flight path ("flight_N"). Each of the first three balls
// has one right path (6th, 4th, 2nd); on it the ball lands and stays, on
// any other it falls ("down") and comes back along "land_N". All landed:
// "fish_ball" on the door. Main thread only.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/MinigameL2_4DoorStage.h"

class MinigameL2_4DoorBalls : public MinigameL2_4DoorStage {
 public:
  // A ball's state.
  enum eBall { kResting = 0, kReady = 1, kHeld = 2, kMoving = 3, kFlying = 4, kReturning = 5, kLanded = 6 };

  explicit MinigameL2_4DoorBalls(cGameObject* door);

  void Update(float dt) override;
  void OnInput(std::string& cursorName) override;
  // A ball in the hand or the spring being pulled.
  bool IsCapturingInput() override { return m_held >= 0 || m_pulling; }
  // "balls=<state of each> seat=<ball number or -> pending=<0|1>".
  std::string DescribeState() const override;
  bool IsDone() const { return m_done; }

 private:
  struct sBall {
    cGameObject* object = nullptr;
    cGameObject* land = nullptr;  // carries a missed ball back; may be missing
    int state = kResting;
    int flight = -1;
    int target = 0;
  };

  // The held ball back to its place, or onto the spring's seat.
  void PutBack(bool toSpring);
  void Judge(sBall& ball);
  void Shoot();

  std::vector<sBall> m_balls;
  std::vector<cGameObject*> m_flights;
  cGameObject* m_spring = nullptr;  // "spring_1", pulled
  cGameObject* m_seat = nullptr;    // its "object", where a ball rides
  cGameObject* m_springBack = nullptr;  // "spring_2"
  cGameObject* m_clickArea = nullptr;
  int m_held = -1;
  int m_onSpring = -1;
  bool m_pulling = false;
  cVector3 m_pullStart;
  float m_tension = 0.0f;
  bool m_pending = false;
  bool m_done = false;
  cSoundRef m_clickBall, m_takeBall, m_putBall, m_pressSpring, m_shoot, m_hit, m_miss, m_rotate;
};
