#pragma once
// Where finished analytics events go. This platform has no analytics service:
// the default sink drops every event, so nothing leaves the program. Tests
// install a recording sink through ReportingAPI::SetSink.

#include <string>
#include <utility>
#include <vector>

// Parameter name and value texts, in the order they were added.
using ReportParams = std::vector<std::pair<std::string, std::string>>;

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void LogEvent(const std::string& name, const ReportParams& params, bool timed) {}
  virtual void EndTimedEvent(const std::string& name, const ReportParams& params) {}
};
