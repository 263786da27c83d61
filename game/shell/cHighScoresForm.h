#pragma once
// The modal high-scores screen "highscore_screen", built from the scene
// "high_scores": the table is written into the rows "high_scores_N" and
// "player_N" of its child "back" once, when the screen is built; "back/ok"
// hides it.

#include "scene/cGameForm.h"

class cHighScoresForm : public cModalForm {
 public:
  static constexpr int kMaxRows = 10;

  // Built outside the tree and attached to the parent through the scene
  // manager's deferred actions (so a loader thread may build it); without a
  // scene manager it stays detached and the caller owns it.
  explicit cHighScoresForm(cGameObject* parent);

 private:
  void FillRows();
};
