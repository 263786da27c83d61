/*
 * Brings four conditions together in whatever order the player meets them: plug in, cowl off,
 * bubble placed, lever on. OnInput handles the clicks and lights the lamp once plug, bubble and
 * lever agree; the cowl matters only for the birth. Update ends the busy time and at that moment
 * checks all four, to crack the egg and set the door's property that the clock stage reads.
 */
#include "minigame/MinigameL2_4DoorLamp.h"

#include "hardcode/PuzzleHelpers.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

constexpr const char* kLampStage = "lamp";
constexpr const char* kLampOnClip = "lamp_on";
constexpr const char* kLampOffClip = "lamp_off";
constexpr float kLampInvisibleAlpha = 0.0001f;

}  // namespace

MinigameL2_4DoorLamp::MinigameL2_4DoorLamp(cGameObject* door) : MinigameL2_4DoorStage(door) {
  m_plug = FindObject("element_25");
  m_stand = FindObject("lamp_sun");
  m_lever = FindObject("level");
  m_leverMove = FindObject("level_move");
  m_cowl = FindObject("cowl");
  m_seat = FindObject("lamp_off");
  m_bubble = FindObject("lamp");
  m_crack = FindObject("parent_crack_02");
  BindSound(m_takeBubble, "house", "take_bubble");
  BindSound(m_putBubble, kLampStage, "put_bubble");
  BindSound(m_removeCowl, kLampStage, "remove_cowl");
  BindSound(m_plugIn, kLampStage, "plug_in");
  BindSound(m_turnOn, kLampStage, "turn_on");
  BindSound(m_birdBirth, kLampStage, "bird_birth");

  PoseAtClipEnd(m_seat, kLampOnClip);
  if (m_bubble) m_bubble->SetVisible(false);
}

void MinigameL2_4DoorLamp::OnInput(std::string& cursorName) {
  const bool rawClick = IsClick();
  const bool rightClick = IsRightClick();
  // The flags are read afresh at each click() below: an action that sets m_busy, or a drop that
  // sets clickUsed, shuts out the later ones in the same call.
  bool clickUsed = false;
  // A click counts only while no action's clip runs.
  auto click = [&] { return rawClick && !clickUsed && !m_busy; };
  bool action = false;
  bool switchedOnNow = false;

  // A right click puts the bubble away even while a clip runs; a left click must wait.
  if (m_holding && (click() || rightClick)) {
    const bool onLamp = click() && IsUnderCursor(m_seat);
    m_holding = false;
    if (m_bubble) m_bubble->SetVisible(false);
    if (onLamp) {
      PlaySound(m_putBubble);
      PoseAtClipEnd(m_seat, kLampOffClip);
      m_placed = true;
      action = true;
    } else {
      PlaySound(m_dropSound);
      if (m_stand) m_stand->SetVisible(true);
    }
    // Without this the stand, visible again, could be taken at once by the click that dropped the
    // bubble.
    clickUsed = true;
  }

  if (m_stand && m_stand->IsVisible() && m_stand->GetTransform().GetAlpha() > kLampInvisibleAlpha &&
      IsUnderCursor(m_stand)) {
    cursorName = "finger";
    if (click()) {
      m_stand->SetVisible(false);
      if (m_bubble) {
        PlaySound(m_takeBubble);
        m_bubble->SetVisible(true);
      }
      m_holding = true;
      clickUsed = true;
    }
  }

  if (!m_plugged && IsUnderCursor(m_plug)) {
    cursorName = "finger";
    if (click()) {
      PlayAnimation(m_door, "plug");
      m_plugged = true;
      m_busy = true;
      PlaySound(m_plugIn);
      action = true;
    }
  }

  if (!m_cowlOff && IsUnderCursor(m_cowl)) {
    cursorName = "finger";
    if (click()) {
      PlayAnimation(m_door, "cowl_move");
      m_cowlOff = true;
      m_busy = true;
      PlaySound(m_removeCowl);
    }
  }

  if (!m_on && IsUnderCursor(m_lever)) {
    cursorName = "finger";
    if (click()) {
      PlayAnimation(m_lever, kLampOnClip);
      PlayAnimation(m_leverMove, kLampOnClip);
      PlaySound(m_turnOn);
      m_on = true;
      m_busy = true;
      action = true;
      switchedOnNow = true;
    }
  } else if (m_on && IsUnderCursor(m_leverMove) && !IsAnimationPlaying(m_crack, "crack")) {
    cursorName = "finger";
    if (click()) {
      // With plug and bubble in, the lamp is lit and the door's clip puts it out; otherwise only
      // the lever parts move back.
      if (m_placed && m_plugged) {
        PlayAnimation(m_door, kLampOffClip);
      } else {
        PlayAnimation(m_lever, kLampOffClip);
        PlayAnimation(m_leverMove, kLampOffClip);
      }
      PlaySound(m_turnOn);
      m_on = false;
      m_busy = true;
      action = true;
    }
  }

  if (m_holding) cursorName = "empty";

  if (action && m_on && m_plugged && m_placed) {
    m_busy = true;
    PlayAnimation(m_door, kLampOnClip);
    // Here the lever was thrown in an earlier step, so its clips are set to their end; when it was
    // thrown just now they are left to play.
    if (!switchedOnNow) {
      SetAnimationToEnd(m_lever, kLampOnClip);
      SetAnimationToEnd(m_leverMove, kLampOnClip);
    }
  }
}

void MinigameL2_4DoorLamp::Update(float) {
  // The birth is tested only as the busy time ends. That is enough because each step that can
  // complete the four conditions sets m_busy: plug, cowl and lever directly, the bubble through
  // the lighting block in OnInput. m_born keeps it to one time.
  if (m_busy && !IsObjectAnimating(m_plug) && !IsObjectAnimating(m_cowl)) {
    m_busy = false;
    if (m_on && m_cowlOff && m_plugged && m_placed && !m_born) {
      m_born = true;
      m_busy = true;
      PlaySound(m_birdBirth);
      PlayAnimation(m_door, "crack");
      SetStringPropertyFromString(m_door, "egg_cracked", "true");
    }
  }
  if (m_holding) MoveToCursor(m_door, m_bubble);
}

std::string MinigameL2_4DoorLamp::DescribeState() const {
  std::string text = "lamp=";
  text += m_plugged ? 'P' : '-';
  text += m_cowlOff ? 'C' : '-';
  text += m_placed ? 'B' : '-';
  text += m_on ? 'L' : '-';
  return text + " busy=" + (m_busy ? "1" : "0") + " born=" + (m_born ? "1" : "0");
}
