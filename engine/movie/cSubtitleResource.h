#pragma once
// "subtilte" (extension "srt"): SubRip time lines whose text lines are keys
// into the text tables, so the shown text follows the game's language.

#include <string>
#include <vector>

#include "resources/cResource.h"

class cStream;

struct sSubtitle {
  float start = 0;  // seconds of movie time
  float end = 0;
  std::string key;  // the text-table path as written in the file
  std::u16string text;
};

class cSubtitleResource : public cResource {
 public:
  using cResource::cResource;

  bool Load() override;
  bool Unload() override { return true; }  // the records stay
  void Register() override;
  void Unregister() override;
  bool IsCompressible() override { return true; }
  const char* TypeName() const override { return "subtilte"; }

  const std::vector<sSubtitle>& GetEntries() const { return m_entries; }

  // Replaces `out` by the file's entries; a file that ends or breaks in the
  // middle keeps the entries read so far. Reads byte by byte up to the
  // stream's end.
  static void Parse(cStream& stream, std::vector<sSubtitle>& out);
  // "h:m:s,ms --> h:m:s,ms"; a separator not found leaves its number 0.
  static void ParseTimeLine(const std::string& line, float& start, float& end);

 private:
  std::vector<sSubtitle> m_entries;
};
