#pragma once
// The ten best scores of every player of the installation, highest first. It
// is the profile manager's shared data, so it is saved in "profiles.data".
// The defaults come from the text tables; a name beginning with "%" names the
// text "high_scores/record_name_" + the rest.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "frontend/cSharedProfileData.h"

class cHighScores : public cSharedProfileData, public cSingleton<cHighScores> {
 public:
  // Equal scores keep the order they entered in (multimap insertion).
  using Records = std::multimap<int, std::u16string, std::greater<int>>;
  static constexpr int kFlagCount = 18;
  static constexpr int kDefaultCount = 10;

  // The ten defaults from the text tables.
  cHighScores();

  // True when the table changed: a listed player only by a higher score
  // (their one record moves), anyone else only by beating the lowest record.
  bool AddScore(int score, const std::u16string& name);
  // All records with text references replaced by their texts.
  const Records& GetRecords();
  const Records& GetStoredRecords() const { return m_records; }

  void Save(cStream& stream);
  // Stops at the data's end, allocating nothing by a stored count; false
  // (one log line) when the block was cut, keeping the records read.
  bool Load(cStream& stream, int dataVersion);

  void SaveData(cStream& stream) override { Save(stream); }
  bool LoadData(cStream& stream, int dataVersion) override { return Load(stream, dataVersion); }

 private:
  // Reserved: carried in the block, used by nothing.
  std::vector<bool> m_flags;
  Records m_display;
  Records m_records;
  // Carried in the block, used by nothing.
  int m_level = 0;
};

cHighScores* GetHighScores();
