#pragma once
// The analytics reporter. Front-end and game code report what the player does
// as numbered tokens or event ids; each becomes a cReportingEvent built from
// the definitions in the XML resources "flurry_engine_events" and
// "flurry_game_events" (read once, at construction) and goes to the sink,
// which does nothing on this platform. Also keeps the player's play time as
// shared profile data block 3. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "frontend/ReportSink.h"
#include "frontend/cPlayTimeBlock.h"

class cApplication;
class cXmlNode;

// Value types of a parameter.
enum eReportValueType {
  rvtGeneric = 0,
  rvtListed = 1,  // the value must be one of the listed values
  rvtTimedSingle = 2,
  rvtTimedSequence = 3,
};

struct ReportParamDef {
  std::string m_name;
  bool m_optional = false;
  int m_valueType = rvtListed;
  std::vector<std::string> m_values;
};

struct ReportEventDef {
  bool m_timed = false;
  std::string m_name;
  std::vector<ReportParamDef> m_params;
};

class ReportingAPI : public cSingleton<ReportingAPI> {
 public:
  // Where a token points: an event and the index of a value of its first parameter.
  struct sToken {
    int m_eventId = 0;
    int m_valueIndex = 0;
  };
  // A value element without "id" stands for this token.
  static constexpr int kDefaultToken = 1000039;
  static constexpr int kPlayTimeEvent = 1000008;

  ReportingAPI();
  ~ReportingAPI() override;

  // Unknown tokens log an error and report nothing. Each params entry, in key
  // order, replaces the placeholder "@key@".
  void Report(int token, const std::map<std::string, std::string>& params = {});
  void ReportEvent(int eventId);
  // The event's first parameter set to the text.
  void ReportEventText(int eventId, const std::string& text);
  // An event without a definition; the flag is not used (callers pass true).
  void ReportCustomEvent(bool, const std::string& name, const std::string& paramName,
                         const std::string& value);

  bool GetDefinition(int eventId, ReportEventDef& out) const;
  const std::map<int, sToken>& GetTokens() const { return m_tokens; }

  // Game time of this run plus the stored play time, in seconds.
  float GetPlayTime() const;
  // The play-time milestone reached with `stored` seconds from earlier runs:
  // 1 to 10 by the minute for ten minutes, then 20, 30, ... by ten minutes.
  static int PlayTimeBucket(float stored);
  int GetPlayTimeBucket() const;
  cPlayTimeBlock& GetPlayTimeBlock() { return m_playTime; }

  // The sink; events of invalid or incomplete definitions never get here.
  void LogEvent(const std::string& name, const ReportParams& params, bool timed);
  void EndTimedEvent(const std::string& name, const ReportParams& params);
  // Not owned; null restores the sink that does nothing.
  void SetSink(ReportSink* sink);

  // The application whose game time counts; null (the default) takes the
  // main application. Tests give one driven by fixed-dt frames.
  static void SetApplication(const cApplication* application);
  // cApplication::GetTotalTime of that application; 0 without one.
  static float GetGameTime();

 private:
  void ReadDefinitions(const char* resourceName);
  void ReadEvent(const cXmlNode& element);
  void ReadParam(const cXmlNode& element, int eventId, ReportEventDef& event);

  std::map<int, ReportEventDef> m_events;
  std::map<int, sToken> m_tokens;
  ReportSink* m_sink = nullptr;
  cPlayTimeBlock m_playTime;
};

ReportingAPI* GetReportingAPI();
