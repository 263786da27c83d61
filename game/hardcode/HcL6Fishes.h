#pragma once
// Four fish ("fish_" N, also their click shapes) on four points ("point_"
// N), each point with its own heading. A click selects a fish (clip
// "light"), a click on another swaps the two: they turn to their new
// points' headings and fade in over 0.5 s. Every fish on the point
// "win_pos" gives it posts "fishes_done". Only while "fishes_on" is "1".

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cAnimatorPair.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

// m_object is the fish, m_position the index of the point it stands on (-1
// before it is placed).
struct FishRecord : cHcPiece {
  FishRecord() { m_position = -1; }
  int m_targetPoint = -1;
};

class HcL6Fishes : public cHardcodeLogic {
 public:
  enum eState { kIdle = 0, kSwapping = 1, kSolved = 2 };

  HcL6Fishes(const std::string& name, cGameObject* parent);
  ~HcL6Fishes() override;
  const char* GetTypeName() const override { return "hc_l6_fishes"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override;
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  const std::vector<FishRecord>& GetFish() const { return m_fish; }
  int GetFishState() const { return m_state; }
  int GetSelected() const { return m_selected; }

 private:
  bool IsOn();
  void GatherFish();
  // A point that does not exist leaves the fish where it is.
  void PlaceFish(size_t fish, int point);
  void SetLight(size_t fish, bool on);
  void FadeIn(cKeyFrameAnimator& animator, cGameObject* object);
  void SwapFish(size_t a, size_t b);
  bool AllFishHome() const;
  bool IsPoint(int point) const;

  std::vector<FishRecord> m_fish;
  std::vector<cGameObject*> m_points;
  int m_selected = -1;
  bool m_gathered = false;
  int m_state = kIdle;
  cSoundRef m_selectSound;
  cSoundRef m_putSound;
  cAnimatorPair m_fades;
};
