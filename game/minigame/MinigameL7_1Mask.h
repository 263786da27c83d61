#pragma once
// The masks minigame: twenty-five masks of five kinds on a board of 5 x 5
// places ("place_1".."place_25"). The masks and the places' selection
// lights are made from template nodes of the minigame's scene ("mask_1"..
// "mask_5", "light"). The player picks a mask and another; the two fly to
// each other's place. A place whose row and column each hold all five kinds
// opens its mask's eyes; every place open solves the board. Nothing is
// saved. Main thread only.

#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "hardcode/cAnimatorPair.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"
#include "sound/cResourceSound.h"

class cSceneResource;

struct MaskPlace {
  cGameObject* m_place = nullptr;
  cGameObject* m_light = nullptr;  // a child of the place: "light_show", "light_hide"
  // What travels with the mask when two places exchange theirs:
  cGameObject* m_mask = nullptr;
  int m_kind = 0;        // 1 << (kind - 1)
  cMatrix4 m_home;       // its place in the built-in solution
  cKeyFrameAnimator m_animator;  // its fade after a skip
  // What stays with the place:
  int m_lines = 0;       // how many of its row and column hold five kinds
  bool m_eyes = false;
};

class MinigameL7_1Mask : public cMinigameBase {
 public:
  static constexpr const char* kId = "l7_1_minigames_mask";
  static constexpr int kPlaceCount = 25;
  enum eState { kPlaying = 0, kFinishing = 1, kSolved = 2, kDone = 3 };

  MinigameL7_1Mask(const std::string& name, cGameObject* parent);
  ~MinigameL7_1Mask() override;

  bool OnInput() override;
  void Update(float dt) override;
  const char* GetTypeName() const override { return kId; }
  bool IsCompleted() override { return m_state == kDone; }
  // Every mask home, all eyes shown, a fade; the win follows 2.5 s later.
  void FinishNow() override;
  // "state=<n> sel=<place> kinds=<kind of each place, rows split by '/'>
  // eyes=<places with open eyes>".
  std::string DescribeState() const override;

  const std::vector<MaskPlace>& GetPlaces() const { return m_places; }
  bool IsMoving() const { return m_moving; }

 private:
  void BindPlaces();
  void SwapPlaces(int a, int b);
  void AnimateSwap(int selected, int other);
  void CheckRowsAndColumns();
  int HitPlace();

  cSoundRef m_takeSound;
  cSoundRef m_moveSound;
  cSoundRef m_lineSound;
  bool m_moving = false;
  int m_state = kPlaying;
  float m_solvedDelay = 0.5f;
  std::vector<MaskPlace> m_places;
  int m_selected = -1;
  cAnimatorPair m_swap;
};
