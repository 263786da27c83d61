#pragma once
// The score display on the panel: the current player's total score in
// "panel_menu/window_points/text_points" and, whenever it grew since the
// last frame, "+ N" in "panel_menu/score_add" with its "appear_score" clip.

class cGameObject;

class cPanelScore {
 public:
  static constexpr int kNoScore = -1;

  // Looks both text objects up under the panel; null leaves them unset.
  void Bind(cGameObject* panel);
  // Once a frame; nothing without both objects or a current profile.
  void Update();
  int GetLastScore() const { return m_lastScore; }

 private:
  int m_lastScore = kNoScore;
  cGameObject* m_addText = nullptr;
  cGameObject* m_scoreText = nullptr;
};
