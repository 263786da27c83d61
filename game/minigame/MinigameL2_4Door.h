#pragma once
// The door minigame ("l2_4_minigames_door"): one door with small mechanisms,
// each a stage on the door's objects, which hand results on through clips
// and the door's property "egg_cracked". The bird put into the opened clock
// plays "bird_in_clock"; when that has ended the door plays "opened", and
// when that has ended the door is won. A skip wins at once. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "minigame/cMinigameBase.h"

class MinigameL2_4DoorStage;

class MinigameL2_4Door : public cMinigameBase {
 public:
  MinigameL2_4Door(const std::string& name, cGameObject* parent);
  ~MinigameL2_4Door() override;

  const char* GetTypeName() const override { return "l2_4_minigames_door"; }
  void Update(float dt) override;
  // The first stage that holds something takes the input alone, else every
  // stage in order; the cursor is what they leave. Input goes on below.
  bool OnInput() override;
  // "result=<result>", then each stage's part in order.
  std::string DescribeState() const override;

 private:
  std::vector<std::shared_ptr<MinigameL2_4DoorStage>> m_stages;
  bool m_opening = false;   // "opened" started, its end awaited
  bool m_birdSeen = false;  // "bird_in_clock" seen playing
};
