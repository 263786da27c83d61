/*
 * Plays a scene in which a girl walks to pictures, then to a door, as a queue of steps run one at
 * a time. A step is a walk, a change of the figure shown, or a clip on the scene. OnInput queues a
 * whole sequence for one click and takes no press until it has run; Update ends the front step and
 * starts the next. The girl's four figures share one place: walks move the standing one, the
 * others copy it, and alpha decides which is seen. The last picture clicked brings out a key, and
 * clicking that leads to the door.
 */
#include "minigame/MinigameL4_2DoorStage.h"

#include <cmath>

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameL4_2.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"
#include "scene/cKeyFrameAnimator.h"

namespace {

// The four figures of the girl, in the order of the girl list.
constexpr const char* kGirlNames[] = {"girl02", "girl_3", "girl_door_parent", "girl_door_move"};
// Indices into kGirlNames and m_girls alike, so the order of the names has to match them.
constexpr size_t kStanding = 0, kStandingLeft = 1, kDoor = 2, kDoorLeft = 3;
constexpr size_t kGirlCount = 4;

void SetOpaque(cGameObject* object, bool opaque) {
  if (object) object->GetTransform().SetColor(1.0f, 1.0f, 1.0f, opaque ? 1.0f : 0.0f);
}

// Once, at full volume; nothing when the settings lack the id.
void PlayStageSound(const char* id) {
  cSoundRef sound;
  BindMinigameSound(sound, MinigameL4_2::kId, id);
  PlayPuzzleSound(sound);
}

}  // namespace

MinigameL4_2DoorStage::Step::Step() = default;
MinigameL4_2DoorStage::Step::Step(Step&&) noexcept = default;
MinigameL4_2DoorStage::Step& MinigameL4_2DoorStage::Step::operator=(Step&&) noexcept = default;
// The special members are defined here because destroying m_walk needs the complete animator type,
// which this file includes.
MinigameL4_2DoorStage::Step::~Step() = default;

MinigameL4_2DoorStage::MinigameL4_2DoorStage(cGameObject* scene) : m_scene(scene) {
  if (!m_scene) return;
  for (const char* name : kGirlNames) {
    cGameObject* girl = m_scene->FindChildRecursive(name);
    if (!girl) continue;
    girl->SetVisible(true);
    // The first figure found keeps its colour and is the one seen at the start; the rest turn
    // transparent.
    if (!m_girls.empty()) SetOpaque(girl, false);
    m_girls.push_back(girl);
  }
  if (!HasAllGirls()) return;

  m_currentGirl = m_girls[kStanding];
  // Saved now, because FollowStandingGirl overwrites the door figure's matrix from the first
  // Update on and the way to the door would be lost.
  m_doorMatrix = m_girls[kDoor]->GetTransform().m_local;

  std::vector<cGameObject*> pictures;
  m_scene->CollectNumberedDescendants(pictures, "picture_", 1);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string number = IntToString(int(i) + 1);
    cGameObject* girl = m_scene->FindChildRecursive("girl_picture_" + number);
    cGameObject* key = m_scene->FindChildRecursive("key_" + number);
    if (!girl || !key) continue;
    key->SetVisible(false);
    girl->SetVisible(true);
    SetOpaque(girl, false);
    // The index is the picture's place in the scene, kept because m_pictures shrinks with each
    // click while clip and key names use the original number.
    m_pictures.push_back({pictures[i], girl, key, int(i)});
  }
  PlayAnimation(m_scene, "show_girls");
  BindMinigameSound(m_stepsSound, MinigameL4_2::kId, "steps");
  BindMinigameSound(m_clickBackSound, MinigameL4_2::kId, "click_back");
}

MinigameL4_2DoorStage::~MinigameL4_2DoorStage() = default;

bool MinigameL4_2DoorStage::HasAllGirls() const {
  // The list keeps the found ones in order: all four found means each is
  // in its own place.
  return m_girls.size() == kGirlCount;
}

