/*
 * Collects the parameters of one analytics event and sends it through the reporting API. An event
 * made from an id takes its name, parameters and timing from a definition; one made from a name
 * takes free pairs. Submit moves m_state from not sent to sent, or to running when timed, and
 * EndTimed closes a running one. The destructor completes what is left, so an untimed event is
 * sent just by going out of scope.
 */
#include "frontend/cReportingEvent.h"

namespace {

// Only the first occurrence: a text may hold the placeholder more than once.
void ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& value) {
  const size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

cReportingEvent::cReportingEvent(const std::string& name) : m_valid(true), m_name(name) {}

cReportingEvent::cReportingEvent(int eventId) { Init(eventId); }

cReportingEvent::cReportingEvent(int eventId, int valueIndex) {
  Init(eventId);
  // A refused value makes the whole event invalid, so the destructor sends nothing.
  m_valid = SetParamByIndex(0, valueIndex);
}

cReportingEvent::cReportingEvent(int eventId, const std::string& text) {
  Init(eventId);
  m_valid = SetParamText(0, text);
}

cReportingEvent::~cReportingEvent() {
  const bool sequence = m_timedParam != -1 &&
                        m_definition.m_params[m_timedParam].m_valueType == rvtTimedSequence;
  // A timed event that was never started is dropped, as is one with a timed-sequence parameter; a
  // running one is ended.
  if (m_state == esNotSent && !m_timed && !sequence)
    Submit(false);
  else if (m_state == esTimedRunning)
    EndTimed(true);
}

void cReportingEvent::Init(int eventId) {
  m_eventId = eventId;
  m_timedParam = -1;
  m_valid = GetReportingAPI()->GetDefinition(eventId, m_definition);
  if (!m_valid) return;
  m_name = m_definition.m_name;
  m_timed = m_definition.m_timed;
  for (size_t i = 0; i < m_definition.m_params.size(); ++i) {
    const int type = m_definition.m_params[i].m_valueType;
    // With several timed parameters the last one wins.
    if (type == rvtTimedSingle || type == rvtTimedSequence) m_timedParam = static_cast<int>(i);
  }
}

// The returned pointer holds only until the next add, which may move the vector's storage.
std::pair<std::string, std::string>* cReportingEvent::FindOrAddParam(const std::string& name, bool add) {
  for (auto& pair : m_params)
    if (pair.first == name) return &pair;
  if (!add) return nullptr;
  m_params.emplace_back(name, std::string());
  return &m_params.back();
}

bool cReportingEvent::SetNamedParam(const std::string& name, const std::string& value) {
  // Free names are for events without a definition, marked by id -1.
  if (!m_valid || m_eventId != -1) return false;
  FindOrAddParam(name, true)->second = value;
  return true;
}

bool cReportingEvent::SetParamText(int index, const std::string& text) {
  if (!IsDefined() || index < 0 || index >= static_cast<int>(m_definition.m_params.size())) return false;
  const ReportParamDef& param = m_definition.m_params[index];
  // A listed parameter takes its value from its table through SetParamByIndex, not as free text.
  if (param.m_valueType == rvtListed) return false;
  FindOrAddParam(param.m_name, true)->second = text;
  return true;
}

bool cReportingEvent::SetParamByIndex(int paramIndex, int valueIndex) {
  if (!IsDefined() || paramIndex < 0 || paramIndex >= static_cast<int>(m_definition.m_params.size()))
    return false;
  const ReportParamDef& param = m_definition.m_params[paramIndex];
  // With three listed values, indexes 0 to 2 pass and 3 is refused.
  if (valueIndex < 0 || valueIndex >= static_cast<int>(param.m_values.size())) return false;
  FindOrAddParam(param.m_name, true)->second = param.m_values[valueIndex];
  return true;
}

void cReportingEvent::ReplaceToken(const std::string& key, const std::string& value) {
  const std::string placeholder = "@" + key + "@";
  for (auto& pair : m_params) {
    ReplaceFirst(pair.first, placeholder, value);
    ReplaceFirst(pair.second, placeholder, value);
  }
  // The definition's names must change along with the pairs, because CheckRequired matches them by
  // name. With key "N" and value "7", "Level @N@" becomes "Level 7" on both sides.
  for (ReportParamDef& param : m_definition.m_params) ReplaceFirst(param.m_name, placeholder, value);
  ReplaceFirst(m_name, placeholder, value);
}

void cReportingEvent::CheckRequired() {
  if (!IsDefined()) return;
  for (const ReportParamDef& param : m_definition.m_params) {
    if (!param.m_optional && !FindOrAddParam(param.m_name, false)) {
      // Stays false from here on, so adding the parameter afterwards does not make a later Submit
      // succeed.
      m_valid = false;
      return;
    }
  }
}

bool cReportingEvent::Submit(bool timed) {
  // Refused first: a running timed event has no pairs left and must stay
  // valid so that it can still be ended.
  if (m_state != esNotSent) return false;
  // With a definition the argument is ignored and the definition's timing holds.
  if (m_eventId == -1) m_timed = timed;
  CheckRequired();
  if (!m_valid) return false;
  m_state = m_timed ? esTimedRunning : esSent;
  GetReportingAPI()->LogEvent(m_name, m_params, m_timed);
  // A running timed event is ended later without its start parameters.
  if (m_timed) m_params.clear();
  return true;
}

bool cReportingEvent::EndTimed(bool reopen) {
  if (!m_valid || m_state != esTimedRunning) return false;
  // Reopening allows the same object to be submitted again; otherwise the ended state is final.
  // Pairs set since the start go out with the end.
  m_state = reopen ? esNotSent : esTimedEnded;
  GetReportingAPI()->EndTimedEvent(m_name, m_params);
  return true;
}
