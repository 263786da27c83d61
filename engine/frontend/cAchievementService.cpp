/*
 * Keeps achievement names and values as a shared profile data block and reports each completed
 * name to analytics once. The constructor registers the block; Load, Save, Reset and
 * ReportProgress then work on the same members under one lock. Load passes the completed names to
 * ReportProgress, where m_reported holds back those already sent.
 */
#include "frontend/cAchievementService.h"

#include <algorithm>

#include "foundation/StreamStrings.h"
#include "foundation/cStream.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cProfileDataRegistry.h"
#include "frontend/cReportingEvent.h"

namespace {

void WriteAchievementNames(cStream& stream, const std::set<std::string>& names) {
  StreamWriteU32(stream, static_cast<uint32_t>(names.size()));
  for (const std::string& name : names) StreamWriteString(stream, name);
}

// Stops at the first damaged entry.
void ReadAchievementNames(cStream& stream, std::set<std::string>& names) {
  names.clear();
  uint32_t count = 0;
  if (!StreamReadU32(stream, count)) return;
  std::string name;
  for (uint32_t i = 0; i < count && StreamReadString(stream, name); ++i) names.insert(name);
}

}  // namespace

cAchievementService* GetAchievementService() { return cAchievementService::Instance(); }

cAchievementService::cAchievementService() { GetProfileDataRegistry()->Register(kId, this, true, false, kVersion); }

void cAchievementService::ReportProgress(const std::string& name, float percent) {
  if (percent < 100.0f) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // The insertion is both test and mark: a name already present ends the call here.
  if (!m_reported.insert(name).second) return;
  const int minutes = static_cast<int>(GetReportingAPI()->GetPlayTime() / 60.0f);
  cReportingEvent event(kEventCompleted);
  // The value index counts full half hours of play time, capped at 5: 95 minutes give 3, and 150
  // or more give 5.
  event.SetParamText(std::min(minutes / 30, 5), name);
}

void cAchievementService::Load(const std::u16string&, cStream& stream, int version) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  ReadAchievementNames(stream, m_completed);
  m_values.clear();
  uint32_t count = 0;
  std::string name;
  uint32_t value = 0;
  if (StreamReadU32(stream, count))
    for (uint32_t i = 0; i < count && StreamReadString(stream, name) && StreamReadU32(stream, value); ++i)
      m_values[name] = static_cast<int32_t>(value);
  // Data of version 0 has no reported names, so the set in memory stays. It must be read before
  // the loop below, or completions reported in earlier runs would go out again.
  if (version > 0) ReadAchievementNames(stream, m_reported);
  for (const std::string& completed : m_completed) ReportProgress(completed, 100.0f);
  // One event for each stored value; neither the name nor the number goes with it.
  for (size_t i = 0; i < m_values.size(); ++i) GetReportingAPI()->ReportEvent(kEventValue);
}

// The order of the three parts is the stored format and must match the reads in Load.
void cAchievementService::Save(const std::u16string&, cStream& stream) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  WriteAchievementNames(stream, m_completed);
  StreamWriteU32(stream, static_cast<uint32_t>(m_values.size()));
  for (const auto& [name, value] : m_values) {
    StreamWriteString(stream, name);
    StreamWriteU32(stream, static_cast<uint32_t>(value));
  }
  WriteAchievementNames(stream, m_reported);
}

// Because m_reported is kept, a name completed again after a reset is not reported a second time.
void cAchievementService::Reset(const std::u16string&) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_completed.clear();
  m_values.clear();
}
