/*
 * Maps numeric tokens and event ids to analytics events defined in XML, and passes finished events
 * to a sink. The constructor registers the play-time block with the profile data, then reads the
 * engine's and the game's definitions. Each value read there gets a token that leads back to its
 * event and its place in the parameter's list; Report follows that path, while the other report
 * calls name the event directly. Play time is the stored time plus the running application's time.
 */
#include "frontend/ReportingAPI.h"

#include <atomic>
#include <cmath>
#include <climits>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cApplication.h"
#include "foundation/cWin32Application.h"
#include "foundation/cXmlNode.h"
#include "frontend/cProfileDataRegistry.h"
#include "frontend/cReportingEvent.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"

namespace {

// Set through SetApplication and not owned; the application must clear or replace it before it
// goes away.
std::atomic<const cApplication*> g_application{nullptr};

ReportSink& NullSink() {
  // Built at first use and shared by everyone without a sink of their own; it holds no state.
  static ReportSink sink;
  return sink;
}

std::string Attribute(const cXmlNode& element, const char* name, const char* fallback = "") {
  const cXmlNode* attribute = element.FindAttribute(name);
  return attribute ? attribute->GetValue() : std::string(fallback);
}

int ValueType(const cXmlNode& element) {
  const cXmlNode* attribute = element.FindAttribute("value_type");
  if (!attribute) return rvtListed;
  const std::string& text = attribute->GetValue();
  if (text == "generic") return rvtGeneric;
  if (text == "timed_single") return rvtTimedSingle;
  if (text == "timed_sequence") return rvtTimedSequence;
  // An unknown text counts as listed, just like a missing attribute.
  return rvtListed;
}

}  // namespace

ReportingAPI* GetReportingAPI() { return ReportingAPI::Instance(); }

ReportingAPI::ReportingAPI() : m_sink(&NullSink()) {
  GetProfileDataRegistry()->Register(cPlayTimeBlock::kId, &m_playTime, true, false, cPlayTimeBlock::kVersion);
  // The engine's events are read first, and emplace does not overwrite, so a game event with the
  // same id does not replace the engine's.
  ReadDefinitions("flurry_engine_events");
  ReadDefinitions("flurry_game_events");
}

ReportingAPI::~ReportingAPI() = default;

void ReportingAPI::ReadDefinitions(const char* resourceName) {
  cXmlResourceRef resource(resourceName);
  // A missing resource just adds no events; reports for its tokens then end in the error line of
  // Report.
  if (!resource) return;
  for (const cXmlNode* event = resource->GetRoot().GetFirstChild(); event; event = event->GetNext())
    ReadEvent(*event);
}

void ReportingAPI::ReadEvent(const cXmlNode& element) {
  ReportEventDef event;
  const int id = ParseInt(Attribute(element, "id", "0"));
  event.m_name = Attribute(element, "name");
  event.m_timed = ParseBoolValue(Attribute(element, "timed", "false"));
  // The parameters are read before the name is tested, because reading them also registers their
  // tokens.
  for (const cXmlNode* param = element.GetFirstChild(); param; param = param->GetNext())
    ReadParam(*param, id, event);
  // Tokens of a nameless event stay known, pointing at an undefined event.
  if (!event.m_name.empty()) m_events.emplace(id, std::move(event));
}

void ReportingAPI::ReadParam(const cXmlNode& element, int eventId, ReportEventDef& event) {
  ReportParamDef param;
  param.m_name = Attribute(element, "name");
  param.m_valueType = ValueType(element);
  param.m_optional = ParseBoolValue(Attribute(element, "optional", "false"));
  for (const cXmlNode* value = element.GetFirstChild(); value; value = value->GetNext()) {
    const cXmlNode* token = value->FindAttribute("id");
    // A value without an id is filed under kDefaultToken.
    const int tokenId = token ? ParseInt(token->GetValue()) : kDefaultToken;
    // The size before the push is the index the value is about to get: the first value gets 0, the
    // second 1. Keep this line ahead of the push.
    m_tokens.emplace(tokenId, sToken{eventId, static_cast<int>(param.m_values.size())});
    param.m_values.push_back(Attribute(*value, "val"));
  }
  // A nameless parameter is left out of the event, though the tokens of its values stay
  // registered.
  if (!param.m_name.empty()) event.m_params.push_back(std::move(param));
}

void ReportingAPI::Report(int token, const std::map<std::string, std::string>& params) {
  auto it = m_tokens.find(token);
  if (it == m_tokens.end()) {
    DK_ERROR("Try to report invalide token %d", token);
    return;
  }
  cReportingEvent event(it->second.m_eventId, it->second.m_valueIndex);
  for (const auto& [key, value] : params) event.ReplaceToken(key, value);
}

void ReportingAPI::ReportEvent(int eventId) { cReportingEvent event(eventId); }

void ReportingAPI::ReportEventText(int eventId, const std::string& text) {
  cReportingEvent event(eventId, text);
}

void ReportingAPI::ReportCustomEvent(bool, const std::string& name, const std::string& paramName,
                                     const std::string& value) {
  cReportingEvent event(name);
  event.SetNamedParam(paramName, value);
}

bool ReportingAPI::GetDefinition(int eventId, ReportEventDef& out) const {
  auto it = m_events.find(eventId);
  if (it == m_events.end()) return false;
  // Hands out a copy, so the caller's definition does not depend on the table.
  out = it->second;
  return true;
}

float ReportingAPI::GetPlayTime() const { return GetGameTime() + m_playTime.GetStored(); }

// Below 600 the buckets are 1 to 10, one per 60; after that they go up by 10 per 600. A sum of 90
// gives 2, 599 gives 10, 600 gives 20 and 1250 gives 30.
int ReportingAPI::PlayTimeBucket(float stored) {
  const float t = GetGameTime() + stored;
  if (t < 600.0f) return static_cast<int>(t / 60.0f) + 1;
  // Capped so that an absurd stored time cannot overflow the bucket.
  const float tens = std::floor(t / 600.0f);
  // The margin of 128 covers float rounding, which works in steps of 16 at this size. Without it
  // the cap would round up to 214748368, and ten times that exceeds INT_MAX. With it the cap is
  // 214748240 and the largest bucket 2147482410.
  constexpr float kMaxTens = static_cast<float>((INT_MAX - 10) / 10 - 128);
  return 10 + 10 * static_cast<int>(tens < kMaxTens ? tens : kMaxTens);
}

int ReportingAPI::GetPlayTimeBucket() const { return PlayTimeBucket(m_playTime.GetStored()); }

void ReportingAPI::LogEvent(const std::string& name, const ReportParams& params, bool timed) {
  m_sink->LogEvent(name, params, timed);
}

void ReportingAPI::EndTimedEvent(const std::string& name, const ReportParams& params) {
  m_sink->EndTimedEvent(name, params);
}

// Null brings the dropping sink back, so m_sink is never null and the calls above need no test.
// The sink is not owned and must outlive its use here.
void ReportingAPI::SetSink(ReportSink* sink) { m_sink = sink ? sink : &NullSink(); }

void ReportingAPI::SetApplication(const cApplication* application) { g_application.store(application); }

float ReportingAPI::GetGameTime() {
  const cApplication* application = g_application.load();
  // The installed application comes first, then the existing Windows one. With neither the time is
  // 0, and play time is the stored part alone.
  if (!application) application = cWin32Application::Existing();
  return application ? application->GetTotalTime() : 0.0f;
}