// A missing figure counts as finished, so the story can go on without the stage. An open door
// alone is not enough: the steps queued by the same click have to run out first.
bool MinigameL4_2DoorStage::IsFinished() const { return !HasAllGirls() || (m_doorOpen && m_steps.empty()); }

void MinigameL4_2DoorStage::AppendStep(Step step) {
  m_steps.push_back(std::move(step));
  // A step starts at once only if nothing is ahead of it; otherwise Update starts it in its turn.
  if (m_steps.size() == 1) StartStep();
}

void MinigameL4_2DoorStage::StartStep() {
  if (m_steps.empty()) return;
  Step& step = m_steps.front();
  if (step.m_walk) {
    step.m_walk->m_playing = true;
    step.m_walk->Update(0.0f);
    PlayMinigameSoundLooped(m_stepsSound);
  } else if (step.m_girl) {
    // True is needed here: with false, ShowGirl would queue another step instead of showing her.
    ShowGirl(step.m_girl, true);
  } else {
    PlayAnimation(m_scene, step.m_clip);
    // Tests for the prefix, so "picture_1" and "picture_2" share one sound.
    if (step.m_clip.rfind("picture", 0) == 0)
      PlayStageSound("throw_13");
    else if (step.m_clip == "key_hide")
      PlayStageSound("key_take");
    else if (step.m_clip == "key_door")
      PlayStageSound("open_door");
  }
}

void MinigameL4_2DoorStage::EnqueueAnimation(const std::string& clip) {
  Step step;
  step.m_clip = clip;
  AppendStep(std::move(step));
}

void MinigameL4_2DoorStage::ShowGirl(cGameObject* girl, bool now) {
  if (!now) {
    Step step;
    step.m_girl = girl;
    AppendStep(std::move(step));
    return;
  }
  SetOpaque(girl, true);
  // Without this return the line below would turn the figure just shown transparent again.
  if (girl == m_currentGirl) return;
  SetOpaque(m_currentGirl, false);
  m_currentGirl = girl;
}

void MinigameL4_2DoorStage::WalkTo(const cMatrix4& target) {
  cGameObject* standing = m_girls[kStanding];
  const cMatrix4& from = standing->GetTransform().m_local;
  // The start is read when the walk is queued, not when it begins. That holds because nothing else
  // in the queue moves the standing figure in between.
  const cVector3 start = from.GetTranslation();
  const cVector3 end = target.GetTranslation();
  // The figure of the pair that faces the way she walks.
  if (start.x > end.x) {
    // m_currentGirl changes only when a queued swap runs, so at most one of the two tests in a
    // branch is true.
    if (m_currentGirl == m_girls[kStanding]) ShowGirl(m_girls[kStandingLeft], false);
    if (m_currentGirl == m_girls[kDoor]) ShowGirl(m_girls[kDoorLeft], false);
  } else {
    if (m_currentGirl == m_girls[kStandingLeft]) ShowGirl(m_girls[kStanding], false);
    if (m_currentGirl == m_girls[kDoorLeft]) ShowGirl(m_girls[kDoor], false);
  }
  cMatrix4 last = target;
  // The walk keeps the depth she starts at and takes only x and y from the target.
  last.SetTranslationRow(cVector3(end.x, end.y, start.z));
  // Measured in x and y, so the speed is the same in each direction: from (0, 0) to (30, 40) is 50
  // units and takes 50 / kWalkSpeed.
  const float distance = std::hypot(end.x - start.x, end.y - start.y);
  Step step;
  step.m_walk = std::make_unique<cKeyFrameAnimator>(standing);
  // A walk of no length has both keys at 0: it ends as it starts.
  step.m_walk->m_keys = {{0.0f, from}, {distance / kWalkSpeed, last}};
  AppendStep(std::move(step));
}

