/*
 * Turns a SubRip stream into timed records. Load opens the source and hands it to Parse, which
 * reads each block as a number line, a time line and one or more text lines up to a blank one. The
 * joined text lines form a key, and the text is looked up at parse time, so later table changes do
 * not reach records already made.
 */
#include "movie/cSubtitleResource.h"

#include <cstdlib>

#include "foundation/cMemoryStream.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cTextManager.h"

namespace {

// One line without its line feed and carriage returns; false when the
// stream had ended and nothing was read.
bool ReadSubtitleLine(cStream& stream, std::string& line) {
  line.clear();
  char c = 0;
  bool any = false;
  while (stream.Read(&c, 1) == 1) {
    any = true;
    if (c == '\n') return true;
    if (c != '\r') line.push_back(c);
  }
  // A blank line that has its line feed returned true above with an empty `line`, so callers test
  // for that too. Here a last line without a line feed still counts if it holds characters.
  return any && !line.empty();
}

// atoi of the text from `pos` up to `separator`, then past it; 0 and `pos`
// unchanged when the separator is missing.
int ReadSubtitleField(const std::string& line, size_t& pos, const char* separator) {
  // The search runs to the end of the line, so a missing separator can match a later one of the
  // same kind.
  const size_t found = line.find(separator, pos);
  if (found == std::string::npos) return 0;
  const int value = std::atoi(line.substr(pos, found - pos).c_str());
  pos = found + std::char_traits<char>::length(separator);
  return value;
}

float SubtitleSeconds(int hours, int minutes, int seconds, int milliseconds) {
  // "1:02:03,500" gives 3600 + 120 + 3 + 0.5 = 3723.5; the sum is made in double and narrowed
  // once.
  return float(hours * 3600.0 + minutes * 60.0 + seconds + milliseconds / 1000.0);
}

}  // namespace

bool cSubtitleResource::Load() {
  cMemoryStream data;
  if (!GetSource().OpenStream(data)) return false;
  Parse(data, m_entries);
  return true;
}

void cSubtitleResource::Register() { RegisterIn(GetSubtitleRegistry()); }
void cSubtitleResource::Unregister() { UnregisterFrom(GetSubtitleRegistry()); }

void cSubtitleResource::ParseTimeLine(const std::string& line, float& start, float& end) {
  size_t pos = 0;
  const int h0 = ReadSubtitleField(line, pos, ":");
  const int m0 = ReadSubtitleField(line, pos, ":");
  const int s0 = ReadSubtitleField(line, pos, ",");
  const int ms0 = ReadSubtitleField(line, pos, " --> ");
  const int h1 = ReadSubtitleField(line, pos, ":");
  const int m1 = ReadSubtitleField(line, pos, ":");
  const int s1 = ReadSubtitleField(line, pos, ",");
  // The last number has no separator after it; atoi stops at the first character that is not a
  // digit.
  const int ms1 = std::atoi(line.c_str() + pos);
  start = SubtitleSeconds(h0, m0, s0, ms0);
  end = SubtitleSeconds(h1, m1, s1, ms1);
}

void cSubtitleResource::Parse(cStream& stream, std::vector<sSubtitle>& out) {
  out.clear();
  unsigned char bom[3];
  if (stream.Read(bom, 3) < 3) return;
  // Without a byte order mark these three bytes already belong to the first number line, so they
  // are given back.
  if (bom[0] != 0xEF || bom[1] != 0xBB || bom[2] != 0xBF) stream.Seek(-3, cStream::soCurrent);

  std::string line;
  while (!stream.IsEof()) {
    // A second blank line between blocks also ends the parse here, keeping the entries read so
    // far.
    if (!ReadSubtitleLine(stream, line) || line.empty()) return;  // the number
    if (!ReadSubtitleLine(stream, line) || line.empty()) return;  // the times
    sSubtitle entry;
    ParseTimeLine(line, entry.start, entry.end);
    // The first text line is required; an entry without one is dropped and ends the parse.
    if (!ReadSubtitleLine(stream, entry.key) || entry.key.empty()) return;
    while (ReadSubtitleLine(stream, line) && !line.empty()) entry.key += "\n" + line;
    entry.text = GetTextManager()->GetText(entry.key);
    out.push_back(std::move(entry));
  }
}
