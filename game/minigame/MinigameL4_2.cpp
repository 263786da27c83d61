/*
 * Tells a story scene by scene through one queue of strings whose front entry is the one in
 * progress. Start clips and clicks append names, and UpdateQueue, run from Update, drops the front
 * when it is done and starts the next. Two reserved names in the same queue stand for the cover's
 * fades, so a scene change takes its turn like a clip. Clicks count only while the queue is empty,
 * and an empty queue with no areas left leads to NextScene, or to Win past the last scene. Show
 * has to run first, as it builds the scenes and the sound tables.
 */
#include "minigame/MinigameL4_2.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameL4_2DoorStage.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectAnimation.h"
#include "scene/cGameObjectMotion.h"

namespace {

// The cover fades in and out over this many seconds.
constexpr float kCoverFadeSeconds = 0.3f;
// At or below this alpha the cover or a character counts as invisible.
constexpr float kInvisibleAlpha = 0.0001f;
constexpr int kSceneCount = 5;
constexpr int kDoorScene = 2;    // the third: ends with the girls and doors stage
// The fourth scene; its looped sound also stops once "finish" plays, see UpdateLoopedSounds.
constexpr int kBreakingScene = 3;
constexpr const char* kEscapeKey = "s5_girl_try_escape";

struct sLoopedSound {
  int scene;  // from 1
  const char* clip;
  const char* id;
};
// Keyed later as "s<scene>_<clip>", so a clip name may recur in several scenes with its own entry,
// as "idle_clown" does.
constexpr sLoopedSound kLoopedSounds[] = {
    {1, "1_start", "steps"},          {1, "idle_clown", "clown_idle"},    {2, "idle_clown", "clown_idle"},
    {3, "idle_clown", "clown_idle"},  {3, "idle_clown_jump", "clown_jump"}, {4, "idle_door", "door_breaking"},
};

// The sound key of a clip in a scene (from 0): "s<scene + 1>_<clip>".
std::string SceneSoundKey(int sceneIndex, const std::string& clip) {
  return "s" + IntToString(sceneIndex + 1) + "_" + clip;
}
struct sClickSound {
  const char* object;
  const char* id;
};
constexpr sClickSound kClickSounds[] = {
    {"girl", "click_girl"},    {"girl_3", "click_girl"}, {"girl01", "click_girl"},   {"girl02", "click_girl"},
    {"girl03", "click_girl"},  {"girl04", "click_girl"}, {"girl05", "click_girl"},   {"clown", "click_clown"},
    {"clown01", "click_clown"}, {"man", "click_man"},
};

}  // namespace

MinigameL4_2::MinigameL4_2(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  BindMinigameSound(m_clickBackSound, kId, "click_back");
}

MinigameL4_2::~MinigameL4_2() = default;

void MinigameL4_2::SetupScenes() {
  static const std::vector<std::string> kStartClips[kSceneCount] = {
      {"1_start", "idle_clown"}, {"idle_clown"}, {"start", "clown_come", "idle_clown"}, {"1_start", "idle_door"},
      {"start"}};
  // Scenes and both tables are rebuilt from empty because clicks erase areas from m_actions;
  // without this a second Show would find them used up.
  m_scenes.assign(kSceneCount, Scene());
  for (int i = 0; i < kSceneCount; ++i) m_scenes[size_t(i)].m_startClips = kStartClips[i];
  m_loopedSounds.clear();
  for (const sLoopedSound& entry : kLoopedSounds) {
    LoopedSound& looped = m_loopedSounds[SceneSoundKey(entry.scene - 1, entry.clip)];
    looped.m_sceneIndex = entry.scene - 1;
    looped.m_clip = entry.clip;
    BindMinigameSound(looped.m_sound, kId, entry.id);
  }
  m_clickSounds.clear();
  for (const sClickSound& entry : kClickSounds) BindMinigameSound(m_clickSounds[entry.object], kId, entry.id);
}

MinigameL4_2::Action MinigameL4_2::ParseAction(cGameObject* object) const {
  Action action;
  action.m_object = object;
  action.m_clip = GetStringProperty(object, "play_anim");
  std::vector<std::string> pieces;
  SplitString(GetStringProperty(object, "opt_anim"), ",", pieces);
  // Empty pieces are dropped, so "a,,b" yields the two clips a and b.
  for (std::string& piece : pieces)
    if (!piece.empty()) action.m_optionalClips.push_back(std::move(piece));
  const std::string blocker = GetStringProperty(object, "blocker");
  // Without the property the default stays, which is true: an area blocks the ones after it unless
  // told otherwise.
  if (!blocker.empty()) action.m_blocker = ParseBoolValue(blocker);
  return action;
}

