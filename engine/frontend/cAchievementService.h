#pragma once
// Achievement-style progress shared by every player of the installation: the
// completed names, a 32-bit value per name (kept, not interpreted) and the
// names whose completion went to analytics. Stored as shared profile data
// block 1 (version 1); loading reports every completion once. The requests a
// platform service would take do nothing here.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "foundation/SingletoneBase.h"
#include "frontend/cProfileDataBlock.h"

class cAchievementService : public cSingleton<cAchievementService>, public cProfileDataBlock {
 public:
  static constexpr int kId = 1, kVersion = 1;
  static constexpr int kEventCompleted = 1000012, kEventValue = 1000013;

  cAchievementService();

  // At 100 or more, a name not yet reported is reported once.
  void ReportProgress(const std::string& name, float percent);
  void PlatformRequest(int, int) {}

  void Load(const std::u16string& profileName, cStream& stream, int version) override;
  void Save(const std::u16string& profileName, cStream& stream) override;
  // The reported names stay.
  void Reset(const std::u16string& profileName) override;

  const std::set<std::string>& GetCompleted() const { return m_completed; }
  const std::map<std::string, int32_t>& GetValues() const { return m_values; }
  const std::set<std::string>& GetReported() const { return m_reported; }

 private:
  std::set<std::string> m_completed;
  std::map<std::string, int32_t> m_values;
  std::set<std::string> m_reported;
  // Load reports under it, and reporting takes it again.
  std::recursive_mutex m_lock;
};

cAchievementService* GetAchievementService();
