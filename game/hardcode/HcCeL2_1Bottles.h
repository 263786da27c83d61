#pragma once
// Six bottles ("c_botle_N" click areas, notes "bottle_N" of the logic
// settings) struck with a stick: "c_place_stick" takes the stick ("stick"
// hides, "stick_i" follows the cursor, drawn under the game screen), a
// press on a bottle plays "hit_stick" and, when it ends, the note of the
// bottle then under the cursor. The lights "light_music_N" show how much of
// the "goal" melody the last notes spell; the note that completes it gives
// "finished". A press elsewhere, the right button or the diary puts the
// stick back.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"
#include "scene/cGameObjectHandle.h"

struct BottleRecord {
  cGameObject* clickArea = nullptr;
  std::string note;  // sound name; empty plays nothing
  std::string letter;
};

class HcCeL2_1Bottles : public cHardcodeLogic {
 public:
  static constexpr int kBottleCount = 6;
  static constexpr float kStrikeCoolDown = 0.3f;
  static constexpr float kStickDepth = -1740.0f;
  static constexpr float kHintEffectDelay = 0.5f;

  HcCeL2_1Bottles(const std::string& name, cGameObject* parent);
  ~HcCeL2_1Bottles() override;
  const char* GetTypeName() const override { return "hc_ce_l2_1_bottles"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override;
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override;
  void OnLocationStart() override;
  void Skip() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  bool IsStickInHand() const { return m_stickInHand; }
  bool IsSolved() const { return m_solved; }
  const std::string& GetHitSequence() const { return m_hits; }
  const std::string& GetGoal() const { return m_goal; }
  cGameObject* GetCarriedStick() const { return m_carried.Get(); }
  // How many leading letters of the goal the last strikes spell.
  size_t CountPlayedPrefix() const;

 private:
  void BindObjects();
  void TakeStick();
  void DropStick();
  void HitBottle(const BottleRecord& bottle);
  void UpdateLights();
  bool IsGoalPlayed() const;
  void Finish();

  std::vector<BottleRecord> m_bottles;
  std::string m_hits;
  std::string m_goal;
  cGameObject* m_stick = nullptr;
  // Lives under the game screen once bound, which may go first.
  cGameObjectHandle m_carried;
  bool m_carriedMoved = false;
  cGameObject* m_stickPlace = nullptr;
  cSoundRef m_putSound;
  cSoundRef m_takeSound;
  cSoundRef m_finalSound;
  std::string m_currentNote;
  std::vector<cGameObject*> m_lights;
  bool m_stickInHand = false;
  bool m_bound = false;
  bool m_solved = false;
  bool m_hitPending = false;
  float m_coolDown = 0.0f;
};
