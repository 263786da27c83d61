#pragma once
// The girls and doors stage that ends the third scene of the clown story: a
// girl among pictures ("picture_1", ...) walks to the one clicked, looks at
// it ("picture_<n>" with "girl_picture_<n>" in her place) and comes back
// into her standing figure; after the last picture its key ("key_<n>")
// shows; a click on it makes her take it, walk back to the door and open it
// ("key_hide", "key_door"). The girl is four overlapping figures ("girl02",
// "girl_3" facing smaller x, "girl_door_parent", "girl_door_move"), one
// opaque at a time; walks move "girl02" and the others follow it. Steps
// (walks, figure switches, clips) run one after the other. Without all four
// figures the stage is finished from the start.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "minigame/MinigameStage.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

class cKeyFrameAnimator;

class MinigameL4_2DoorStage : public MinigameStage {
 public:
  // A walk when it has an animator, a switch of figure when it has a girl,
  // else a clip played on the scene.
  struct Step {
    Step();
    Step(Step&&) noexcept;
    Step& operator=(Step&&) noexcept;
    ~Step();
    std::string m_clip;
    std::unique_ptr<cKeyFrameAnimator> m_walk;
    cGameObject* m_girl = nullptr;
  };
  struct Picture {
    cGameObject* m_picture = nullptr;  // "picture_<n>"
    cGameObject* m_girl = nullptr;     // "girl_picture_<n>"
    cGameObject* m_key = nullptr;      // "key_<n>"
    int m_index = 0;                   // n - 1
  };

  // The girl walks this many units a second.
  static constexpr float kWalkSpeed = 400.0f;

  explicit MinigameL4_2DoorStage(cGameObject* scene);
  ~MinigameL4_2DoorStage() override;

  void Update(float dt) override;
  void OnInput(std::string& cursorName) override;
  // Without all four figures at once; else once the door is open and every
  // step has played.
  bool IsFinished() const;
  // "steps=<queued> pictures=<numbers or -> key=<number or -> door=0|1".
  std::string DescribeState() const;

  const std::deque<Step>& GetSteps() const { return m_steps; }
  cGameObject* GetCurrentGirl() const { return m_currentGirl; }

 private:
  bool HasAllGirls() const;
  void AppendStep(Step step);
  void StartStep();
  void EnqueueAnimation(const std::string& clip);
  void ShowGirl(cGameObject* girl, bool now);
  void WalkTo(const cMatrix4& target);
  void FollowStandingGirl();

  cGameObject* m_scene;
  std::vector<cGameObject*> m_girls;  // those of the four figures found, in order
  std::deque<Step> m_steps;           // the front one runs
  std::vector<Picture> m_pictures;    // not looked at yet
  cGameObject* m_currentGirl = nullptr;
  cMatrix4 m_doorMatrix;
  cGameObject* m_key = nullptr;
  int m_keyIndex = -1;
  bool m_doorOpen = false;
  cSoundRef m_stepsSound;
  cSoundRef m_clickBackSound;
};
