/*
 * Keeps a score table ordered from best to worst and moves it to and from a stream. The default
 * rows come from the text resources and carry a placeholder name, "%" and the row number, which is
 * stored and saved as it stands. GetRecords replaces the placeholders with text in a separate
 * copy. AddScore keeps the number of rows unchanged.
 */
#include "shell/cHighScores.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cStream.h"
#include "resources/cTextManager.h"

namespace {

const char kHighScoreNameText[] = "high_scores/record_name_";
const char kHighScoreValueText[] = "high_scores/record_value_";

// "01" ... "10".
std::string HighScoreRowNumber(int row) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02d", row);
  return text;
}

}  // namespace

cHighScores::cHighScores() : m_flags(kFlagCount, false) {
  cTextManager* texts = GetTextManager();
  for (int row = 1; row <= kDefaultCount; ++row) {
    const std::string number = HighScoreRowNumber(row);
    std::string value;
    WideToUtf8(texts->GetText(kHighScoreValueText + number), value);
    // Row 3 is stored as "%03" and shown later with the text "high_scores/record_name_03". A value
    // text that does not start with a number gives the score 0.
    m_records.emplace(std::atoi(value.c_str()), u"%" + StringToWide(number));
  }
}

bool cHighScores::AddScore(int score, const std::u16string& name) {
  bool replaced = false;
  for (auto it = m_records.begin(); it != m_records.end(); ++it) {
    if (it->second != name) continue;
    // With 500 stored for this name, 400 or 500 changes nothing, while 700 takes the old row's
    // place.
    if (it->first >= score) return false;
    m_records.erase(it);
    replaced = true;
    break;
  }
  // The new score goes behind equal ones, so the earlier entry keeps the better place and a tie
  // with the last row is refused. After a replacement the end is a valid place, because a row was
  // just freed.
  const auto place = m_records.upper_bound(score);
  if (place == m_records.end() && !replaced) return false;
  m_records.emplace_hint(place, score, name);
  // The last row is never the one just added, since without a replacement an end position was
  // refused above.
  if (!replaced) m_records.erase(std::prev(m_records.end()));
  return true;
}

const cHighScores::Records& cHighScores::GetRecords() {
  m_display = m_records;
  cTextManager* texts = GetTextManager();
  for (auto& record : m_display) {
    if (record.second.empty() || record.second[0] != u'%') continue;
    std::string rest;
    WideToUtf8(record.second.substr(1), rest);
    record.second = texts->GetText(kHighScoreNameText + rest);
  }
  return m_display;
}

void cHighScores::Save(cStream& stream) {
  StreamWriteU32(stream, static_cast<uint32_t>(m_flags.size()));
  for (bool flag : m_flags) StreamWriteBool(stream, flag);
  StreamWriteU32(stream, static_cast<uint32_t>(m_records.size()));
  for (const auto& record : m_records) {
    StreamWriteU32(stream, static_cast<uint32_t>(record.first));
    StreamWriteWString(stream, record.second);
  }
  StreamWriteU32(stream, static_cast<uint32_t>(m_level));
}

bool cHighScores::Load(cStream& stream, int dataVersion) {
  // Counts are never trusted: each loop ends at the data's end.
  uint32_t flagCount = 0;
  bool intact = StreamReadU32(stream, flagCount);
  uint8_t flagByte = 0;
  // The flag bytes are read only to reach the records behind them; their values are not kept.
  for (uint32_t i = 0; intact && i < flagCount; ++i) intact = stream.Read(&flagByte, 1) == 1;
  m_flags.assign(kFlagCount, false);

  uint32_t recordCount = 0;
  intact = intact && StreamReadU32(stream, recordCount);
  m_records.clear();
  for (uint32_t i = 0; intact && i < recordCount; ++i) {
    uint32_t score = 0;
    std::u16string name;
    intact = StreamReadU32(stream, score) && StreamReadWString(stream, name);
    // A row is added only when both score and name were read, so a cut table still holds whole
    // rows.
    if (intact) m_records.emplace(static_cast<int>(score), std::move(name));
  }
  uint32_t level = 0;
  // Data of version 0 may end after the records; asking for a level there would report a complete
  // table as cut.
  if (intact && dataVersion > 0) intact = StreamReadU32(stream, level);
  if (!intact) DK_WARNING("High scores: the saved table is cut after %u records", unsigned(m_records.size()));
  return intact;
}

cHighScores* GetHighScores() { return cHighScores::Instance(); }