void MinigameL4_2::Show() {
  cMinigameBase::Show();
  SetupScenes();
  StopAllAnimations(this);
  // One before the first scene, because NextScene increments before it enters: -1 becomes 0.
  m_sceneIndex = -1;
  m_queue.clear();
  m_clickable.clear();
  m_escapeSoundUsed = false;

  std::vector<cGameObject*> objects;
  CollectNumberedDescendants(objects, "scene_", 1);
  // Shrinking the list to the objects found means every remaining scene has an object. Objects
  // beyond the fifth are ignored.
  if (objects.size() < m_scenes.size()) m_scenes.resize(objects.size());
  for (size_t i = 0; i < m_scenes.size(); ++i) {
    Scene& scene = m_scenes[i];
    scene.m_object = objects[i];
    scene.m_object->SetVisible(false);
    std::vector<cGameObject*> areas;
    scene.m_object->CollectNumberedDescendants(areas, "active_", 1);
    for (cGameObject* area : areas) scene.m_actions.push_back(ParseAction(area));
  }

  m_doorStage = nullptr;
  if (m_scenes.size() == size_t(kSceneCount)) {
    // The last scene's first area takes two more clicks, the last of them
    // playing "finish"; a last scene without areas just ends.
    std::vector<Action>& last = m_scenes.back().m_actions;
    if (!last.empty()) {
      // A copy, since the first push_back may move the vector's storage and a reference into it
      // would dangle at the second. One area thus becomes three entries on the same object,
      // clicked one after another.
      const Action first = last.front();
      last.push_back(first);
      last.push_back(first);
      last.back().m_clip = "finish";
    }
    m_doorStage = SharedPtr<MinigameL4_2DoorStage>(new MinigameL4_2DoorStage(m_scenes[kDoorScene].m_object));
  }

  m_back = FindChildRecursive("back");
  if (m_back) m_back->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 0.0f);
  // Comes last: it enters the first scene at once, without a fade, and needs the scene list and
  // the empty queue set up above.
  NextScene(true);
}

void MinigameL4_2::StopLoopedSounds(bool onlyPlaying) {
  for (auto& [key, looped] : m_loopedSounds)
    if (!onlyPlaying || IsMinigameSoundPlaying(looped.m_sound)) StopMinigameSound(looped.m_sound);
}

void MinigameL4_2::Hide() {
  StopLoopedSounds(false);
  cMinigameBase::Hide();
}

void MinigameL4_2::FinishNow() { StopLoopedSounds(false); }

// False before the first Show, when the index is -1, and after the last scene, when it equals the
// list's size.
bool MinigameL4_2::IsSceneIndexValid() const { return m_sceneIndex >= 0 && size_t(m_sceneIndex) < m_scenes.size(); }

void MinigameL4_2::EnqueueAnimation(const std::string& name) {
  if (name.empty()) return;
  m_queue.push_back(name);
  // Only a name that lands in an empty queue starts here; later ones are started by UpdateQueue
  // when they reach the front. Of "1_start" and "idle_clown" the first plays now and the second
  // waits.
  if (m_queue.size() != 1 || !IsSceneIndexValid()) return;
  PlayAnimation(m_scenes[size_t(m_sceneIndex)].m_object, name);
  PlaySceneSound(m_sceneIndex, name);
}

void MinigameL4_2::PlaySceneSound(int sceneIndex, const std::string& clip) {
  std::string key = SceneSoundKey(sceneIndex, clip);
  if (key == kEscapeKey) {
    // The first attempt uses "s5_girl_try_escape", later ones "s5_girl_try_escape2", until Show
    // clears the flag.
    if (m_escapeSoundUsed) key += "2";
    m_escapeSoundUsed = true;
  }
  PlayAnimationSound(key);
}

void MinigameL4_2::PlayAnimationSound(const std::string& key) {
  cSoundRef sound;
  BindMinigameSound(sound, kId, key);
  // The alias is tried only when the key itself gave no sound. The looped table below is still
  // searched by the original key, so a clip can have a single sound and a looped one together.
  if (!sound) BindMinigameSound(sound, kId, GetCustomLogicSettings()->GetValue(kId, "alias", key));
  PlayPuzzleSound(sound);
  const auto looped = m_loopedSounds.find(key);
  if (looped != m_loopedSounds.end()) PlayMinigameSoundLooped(looped->second.m_sound);
}

