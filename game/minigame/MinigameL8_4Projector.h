#pragma once
// The mice and scales minigame: pieces of cheese (weight i for
// "cheese_<i>_<j>") are carried onto the places of two scales; under each
// place a mouse runs its wheel while a cheese lies there, faster for a
// heavier one, and each scale's gauge creeps toward its total weight / 50.
// Every cheese on a place, equal totals and settled gauges win 2 s after the
// finish starts. The skip lays the cheeses on their places of a built-in
// solution and fades them in; a cheese without a place there goes home.
// Nothing is saved. Main thread only.

#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"
#include "sound/cResourceSound.h"

struct CheeseRecord {
  cGameObject* cheese = nullptr;
  // The cheese lying on a place of scale 1 and of scale 2.
  cGameObject* lying[2] = {nullptr, nullptr};
  int weight = 0;
  int place = -1;
  cMatrix4 home;
  cKeyFrameAnimator animator;
  // Its place in the built-in solution; -1 beyond the table.
  int solutionPlace = -1;
};

struct ScalePlace {
  cGameObject* place = nullptr;
  cGameObject* mouse = nullptr;
  int weight = 0;
  bool firstScale = true;
};

struct ScaleRecord {
  cGameObject* scale = nullptr;
  float gauge = 0.0f;
  int total = 0;
};

class MinigameL8_4Projector : public cMinigameBase {
 public:
  static constexpr const char* kId = "l8_4_minigames_projector";
  enum eState { kPlaying = 0, kSkipping = 1, kSolved = 2, kDone = 3 };
  static constexpr float kCarryDepth = -500.0f;
  static constexpr int kGaugeDivisor = 50;
  static constexpr float kGaugeSpeed = 0.5f;

  MinigameL8_4Projector(const std::string& name, cGameObject* parent);
  ~MinigameL8_4Projector() override;

  const char* GetTypeName() const override { return kId; }
  bool OnInput() override;
  void Update(float dt) override;
  void Hide() override;
  bool IsCompleted() override { return m_state == kDone; }
  void FinishNow() override;

  // "state=S carried=C totals=a,b gauges=x,y" (C from 1, "-" for none)
  // after the base's part.
  std::string DescribeState() const override;
  const std::vector<CheeseRecord>& GetCheeses() const { return m_cheeses; }
  const std::vector<ScalePlace>& GetPlaces() const { return m_places; }
  const std::vector<ScaleRecord>& GetScales() const { return m_scales; }
  int GetGameState() const { return m_state; }
  bool AreMiceRunning() const { return m_miceRunning; }

 private:
  void CollectCheeses();
  void CollectPlaces();
  void PickCheese(int cheese);
  void PutCheese(int cheese, int place);
  bool IsBalanced() const;
  void SendHome(CheeseRecord& record);
  void FollowPointer(CheeseRecord& record);
  void UpdateGauges(float dt);
  bool IsValidCheese(int cheese) const { return cheese >= 0 && size_t(cheese) < m_cheeses.size(); }

  std::vector<CheeseRecord> m_cheeses;
  std::vector<ScalePlace> m_places;
  std::vector<ScaleRecord> m_scales;
  int m_carried = -1;
  int m_heaviest = 0;
  int m_slowRunLength = 1;
  int m_state = kPlaying;
  bool m_miceRunning = false;
  float m_solvedDelay = 2.0f;
  cSoundRef m_takeSound;
  cSoundRef m_putSound;
  cSoundRef m_mouseSound;
  cSoundRef m_gaugeUpSound;
  cSoundRef m_gaugeDownSound;
  cSoundRef m_finalSoundOwn;
};
