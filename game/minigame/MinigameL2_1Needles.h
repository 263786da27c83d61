#pragma once
// The row swapping minigame: rows of objects ("object_<r>_<k>"), each
// carrying a short code from the settings ("row_<r>", codes split at "|").
// The authored arrangement is the solution; construction scrambles it with
// a fixed sequence of swaps. The player exchanges two objects whose codes
// have the same length, in one row or across rows; the lever ("click")
// plays "boom_1", lights the positions where an "x" already sits where the
// solution has one ("mark_<r>_<k>"), plays "boom_2" and wins when every row
// reads as the solution. Nothing is saved. Main thread only.

#include <list>
#include <string>
#include <vector>

#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"
#include "sound/cResourceSound.h"

struct NeedleCell {
  enum eLook { kPlain = 0, kSelected = 1, kCandidate = 2 };
  int m_state = kPlain;
  std::string m_code;
  int m_row = 0;
  int m_position = 0;
  cGameObject* m_object = nullptr;
  // "bar", "bar_light", "bar_l" by state; any may be null. "bar" takes clicks.
  cGameObject* m_looks[3] = {nullptr, nullptr, nullptr};
};

class MinigameL2_1Needles : public cMinigameBase {
 public:
  static constexpr const char* kId = "l2_1_minigames_needles";

  MinigameL2_1Needles(const std::string& name, cGameObject* parent);
  ~MinigameL2_1Needles() override;

  bool OnInput() override;
  void Update(float dt) override;
  const char* GetTypeName() const override { return kId; }
  // "sel=<cell> rows=<row strings, comma-separated> solved=0|1".
  std::string DescribeState() const override;

  const std::vector<NeedleCell>& GetCells() const { return m_cells; }
  const std::vector<std::vector<cGameObject*>>& GetLights() const { return m_lights; }

 private:
  void Scramble();
  bool IsLeverAnimating();
  void SwapCells(int a, int b, bool immediate);
  void CrossFade(cGameObject* incoming, cGameObject* outgoing);
  void SetCellState(NeedleCell& cell, int state);
  void SelectCell(int index);
  std::vector<std::string> BuildRowStrings() const;
  bool AllRowsMatch() const;
  void StartAnimator(cKeyFrameAnimator animator);

  std::vector<NeedleCell> m_cells;
  std::vector<std::vector<cGameObject*>> m_lights;
  std::vector<std::vector<int>> m_rows;
  std::vector<std::string> m_targets;
  std::list<cKeyFrameAnimator> m_animators;  // still playing
  int m_selected = -1;
  bool m_solved = false;
  bool m_checking = false;
  bool m_showingResult = false;
  cGameObject* m_lever = nullptr;
  float m_swapTime = 0.0f;
  float m_fadeTime = 0.0f;
  cSoundRef m_selectFirstSound;
  cSoundRef m_exchangeSound;
  cSoundRef m_leverWrongSound;
  cSoundRef m_leverRightSound;
};
