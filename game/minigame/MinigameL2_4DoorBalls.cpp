/*
 * Turns a mouse drag on the spring into the choice of a flight path for the seated ball. OnInput
 * moves balls between hand, place and seat and records the pull; Update carries the moving balls,
 * waits for the spring to finish before it calls Shoot, and calls Judge when the path's clip has
 * ended. m_pending joins the two sides: it is set at release and cleared once the ball has landed
 * or returned, and ball clicks and new pulls are refused until then.
 */
#include "minigame/MinigameL2_4DoorBalls.h"

#include <algorithm>
#include <cmath>

#include "hardcode/PuzzleHelpers.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

constexpr const char* kBallsStage = "balls";
constexpr const char* kBallsMoveClip = "move_place";
constexpr const char* kBallsFlightClip = "flight";
constexpr const char* kBallsFallClip = "down";
constexpr const char* kBallsPullClip = "spring_move";
constexpr const char* kBallsReleaseClip = "spring";
// Door units of pull for the full tension.
constexpr float kBallsFullPull = 100.0f;
// The right flight index of the first three balls.
constexpr int kBallsTargets[] = {5, 3, 1};

}  // namespace

MinigameL2_4DoorBalls::MinigameL2_4DoorBalls(cGameObject* door) : MinigameL2_4DoorStage(door) {
  const std::vector<cGameObject*> balls = FindNumbered("ball_");
  for (size_t i = 0; i < balls.size(); ++i) {
    sBall ball;
    ball.object = balls[i];
    ball.land = FindObject("land_" + std::to_string(i + 1));
    // With fewer than three balls each target stays 0, the first path, as does that of a fourth
    // ball or later ones.
    if (balls.size() >= 3 && i < 3) ball.target = kBallsTargets[i];
    m_balls.push_back(ball);
  }
  m_flights = FindNumbered("flight_");
  m_spring = FindObject("spring_1");
  m_seat = m_spring ? m_spring->FindChildRecursive("object") : nullptr;
  m_clickArea = FindObject("click");
  m_springBack = FindObject("spring_2");

  BindSound(m_clickBall, kBallsStage, "click_ball");
  BindSound(m_takeBall, kBallsStage, "take_ball");
  BindSound(m_putBall, kBallsStage, "put_ball");
  BindSound(m_pressSpring, kBallsStage, "press_spring");
  BindSound(m_shoot, kBallsStage, "ball_shoot");
  BindSound(m_hit, kBallsStage, "ball_hit");
  BindSound(m_miss, kBallsStage, "ball_miss");
  BindSound(m_rotate, kBallsStage, "ball_rotate");
}

void MinigameL2_4DoorBalls::OnInput(std::string& cursorName) {
  if (m_done) return;
  bool click = !m_pending && IsClick();
  const bool rightClick = !m_pending && IsRightClick();

  for (size_t i = 0; i < m_balls.size(); ++i) {
    if (int(i) == m_onSpring) continue;
    sBall& ball = m_balls[i];
    if ((ball.state == kResting || ball.state == kReady) && IsUnderCursor(ball.object)) {
      cursorName = "finger";
      if (!click) continue;
      if (ball.state == kResting) {
        PlayAnimation(ball.object, kBallsMoveClip);
        ball.state = kMoving;
        PlaySound(m_clickBall);
      } else {
        // Another ball may still be in the hand; it must go back first, because m_held can name
        // only one and the old one would stay kHeld.
        PutBack(false);
        m_held = int(i);
        PlaySound(m_takeBall);
        ball.state = kHeld;
      }
    } else if (ball.state == kHeld) {
      if (rightClick) {
        PutBack(false);
        PlaySound(m_dropSound);
      } else if (click) {
        const bool overClick = IsUnderCursor(m_clickArea);
        PlaySound(overClick ? m_putBall : m_dropSound);
        PutBack(overClick);
        // Only a click on the area is used up. One made elsewhere goes on, so the same click can
        // drop this ball and take a later ready one or press the spring.
        if (overClick) click = false;
      }
    }
  }

  if (IsUnderCursor(m_spring)) {
    cursorName = "finger";
    if (click && !IsObjectAnimating(m_springBack) && !IsObjectAnimating(m_spring)) {
      if (!m_pulling) PlaySound(m_pressSpring);
      m_pulling = true;
      GetCursorPointInObject(m_door, m_pullStart);
    }
  }

  if (m_pulling) {
    cursorName = "finger";
    cVector3 point = m_pullStart;
    GetCursorPointInObject(m_door, point);
    // A drag from y 40 down to y -10 is 50 units, so the tension is 0.5; upward drags clamp to 0
    // and those beyond 100 units to 1.
    m_tension = std::clamp((m_pullStart.y - point.y) / kBallsFullPull, 0.0f, 1.0f);
    SetObjectAnimationTime(m_springBack, kBallsPullClip, m_tension);
    SetObjectAnimationTime(m_spring, kBallsPullClip, m_tension);
    if (!IsLeftDown()) {
      m_pulling = false;
      // The release clip is entered further on for a weaker pull: a tension of 0.25 starts it at
      // 0.75, a full pull at 0.
      for (cGameObject* part : {m_springBack, m_spring}) {
        PlayAnimation(part, kBallsReleaseClip);
        SetAnimationProgress(part, kBallsReleaseClip, 1.0f - m_tension);
      }
      PlaySound(m_shoot);
      PutBack(true);
      // Without flight paths there is nowhere to shoot: the ball stays seated.
      if (m_onSpring >= 0 && !m_flights.empty()) m_pending = true;
    }
  }

  if (m_held >= 0) cursorName = "empty";
}

