#pragma once
// The subtitles of one movie player: the records (file order, never sorted)
// and, for the movie time of the frame, the record shown with its fade, the
// last one that ended and the next to come.

#include <string>
#include <vector>

#include "movie/cSubtitleResource.h"

class cSubtitleTrack {
 public:
  // Seconds a text fades in and out.
  static constexpr float kTextFade = 0.5f;

  // The "subtilte" resource of the name, else (for "<name>_subtitles") the
  // one without the suffix, else the XML resource of the name or of
  // name + "_subtitles"; nothing found leaves no records.
  void Load(const std::string& name);
  void Clear();
  void SetRecords(std::vector<sSubtitle> records);

  // The state for movie time t.
  void Update(float t);
  // Forgets the shown record (a new movie or a new play).
  void DropCurrent() { m_current = nullptr; }

  // Alpha of the box under the text: up while a text shows or between texts
  // less than 3 x boxFade apart, fading over boxFade before and after;
  // already doubled and clamped to 0..1.
  float BoxAlpha(float t, float boxFade) const;

  bool IsEmpty() const { return m_records.empty(); }
  const std::vector<sSubtitle>& GetRecords() const { return m_records; }
  const sSubtitle* GetCurrent() const { return m_current; }
  const sSubtitle* GetLastEnded() const { return m_lastEnded; }
  const sSubtitle* GetNext() const { return m_next; }
  float GetTextAlpha() const { return m_alpha; }

 private:
  bool LoadResource(const std::string& name);
  void LoadXml(const std::string& name);

  std::vector<sSubtitle> m_records;
  const sSubtitle* m_current = nullptr;
  const sSubtitle* m_lastEnded = nullptr;
  const sSubtitle* m_next = nullptr;
  float m_alpha = 1;
};
