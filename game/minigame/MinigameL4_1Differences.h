#pragma once
// The differences minigame: picture pairs ("back_1", ...) shown one after
// the other, each with its clickable differences ("dif1", ...). A found
// difference and its twin (its name + "_e", beside it) play
// "hide_details"; "moves_left" shows how many of the current back are left.
// Once a back is done the next one comes up ("show_back_<n>"); after the
// last the minigame is won. The "hint" button points an effect at the first
// remaining difference and recharges while "progress" plays. Nothing is
// saved. Main thread only.

#include <string>
#include <vector>

#include "location/cActiveAreaEffects.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

class MinigameL4_1Differences : public cMinigameBase {
 public:
  static constexpr const char* kId = "l4_1_minigames_differences";
  static constexpr const char* kHintModel = "gamehint_effect_all";
  static constexpr const char* kHintSound = "hint";
  // The hint effect stands this much nearer than its difference.
  static constexpr float kHintEffectLift = 10.0f;

  MinigameL4_1Differences(const std::string& name, cGameObject* parent);
  ~MinigameL4_1Differences() override;

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  const char* GetTypeName() const override { return kId; }
  // "back=B left=<numbers of the remaining differences, or -> hint=0|1".
  std::string DescribeState() const override;

  const cActiveAreaEffects& GetEffects() const { return m_effects; }

 private:
  void LoadBack(int index);
  void ShowCount();
  void ShowHintEffect(cGameObject* difference);
  void OnHintClick(cGameObject* clicked);

  cActiveAreaEffects m_effects;
  std::vector<cGameObject*> m_backs;
  std::vector<cGameObject*> m_remaining;
  cGameObject* m_counter = nullptr;
  // The hint button, found once; null when the scene lacks it.
  cGameObject* m_hint = nullptr;
  cSoundRef m_foundSound;
  int m_backIndex = 0;
};
