#pragma once
// The clown story minigame ("l4_2_minigame"): five scenes ("scene_1" ..
// "scene_5") of a clown, a girl and a man, told by one queue of clip names
// played on the current scene. A scene first plays its opening clips, then
// waits for clicks on its areas ("active_1", ...; string properties
// "play_anim", "opt_anim" and "blocker"), each of which queues clips. Clicks
// on the characters only play their sounds. When a scene has no areas left
// the cover "back" fades in, the next scene is shown and the cover fades out
// again. The third scene ends with the girls and doors stage; after the fifth
// the minigame is won. Every clip plays its scene sound
// ("s<scene>_<clip>", else the sound its "alias" names), and a few sounds
// loop while their clip plays. Nothing is saved. Main thread only.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

class MinigameL4_2DoorStage;

class MinigameL4_2 : public cMinigameBase {
 public:
  static constexpr const char* kId = "l4_2_minigame";
  static constexpr const char* kFadeOut = "__fade_out";
  static constexpr const char* kFadeIn = "__fade_in";

  // One area of a scene that waits for its click.
  struct Action {
    cGameObject* m_object = nullptr;           // "active_<k>" below the scene
    std::string m_clip;                        // "play_anim"; may be empty
    std::vector<std::string> m_optionalClips;  // "opt_anim", split at ","
    bool m_blocker = true;                     // hides the areas after it
  };
  struct Scene {
    cGameObject* m_object = nullptr;  // "scene_<n>"
    std::vector<std::string> m_startClips;
    std::vector<Action> m_actions;    // still waiting for a click, in order
  };

  MinigameL4_2(const std::string& name, cGameObject* parent);
  ~MinigameL4_2() override;

  bool OnInput() override;
  const char* GetTypeName() const override { return kId; }
  void Update(float dt) override;
  // Builds the scenes and sound tables from empty and starts the story at
  // the first scene; a second Show starts it over.
  void Show() override;
  // Stops the looped sounds at once.
  void Hide() override;
  // The skip: stops the looped sounds; the base then wins.
  void FinishNow() override;
  // "scene=<n> queue=<names or -> actions=<areas left>".
  std::string DescribeState() const override;

  const std::vector<Scene>& GetScenes() const { return m_scenes; }
  // Null before Show and without five scenes.
  MinigameL4_2DoorStage* GetDoorStage() const { return m_doorStage.Get(); }

 private:
  void SetupScenes();
  Action ParseAction(cGameObject* object) const;
  bool IsSceneIndexValid() const;
  void EnqueueAnimation(const std::string& name);
  void PlaySceneSound(int sceneIndex, const std::string& clip);
  void PlayAnimationSound(const std::string& key);
  void EnterScene();
  void NextScene(bool immediate);
  // Every looped sound, or only those still playing.
  void StopLoopedSounds(bool onlyPlaying);
  void UpdateLoopedSounds();
  void UpdateQueue(float dt);

  cGameObject* m_back = nullptr;  // the cover between scenes
  std::vector<Scene> m_scenes;
  int m_sceneIndex = -1;
  std::deque<std::string> m_queue;  // the front plays now
  SharedPtr<MinigameL4_2DoorStage> m_doorStage;
  // A sound that loops while its clip plays on its scene.
  struct LoopedSound {
    int m_sceneIndex = -1;
    std::string m_clip;
    cSoundRef m_sound;
  };
  std::map<std::string, LoopedSound> m_loopedSounds;  // by "s<scene>_<clip>"
  std::map<std::string, cSoundRef> m_clickSounds;   // by character name
  std::vector<cGameObject*> m_clickable;            // of the current scene, in key order
  cSoundRef m_clickBackSound;
  bool m_escapeSoundUsed = false;
};
