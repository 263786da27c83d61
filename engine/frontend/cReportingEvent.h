#pragma once
// One analytics event being assembled: built from a definition of
// ReportingAPI by event id, or freely by name (a custom event). Callers set
// parameters, replace placeholders ("@key@") and let it go out of scope: the
// destructor submits a complete untimed event, or ends a timed one that was
// started with Submit(true). Short-lived, main thread only.

#include <string>

#include "frontend/ReportSink.h"
#include "frontend/ReportingAPI.h"

class cReportingEvent {
 public:
  enum eState { esNotSent = 0, esSent = 1, esTimedRunning = 2, esTimedEnded = 3 };

  // A custom event: valid, without parameters.
  explicit cReportingEvent(const std::string& name);
  explicit cReportingEvent(int eventId);
  // The first parameter takes its value at valueIndex.
  cReportingEvent(int eventId, int valueIndex);
  // The first parameter takes the text.
  cReportingEvent(int eventId, const std::string& text);
  ~cReportingEvent();
  cReportingEvent(const cReportingEvent&) = delete;
  cReportingEvent& operator=(const cReportingEvent&) = delete;

  // The first pair of that name; with add, a new empty pair when there is none.
  std::pair<std::string, std::string>* FindOrAddParam(const std::string& name, bool add);
  // Custom events only.
  bool SetNamedParam(const std::string& name, const std::string& value);
  // Defined events only; refused for a parameter whose value must be listed.
  bool SetParamText(int index, const std::string& text);
  bool SetParamByIndex(int paramIndex, int valueIndex);
  // Replaces the first "@key@" of every text: the name, each pair's name and
  // value and each parameter definition's name.
  void ReplaceToken(const std::string& key, const std::string& value);

  // A defined event lacking a required parameter becomes invalid.
  void CheckRequired();
  // Sends the event once; `timed` applies to custom events only.
  bool Submit(bool timed);
  // Ends a running timed event; reopen makes it sendable again.
  bool EndTimed(bool reopen);

  bool IsValid() const { return m_valid; }
  bool IsTimed() const { return m_timed; }
  int GetState() const { return m_state; }
  int GetEventId() const { return m_eventId; }
  const std::string& GetName() const { return m_name; }
  const ReportParams& GetParams() const { return m_params; }

 private:
  void Init(int eventId);
  bool IsDefined() const { return m_valid && m_eventId != -1; }

  bool m_valid = false;
  int m_eventId = -1;
  bool m_timed = false;
  ReportEventDef m_definition;
  std::string m_name;
  ReportParams m_params;
  int m_state = esNotSent;
  int m_timedParam = -1;
};
