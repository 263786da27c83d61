/*
 * Polls the profile's total score each frame and compares it with the last one seen to tell a gain
 * from a plain change.
 */
#include "gamepanel/cPanelScore.h"

#include <string>

#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"
#include "shell/cGameProfile.h"

void cPanelScore::Bind(cGameObject* panel) {
  m_addText = panel ? panel->FindChildByPath("panel_menu/score_add") : nullptr;
  m_scoreText = panel ? panel->FindChildByPath("panel_menu/window_points/text_points") : nullptr;
}

void cPanelScore::Update() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!m_addText || !m_scoreText || !profile) return;
  const int score = profile->GetStatsRecord().GetTotalScore();
  // The first reading has nothing to compare with: a total of 500 shows alone, then 650 adds "+
  // 150". A drop updates the total without the clip.
  if (m_lastScore != kNoScore && score > m_lastScore) {
    SetStringPropertyFromString(m_addText, "text", "+ " + std::to_string(score - m_lastScore));
    PlayAnimation(m_addText, "appear_score");
  }
  if (score != m_lastScore) SetStringPropertyFromString(m_scoreText, "text", std::to_string(score));
  m_lastScore = score;
}