void MinigameL4_2::EnterScene() {
  for (Scene& scene : m_scenes) scene.m_object->SetVisible(false);
  if (!IsSceneIndexValid()) {
    // Covers a scene list that ended before the scene could be entered; nothing is left visible
    // then.
    Win();
    return;
  }
  Scene& scene = m_scenes[size_t(m_sceneIndex)];
  scene.m_object->SetVisible(true);
  for (const std::string& clip : scene.m_startClips) EnqueueAnimation(clip);
  // Rebuilt for each scene, so characters of a hidden scene are not offered for clicks.
  m_clickable.clear();
  for (const auto& [name, sound] : m_clickSounds)
    if (cGameObject* object = scene.m_object->FindChildRecursive(name)) m_clickable.push_back(object);
}

void MinigameL4_2::NextScene(bool immediate) {
  StopLoopedSounds(true);
  // The index moves on before the fades run, so while the cover closes the scene still on screen
  // is m_sceneIndex - 1.
  ++m_sceneIndex;
  if (!IsSceneIndexValid()) {
    Win();
  } else if (immediate) {
    EnterScene();
  } else {
    // Pushed directly, because EnqueueAnimation would start the first name as a clip when the
    // queue is empty.
    m_queue.push_back(kFadeOut);
    m_queue.push_back(kFadeIn);
  }
}

bool MinigameL4_2::OnInput() {
  const bool queueEmpty = m_queue.empty();
  // One press serves one target: whoever takes it sets press to false. Characters are asked first,
  // then areas, and what remains is a click on nothing.
  bool press = queueEmpty && IsPrimaryButtonPressed();
  std::string cursor = "cursor";
  if (!IsSceneIndexValid()) return true;
  Scene& scene = m_scenes[size_t(m_sceneIndex)];

  for (cGameObject* object : m_clickable) {
    if (!object->IsVisible() || object->GetTransform().GetEffectiveAlpha() <= kInvisibleAlpha) continue;
    if (!IsPickRayOnObjectShape(object)) continue;
    SetFingerCursor(cursor);
    // Without a press the loop goes on just to set the cursor for whatever is under it.
    if (!press) continue;
    PlayPuzzleSound(m_clickSounds[object->GetName()]);
    press = false;
    break;
  }

  std::vector<Action>& actions = scene.m_actions;
  for (size_t k = 0; k < actions.size(); ++k) {
    const bool hit = actions[k].m_object && IsPickRayOnObjectShape(actions[k].m_object);
    if (hit) SetFingerCursor(cursor);
    if (hit && press) {
      press = false;
      // The clown's idle ends after the first scene's last area.
      if (m_sceneIndex == 0 && k + 1 == actions.size()) SetAnimationLoop(scene.m_object, "idle_clown", false);
      // Copied because the steps below change and then erase this entry.
      const Action action = actions[k];
      EnqueueAnimation(action.m_clip);
      if (!action.m_optionalClips.empty()) {
        // An optional clip shared by several areas plays once.
        const std::string optional = action.m_optionalClips.front();
        for (Action& other : actions) {
          const auto found = std::find(other.m_optionalClips.begin(), other.m_optionalClips.end(), optional);
          if (found != other.m_optionalClips.end()) other.m_optionalClips.erase(found);
        }
        EnqueueAnimation(optional);
      }
      // The block passes to the area before, so later areas stay out of reach. With area 1 free, 2
      // blocking and 3 behind it, a click on 2 makes 1 the blocker, and 3 opens only once 1 is
      // gone.
      if (k > 0 && action.m_blocker) actions[k - 1].m_blocker = true;
      // The later areas move down by one here, so the loop has to end.
      actions.erase(actions.begin() + std::ptrdiff_t(k));
      break;
    }
    // Areas past the first blocking one are neither clickable nor shown by the cursor.
    if (actions[k].m_blocker) break;
  }

  // The stage takes over the scene's input once its areas are used up and their clips have ended;
  // it reads the button itself.
  if (actions.empty() && m_sceneIndex == kDoorScene && m_queue.empty() && m_doorStage) {
    m_doorStage->OnInput(cursor);
  } else if (press) {
    PlayPuzzleSound(m_clickBackSound);
  }
  SetCursor(queueEmpty ? cursor : std::string("cursor"));
  return true;
}

