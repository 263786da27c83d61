#pragma once
// Helpers shared by the stream and XML tests: a temporary folder and a log
// capture sink.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Log.h"

class cTempFolder {
 public:
  cTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mv_streams_XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~cTempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// Collects log lines while alive.
class cLogCapture {
 public:
  cLogCapture() {
    Lines().clear();
    SetLogSink(&Sink);
  }
  ~cLogCapture() { SetLogSink(nullptr); }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }

 private:
  static void Sink(int, const char*, int, const char* message) { Lines().push_back(message); }
};