// Does nothing with an empty hand. A ball already on the seat gives way and is posed back in its
// place, still kReady. Without a seat the held ball goes to its place even when the spring was
// asked for, so m_onSpring is set only while m_seat exists.
void MinigameL2_4DoorBalls::PutBack(bool toSpring) {
  if (m_held < 0) return;
  if (toSpring && m_onSpring >= 0 && m_onSpring != m_held) {
    PoseAtClipEnd(m_balls[size_t(m_onSpring)].object, kBallsMoveClip);
    m_onSpring = -1;
  }
  sBall& ball = m_balls[size_t(m_held)];
  ball.state = kReady;
  if (toSpring && m_seat)
    m_onSpring = m_held;
  else
    PoseAtClipEnd(ball.object, kBallsMoveClip);
  m_held = -1;
}

void MinigameL2_4DoorBalls::Update(float) {
  if (m_done) return;
  const bool allLanded = std::all_of(m_balls.begin(), m_balls.end(),
                                     [](const sBall& b) { return b.state == kLanded && b.flight == b.target; });
  if (allLanded) {
    m_done = true;
    PlaySound(m_rotate);
    PlayAnimation(m_door, "fish_ball");
    return;
  }

  for (sBall& ball : m_balls) {
    switch (ball.state) {
      case kHeld:
        MoveToCursor(m_door, ball.object);
        break;
      case kMoving:
        if (!IsObjectAnimating(ball.object)) ball.state = kReady;
        break;
      case kFlying: {
        cGameObject* flight = m_flights[size_t(ball.flight)];
        MoveToObject(m_door, ball.object, flight);
        if (!IsObjectAnimating(flight)) Judge(ball);
        break;
      }
      case kReturning:
        if (IsObjectAnimating(ball.land)) {
          MoveToObject(m_door, ball.object, ball.land);
        } else {
          ball.state = kReady;
          m_pending = false;
        }
        break;
      default:
        break;
    }
  }

  if (m_onSpring >= 0) MoveToObject(m_door, m_balls[size_t(m_onSpring)].object, m_seat);
  // The ball leaves only when the release clip of m_springBack has ended. Shoot clears m_onSpring,
  // which keeps this from firing again while m_pending stays set for the flight.
  if (m_pending && m_onSpring >= 0 && !IsObjectAnimating(m_springBack)) Shoot();
}

// Needs a seated ball and at least one path, which OnInput checks before it sets m_pending. With
// seven paths a tension of 0.55 gives 3.3, so index 3, the second ball's target; index 6 is
// reached only by a full pull.
void MinigameL2_4DoorBalls::Shoot() {
  // Truncated toward zero, as the pull's share of the paths.
  const int index = int(float(m_flights.size() - 1) * m_tension);
  sBall& ball = m_balls[size_t(m_onSpring)];
  ball.state = kFlying;
  ball.flight = index;
  m_onSpring = -1;
  PlayAnimation(m_flights[size_t(index)], index == ball.target ? kBallsFlightClip : kBallsFallClip);
}

void MinigameL2_4DoorBalls::Judge(sBall& ball) {
  if (ball.flight == ball.target) {
    PlaySound(m_hit);
    ball.state = kLanded;
    m_pending = false;
    return;
  }
  PlaySound(m_miss);
  if (!ball.land) {
    // Nothing carries it back: it is in its place at once.
    PoseAtClipEnd(ball.object, kBallsMoveClip);
    ball.state = kReady;
    m_pending = false;
    return;
  }
  PlayAnimation(ball.land, kBallsFlightClip);
  ball.state = kReturning;
}

std::string MinigameL2_4DoorBalls::DescribeState() const {
  std::string states;
  for (const sBall& ball : m_balls) states += char('0' + ball.state);
  return "balls=" + states + " seat=" + (m_onSpring >= 0 ? std::to_string(m_onSpring + 1) : std::string("-")) +
         " pending=" + (m_pending ? "1" : "0");
}
