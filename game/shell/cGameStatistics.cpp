/*
 * Sends event counts and play time to the current player's statistics record, looked up anew on
 * each call so that a change of player takes effect at once, and passes that record's total on to
 * the high scores.
 */
#include "shell/cGameStatistics.h"

#include <climits>

#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"

// Use the reference at once rather than keeping it, as it belongs to whichever profile is current
// now.
cStatsRecord& cGameStatistics::GetStatsRecord() {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile ? profile->GetStatsRecord() : m_defaultRecord;
}

int cGameStatistics::AddCounter(int index) {
  if (index < 0 || index >= cStatsRecord::kCounterCount) return 0;
  int& counter = GetStatsRecord().m_counters[index];
  // Saturates: the stored counter may already stand at the limit.
  if (counter < INT_MAX) ++counter;
  return counter;
}

// Without a profile the time goes to the default record's m_seTime; Update rules that case out
// before calling.
void cGameStatistics::AddPlayTime(float dt) {
  cGameProfile* profile = GetCurrentGameProfile();
  cStatsRecord& record = GetStatsRecord();
  (profile && profile->IsCeMode() ? record.m_ceTime : record.m_seTime) += dt;
}

void cGameStatistics::Update(float dt) {
  GameMainForm* game = GetGameMainForm();
  if (game && game->GetCurrentLocation() && GetCurrentGameProfile()) AddPlayTime(dt);
}

void cGameStatistics::SubmitHighScore() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  GetHighScores()->AddScore(profile->GetStatsRecord().GetTotalScore(), profile->GetName());
}

void cGameStatistics::FinishChapter(bool) { SubmitHighScore(); }

// The start-up loading thread may make it first.
cGameStatistics* GetGameStatistics() { return cGameStatistics::SharedInstance(); }