void MinigameL4_2::UpdateLoopedSounds() {
  if (!IsSceneIndexValid()) return;
  cGameObject* scene = m_scenes[size_t(m_sceneIndex)].m_object;
  for (auto& [key, looped] : m_loopedSounds) {
    // Sounds are only stopped here; PlayAnimationSound starts them together with their clip.
    if (looped.m_sceneIndex != m_sceneIndex || !IsMinigameSoundPlaying(looped.m_sound)) continue;
    if (!scene || !IsAnimationPlaying(scene, looped.m_clip))
      StopMinigameSound(looped.m_sound);
    else if (m_sceneIndex == kBreakingScene && IsAnimationPlaying(this, "finish"))
      StopMinigameSound(looped.m_sound);
  }
}

void MinigameL4_2::Update(float dt) {
  cMinigameBase::Update(dt);
  UpdateLoopedSounds();
  UpdateQueue(dt);
}

// Does at most one thing a call: one step of a fade, one entry finished, or one check for the
// scene's end.
void MinigameL4_2::UpdateQueue(float dt) {
  if (m_queue.empty()) {
    if (!IsSceneIndexValid() || !m_scenes[size_t(m_sceneIndex)].m_actions.empty()) return;
    // Without a stage (fewer than five scenes) the third scene ends like the others.
    if (m_sceneIndex == kDoorScene && m_doorStage) {
      m_doorStage->Update(dt);
      if (!m_doorStage->IsFinished()) return;
    }
    NextScene(false);
    return;
  }

  // A reference into the queue, so it must not be read after pop_front; the finished test below is
  // therefore worked out first.
  const std::string& front = m_queue.front();
  if (front == kFadeOut) {
    // A missing cover counts as fully opaque here and fully transparent in the fade-in, so both
    // fades end at once and m_back is not touched.
    const float alpha = m_back ? m_back->GetTransform().GetEffectiveAlpha() : 1.0f;
    if (alpha < 1.0f) {
      const cColorRGBA& effective = m_back->GetTransform().m_effectiveColor;
      // Alpha moves by dt / 0.3, so a step of 0.15 seconds adds 0.5; the clamp holds a long frame
      // at 1.
      m_back->GetTransform().SetColor(effective.r, effective.g, effective.b,
                                      Clamp(alpha + dt / kCoverFadeSeconds, 0.0f, 1.0f));
    } else {
      m_queue.pop_front();
    }
    return;
  }
  if (front == kFadeIn) {
    if (IsSceneIndexValid()) {
      cGameObject* scene = m_scenes[size_t(m_sceneIndex)].m_object;
      // The scenes are exchanged while the cover is still opaque. Repeating this on later frames
      // of the fade changes nothing.
      scene->SetVisible(true);
      scene->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
      if (m_sceneIndex > 0) m_scenes[size_t(m_sceneIndex - 1)].m_object->SetVisible(false);
    }
    const float alpha = m_back ? m_back->GetTransform().GetEffectiveAlpha() : 0.0f;
    if (alpha <= kInvisibleAlpha) {
      // Popped before EnterScene, because the first start clip plays at once only if it enters an
      // empty queue; with the fade still in front it would not be started there.
      m_queue.pop_front();
      EnterScene();
    } else {
      const cColorRGBA& effective = m_back->GetTransform().m_effectiveColor;
      m_back->GetTransform().SetColor(effective.r, effective.g, effective.b,
                                      Clamp(alpha - dt / kCoverFadeSeconds, 0.0f, 1.0f));
    }
    return;
  }

  // A clip is done when it no longer plays, or plays looping (an idle
  // keeps playing while the queue moves on).
  const bool finished = !IsAnimationPlaying(this, front) || GetMotion().IsLooping(front) ||
                        GetAnimation().IsLooping(front);
  if (!finished) return;
  m_queue.pop_front();
  // Once the last entry is gone the queue stays empty, which is what lets clicks through again.
  if (m_queue.empty() || !IsSceneIndexValid()) return;
  PlayAnimation(m_scenes[size_t(m_sceneIndex)].m_object, m_queue.front());
  PlaySceneSound(m_sceneIndex, m_queue.front());
}

std::string MinigameL4_2::DescribeState() const {
  std::string queue;
  for (const std::string& name : m_queue) queue += (queue.empty() ? "" : ",") + name;
  // The scene number printed below counts from 1, so it is 0 before Show and 6 after all five
  // scenes.
  const size_t actions = IsSceneIndexValid() ? m_scenes[size_t(m_sceneIndex)].m_actions.size() : 0;
  return cMinigameBase::DescribeState() + " scene=" + IntToString(m_sceneIndex + 1) +
         " queue=" + (queue.empty() ? "-" : queue) + " actions=" + IntToString(int(actions));
}
