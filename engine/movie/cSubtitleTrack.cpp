/*
 * Holds a player's subtitle records and works out, for a given movie time, which one shows and how
 * strongly. The loaders fill the records from a subtitle resource or from XML. Update must run
 * before the getters and BoxAlpha are used for a new time, because they read the pointers and
 * alpha it leaves behind. Those pointers point into the record vector, so replacing the records
 * must also reset them.
 */
#include "movie/cSubtitleTrack.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/cXmlNode.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceXml.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"

namespace {

constexpr const char kSubtitleSuffix[] = "_subtitles";
// sizeof counts the terminating zero, which is not part of the suffix.
constexpr size_t kSubtitleSuffixLength = sizeof(kSubtitleSuffix) - 1;
// Stands for "no record" in the box fade.
constexpr float kNoSubtitleGap = 10000.0f;

float SubtitleAttribute(const cXmlNode& element, const char* name) {
  const cXmlNode* attribute = element.FindAttribute(name);
  return attribute ? float(std::atof(attribute->GetValue().c_str())) : 0.0f;
}

}  // namespace

void cSubtitleTrack::Clear() {
  // Emptying the vector leaves the three pointers dangling, so they are reset with it.
  m_records.clear();
  m_current = m_lastEnded = m_next = nullptr;
  m_alpha = 1;
}

void cSubtitleTrack::SetRecords(std::vector<sSubtitle> records) {
  Clear();
  m_records = std::move(records);
}

void cSubtitleTrack::Load(const std::string& name) {
  Clear();
  if (LoadResource(name)) return;
  if (name.find(kSubtitleSuffix) != std::string::npos && name.size() >= kSubtitleSuffixLength &&
      LoadResource(name.substr(0, name.size() - kSubtitleSuffixLength)))
    return;
  LoadXml(name);
}

bool cSubtitleTrack::LoadResource(const std::string& name) {
  auto* resource = static_cast<cSubtitleResource*>(GetSubtitleRegistry().Find(name));
  if (!resource) return false;
  // The entries are copied, so the reference from Find can be given back at once.
  m_records = resource->GetEntries();
  cResourceManager::ReleaseResource(resource);
  return true;
}

void cSubtitleTrack::LoadXml(const std::string& name) {
  cXmlResourceRef xml;
  xml.Assign(name);
  if (!xml) xml.Assign(name + kSubtitleSuffix);
  if (!xml) return;
  for (const cXmlNode* child = xml->GetRoot().GetFirstChild(); child; child = child->GetNext()) {
    sSubtitle record;
    record.start = SubtitleAttribute(*child, "start");
    record.end = SubtitleAttribute(*child, "end");
    const cXmlNode* title = child->FindAttribute("title");
    record.key = title ? title->GetValue() : std::string();
    record.text = GetTextManager()->GetText(record.key);
    m_records.push_back(std::move(record));
  }
}

void cSubtitleTrack::Update(float t) {
  m_alpha = 1;
  m_current = m_lastEnded = m_next = nullptr;
  // The scan stops at the first record that is showing or still to come. Records out of time order
  // can therefore hide later ones, and of two overlapping records the earlier in the file wins.
  for (size_t i = 0; i < m_records.size(); ++i) {
    const sSubtitle& r = m_records[i];
    // Overwritten by each ended record passed, so the last of them in file order remains.
    if (t > r.end) m_lastEnded = &r;
    if (r.start <= t && t <= r.end) {
      m_current = &r;
      // The factor 2 is 1 / kTextFade: 0.25 s after the start gives 0.5, and 0.5 s gives 1.
      // Fade-in is tested first, so a very short record may end before it fades out.
      if (t - r.start <= kTextFade)
        m_alpha = std::clamp(2.0f * (t - r.start), 0.0f, 1.0f);
      else if (r.end - t <= kTextFade)
        m_alpha = std::clamp(2.0f * (r.end - t), 0.0f, 1.0f);
      m_next = i + 1 < m_records.size() ? &m_records[i + 1] : nullptr;
      return;
    }
    if (t < r.start) {
      m_next = &r;
      return;
    }
    m_next = nullptr;
  }
}

float cSubtitleTrack::BoxAlpha(float t, float boxFade) const {
  // A missing neighbour counts as very far away, so that side starts no fade and cannot bridge a
  // gap.
  const float sinceEnd = m_lastEnded ? t - m_lastEnded->end : kNoSubtitleGap;
  const float untilStart = m_next ? m_next->start - t : kNoSubtitleGap;
  float alpha = 0;
  // With boxFade 0.5, texts less than 1.5 s apart keep the box up between them. Otherwise, 0.375 s
  // after an end gives 1 - 0.75 = 0.25, doubled below to 0.5.
  if (m_current || boxFade * 3 > sinceEnd + untilStart)
    alpha = 1;
  else if (boxFade > sinceEnd)
    alpha = 1 - sinceEnd / boxFade;
  else if (boxFade > untilStart)
    alpha = 1 - untilStart / boxFade;
  return std::clamp(2 * alpha, 0.0f, 1.0f);
}
