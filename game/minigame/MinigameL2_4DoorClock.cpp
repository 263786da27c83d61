/*
 * Reads a cursor drag as a clock hand's angle and lets the bird be carried into the opened clock.
 * A click selects the hand under the cursor, further OnInput calls with the button down turn it,
 * and each turn ends in TestClock. Carrying the bird shuts out the hands, since both use the same
 * click. The bird can be taken before the clock is open but is accepted only afterwards; Update
 * merely keeps it at the cursor.
 */
#include "minigame/MinigameL2_4DoorClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "devtools/CheatMode.h"
#include "foundation/cInputManager.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

constexpr const char* kClockStage = "clock";
constexpr const char* kClockHandClip = "pointer_move";
struct sClockHandStart {
  const char* name;
  float value;
};
// The order must match kClockTargets, because TestClock pairs hands and targets by index.
constexpr sClockHandStart kClockHands[] = {{"hour", 2.0f}, {"minute", 0.0f}, {"second", 7.2f}};
// The opening time, hand by hand, and how far off a hand may stand.
constexpr float kClockTargets[] = {7.0f, 9.0f, 5.0f};
constexpr float kClockTolerance = 0.3f;
constexpr float kClockPi = 3.14159265358979f;
// Below this length the cursor's offset from the centre is not normalised.
constexpr float kClockShortVector = 0.00001f;
// The keyboard's "1" (DirectInput code).
constexpr int kClockCheatKey = 2;

}  // namespace

MinigameL2_4DoorClock::MinigameL2_4DoorClock(cGameObject* door) : MinigameL2_4DoorStage(door) {
  for (const sClockHandStart& start : kClockHands)
    if (cGameObject* hand = FindObject(start.name)) m_hands.push_back({hand, start.value});
  m_centre = FindObject("centre");
  m_bird = FindObject("parent_bird");
  m_birdPlace = FindObject("bird_place");
  m_crack = FindObject("parent_crack_02");
  m_birdHome = GetLocalPosition(m_bird);

  BindSound(m_arrowMove, kClockStage, "arrow_move");
  BindSound(m_right, kClockStage, "right");
  BindSound(m_putBird, kClockStage, "put_bird");
  BindSound(m_takeBird, "lamp", "take_bird");
}

// Measures the angle with acos and folds the upper half over. Point (1, 0) gives 0 + pi/2, so 3;
// (0, -1) gives pi, so 6; (0, 1) also gives pi, which y > 0 turns into 0; (-1, 1) first goes to
// -pi/4 and needs the full turn added, giving 10.5.
float MinigameL2_4DoorClock::ClockValueOf(float x, float y) {
  const float length = std::sqrt(x * x + y * y);
  if (length > kClockShortVector) {
    x /= length;
    y /= length;
  }
  // Normalising can leave x a rounding step beyond 1, where acos has no value.
  float a = std::acos(std::clamp(x, -1.0f, 1.0f)) + kClockPi / 2.0f;
  if (y > 0.0f) a = kClockPi - a;
  if (a < 0.0f) a += 2.0f * kClockPi;
  return a * 12.0f / (2.0f * kClockPi);
}

void MinigameL2_4DoorClock::ShowHand(const sHand& hand) {
  SetObjectAnimationTime(hand.object, kClockHandClip, hand.value / 12.0f);
}

// The hour hand passes from about 6.7 to 7.3. The plain difference is enough because no target
// lies near the jump from 12 to 0. Opening clears the selection, which ends the drag and the input
// capture; the clock stays open if the hands are turned later.
void MinigameL2_4DoorClock::TestClock() {
  const size_t count = std::min<size_t>(m_hands.size(), 3);
  for (size_t i = 0; i < count; ++i)
    if (std::fabs(m_hands[i].value - kClockTargets[i]) > kClockTolerance) return;
  if (m_opened) return;
  m_selected = -1;
  m_opened = true;
  PlaySound(m_right);
  PlayAnimation(m_door, "clock_opened");
}

void MinigameL2_4DoorClock::OnInput(std::string& cursorName) {
  if (m_done) return;
  cInputManager* input = GetInputManager();
  if (IsCheatMode() && input && input->GetState(cInputManager::kKeyboard).IsPressed(kClockCheatKey))
    PlayAnimation(m_door, "rise");

  bool click = IsClick();
  const bool rightClick = IsRightClick();

  // The lamp stage sets the property as it starts the crack clip, so the animation test holds the
  // bird back until the crack has played out.
  if (!m_birdInHand && IsUnderCursor(m_bird) && GetStringProperty(m_door, "egg_cracked") == "true" &&
      !IsObjectAnimating(m_crack)) {
    cursorName = "finger";
    if (click) {
      PlaySound(m_takeBird);
      m_birdInHand = true;
      // Used up here, or the block below would drop the bird with the click that took it.
      click = false;
    }
  }

  if (m_birdInHand) {
    // The click that drops the bird selects no hand.
    cursorName = "empty";
    if (click || rightClick) {
      if (click && m_opened && IsUnderCursor(m_birdPlace)) {
        PlaySound(m_putBird);
        MoveToObject(m_door, m_bird, m_birdPlace);
        m_bird->SetVisible(false);
        m_done = true;
        PlayAnimation(m_door, "bird_in_clock");
      } else {
        PlaySound(m_dropSound);
        SetLocalPosition(m_bird, m_birdHome);
      }
      m_birdInHand = false;
    }
  } else {
    int over = -1;
    for (size_t i = 0; i < m_hands.size() && over < 0; ++i)
      if (IsUnderCursor(m_hands[i].object)) over = int(i);
    if (over >= 0) cursorName = "finger";
    if (click) {
      m_selected = over;
    } else if (IsLeftDown()) {
      cVector3 point;
      if (m_centre && m_selected >= 0 && GetCursorPointInObject(m_centre, point)) {
        sHand& hand = m_hands[size_t(m_selected)];
        const float value = ClockValueOf(point.x, point.y);
        // An unmoved cursor gives exactly the same value, so the turning sound stops while the
        // hand is held still.
        if (value == hand.value) {
          if (IsMinigameSoundPlaying(m_arrowMove)) StopMinigameSound(m_arrowMove);
        } else if (!IsMinigameSoundPlaying(m_arrowMove)) {
          PlaySound(m_arrowMove);
        }
        hand.value = value;
        ShowHand(hand);
        TestClock();
      }
    } else {
      m_selected = -1;
      if (IsMinigameSoundPlaying(m_arrowMove)) StopMinigameSound(m_arrowMove);
    }
  }

  if (m_selected >= 0) cursorName = "finger";
}

void MinigameL2_4DoorClock::Update(float) {
  if (!m_done && m_birdInHand) MoveToCursor(m_door, m_bird);
}

std::string MinigameL2_4DoorClock::DescribeState() const {
  std::string text = "hands=";
  for (size_t i = 0; i < m_hands.size(); ++i) {
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", double(m_hands[i].value));
    text += (i ? "," : "") + std::string(value);
  }
  text += " sel=" + (m_selected >= 0 ? m_hands[size_t(m_selected)].object->GetName() : std::string("-"));
  text += std::string(" open=") + (m_opened ? "1" : "0");
  text += std::string(" bird=") + (m_done ? "placed" : m_birdInHand ? "hand" : "home");
  return text;
}
