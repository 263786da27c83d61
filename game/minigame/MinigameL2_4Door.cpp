/*
 * Steps five stages on one door in a fixed order and turns the clock's bird clip into the win.
 * Each Update runs the stages first and then checks the door's own clips, moving from the bird
 * clip seen, to its end, to the end of the opening clip and Win(). OnInput passes one cursor name
 * through the stages, so a later stage can overwrite what an earlier one left.
 */
#include "minigame/MinigameL2_4Door.h"

#include "minigame/MinigameL2_4DoorBalls.h"
#include "minigame/MinigameL2_4DoorClock.h"
#include "minigame/MinigameL2_4DoorHouse.h"
#include "minigame/MinigameL2_4DoorLamp.h"
#include "minigame/MinigameL2_4DoorPuzzle.h"
#include "scene/AnimationUtils.h"

namespace {

constexpr const char* kDoorBirdClip = "bird_in_clock";
constexpr const char* kDoorOpenedClip = "opened";

}  // namespace

MinigameL2_4Door::MinigameL2_4Door(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  m_stages.push_back(std::make_shared<MinigameL2_4DoorBalls>(this));
  m_stages.push_back(std::make_shared<MinigameL2_4DoorPuzzle>(this));
  m_stages.push_back(std::make_shared<MinigameL2_4DoorHouse>(this));
  m_stages.push_back(std::make_shared<MinigameL2_4DoorLamp>(this));
  m_stages.push_back(std::make_shared<MinigameL2_4DoorClock>(this));
}

MinigameL2_4Door::~MinigameL2_4Door() = default;

void MinigameL2_4Door::Update(float dt) {
  cMinigameBase::Update(dt);
  for (const auto& stage : m_stages) stage->Update(dt);
  // The end of the clip is known only by having seen it play: it must run in one Update and be
  // gone in a later one. Without the flag, a clip not yet started would look like a finished one.
  if (!m_opening && IsAnimationPlaying(this, kDoorBirdClip)) m_birdSeen = true;
  if (m_birdSeen && !IsAnimationPlaying(this, kDoorBirdClip)) {
    m_birdSeen = false;
    PlayAnimation(this, kDoorOpenedClip);
    m_opening = true;
  }
  if (m_opening && !IsAnimationPlaying(this, kDoorOpenedClip)) {
    Win();
    m_opening = false;
  }
}

bool MinigameL2_4Door::OnInput() {
  if (GetState() != gfsWorking) return false;
  std::string cursorName = "cursor";
  MinigameL2_4DoorStage* capturing = nullptr;
  for (const auto& stage : m_stages)
    if (stage->IsCapturingInput()) {
      capturing = stage.get();
      break;
    }
  if (capturing) {
    capturing->OnInput(cursorName);
  } else {
    for (const auto& stage : m_stages) stage->OnInput(cursorName);
  }
  SetCursor(cursorName);
  return false;
}

std::string MinigameL2_4Door::DescribeState() const {
  std::string text = cMinigameBase::DescribeState();
  for (const auto& stage : m_stages) text += " " + stage->DescribeState();
  return text;
}