void MinigameL4_2DoorStage::FollowStandingGirl() {
  const cMatrix4& lead = m_girls[kStanding]->GetTransform().m_local;
  for (size_t k = kStanding + 1; k < m_girls.size(); ++k) {
    cTransform& transform = m_girls[k]->GetTransform();
    const float z = transform.m_local.GetTranslation().z;
    cMatrix4 follow = lead;
    const cVector3 at = lead.GetTranslation();
    // Each figure keeps its own z and takes the rest from the standing one, so a swap happens on
    // the spot.
    follow.SetTranslationRow(cVector3(at.x, at.y, z));
    transform.m_local = follow;
    transform.m_worldDirty = true;
  }
}

void MinigameL4_2DoorStage::Update(float dt) {
  if (!HasAllGirls()) return;
  // Paused during "key_door", so the place the figures have in that clip is not overwritten.
  if (!IsAnimationPlaying(m_scene, "key_door")) FollowStandingGirl();
  if (m_steps.empty()) return;
  Step& step = m_steps.front();
  if (step.m_walk) {
    if (step.m_walk->m_playing) {
      step.m_walk->Update(dt);
      return;
    }
    // The footsteps loop, so they have to be stopped when the walk has ended.
    StopMinigameSound(m_stepsSound);
  } else if (IsAnimationPlaying(m_scene, step.m_clip)) {
    return;
  }
  m_steps.pop_front();
  StartStep();
}

void MinigameL4_2DoorStage::OnInput(std::string& cursorName) {
  if (!HasAllGirls()) return;
  bool press = m_steps.empty() && IsPrimaryButtonPressed();
  if (m_key && IsPickRayOnObjectShape(m_key)) {
    SetFingerCursor(cursorName);
    if (press) {
      press = false;
      // Shown at once, not queued, so that WalkTo sees a door figure as the current one and picks
      // the left or right figure from that pair.
      ShowGirl(m_girls[kDoor], true);
      EnqueueAnimation("key_hide");
      WalkTo(m_doorMatrix);
      // Returns to the door figure if the walk turned her left; otherwise it changes nothing.
      ShowGirl(m_girls[kDoor], false);
      EnqueueAnimation("key_door");
      m_doorOpen = true;
      m_key = nullptr;
    }
  }
  for (size_t i = 0; i < m_pictures.size(); ++i) {
    // A copy, as the erase below would leave a reference pointing at another picture.
    const Picture picture = m_pictures[i];
    if (!IsPickRayOnObjectShape(picture.m_picture)) continue;
    SetFingerCursor(cursorName);
    if (!press) continue;
    press = false;
    WalkTo(picture.m_girl->GetTransform().m_world);
    ShowGirl(picture.m_girl, false);
    EnqueueAnimation("picture_" + IntToString(picture.m_index + 1));
    ShowGirl(m_girls[kStanding], false);
    // Checked before the erase, so 1 means this is the last picture. Whichever is clicked last
    // decides the key: after 2, 3 and then 1 it is "key_1".
    if (m_pictures.size() == 1) {
      m_key = picture.m_key;
      m_keyIndex = picture.m_index;
      m_key->SetVisible(true);
    }
    m_pictures.erase(m_pictures.begin() + std::ptrdiff_t(i));
    break;
  }
  if (press) PlayPuzzleSound(m_clickBackSound);
}

std::string MinigameL4_2DoorStage::DescribeState() const {
  std::string pictures;
  // Numbers count from 1; with picture 2 clicked last and its steps done the text is "steps=0
  // pictures=- key=2 door=0".
  for (const Picture& picture : m_pictures) pictures += (pictures.empty() ? "" : ",") + IntToString(picture.m_index + 1);
  return "steps=" + IntToString(int(m_steps.size())) + " pictures=" + (pictures.empty() ? "-" : pictures) +
         " key=" + (m_key ? IntToString(m_keyIndex + 1) : "-") + " door=" + (m_doorOpen ? "1" : "0");
}
