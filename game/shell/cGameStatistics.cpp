#include "shell/cGameStatistics.h"

#include <atomic>
#include <climits>
#include <mutex>

#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"

namespace {

std::atomic<cGameStatistics::GameScreenHook> g_statisticsGameScreenHook{nullptr};

// A singleton may be made again after the services are torn down, so the
// getter locks rather than running once.
std::mutex g_statisticsCreateMutex;

}  // namespace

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

void cGameStatistics::AddPlayTime(float dt) {
  cGameProfile* profile = GetCurrentGameProfile();
  cStatsRecord& record = GetStatsRecord();
  (profile && profile->IsCeMode() ? record.m_ceTime : record.m_seTime) += dt;
}

void cGameStatistics::Update(float dt) {
  const GameScreenHook hook = g_statisticsGameScreenHook.load();
  cGameProfile* profile = GetCurrentGameProfile();
  if (hook && hook() && profile) AddPlayTime(dt);
}

void cGameStatistics::SubmitHighScore() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  GetHighScores()->AddScore(profile->GetStatsRecord().GetTotalScore(), profile->GetName());
}

void cGameStatistics::FinishChapter(bool) { SubmitHighScore(); }

void cGameStatistics::SetGameScreenHook(GameScreenHook hook) { g_statisticsGameScreenHook = hook; }

cGameStatistics* GetGameStatistics() {
  std::lock_guard<std::mutex> lock(g_statisticsCreateMutex);
  return cGameStatistics::Instance();
}
