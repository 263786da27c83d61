#pragma once
// Test doubles of the front end: a sink that records every analytics event,
// an application driven by fixed-dt frames that update the scene manager,
// and a log capture.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cApplication.h"
#include "foundation/cApplicationClient.h"
#include "frontend/ReportSink.h"
#include "frontend/ReportingAPI.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"

class RecordingReportSink : public ReportSink {
 public:
  struct sCall {
    std::string kind;  // "log" or "end"
    std::string name;
    ReportParams params;
    bool timed = false;
  };
  void LogEvent(const std::string& name, const ReportParams& params, bool timed) override {
    calls.push_back({"log", name, params, timed});
  }
  void EndTimedEvent(const std::string& name, const ReportParams& params) override {
    calls.push_back({"end", name, params, false});
  }
  int Count(const std::string& kind) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const sCall& c) { return c.kind == kind; }));
  }
  std::vector<sCall> calls;
};

// An application whose loop runs fixed-dt frames that update the scene.
class FixedStepApp : public cApplication, public cApplicationClient {
 public:
  explicit FixedStepApp(cSceneManager* scene = nullptr) : m_scene(scene) {}
  double GetTime() override { return m_now; }
  int RunLoop() override {
    Tick(m_now);  // the first frame of a run only takes the clock as its base
    for (int i = 0; i < m_frames; ++i) {
      m_now += m_dt;
      Tick(m_now);
    }
    return 0;
  }
  bool WantsFrames() override { return true; }
  bool Update(float dt) override {
    if (m_scene) m_scene->Update(dt);
    return true;
  }
  void Render() override {}

  // Runs `seconds` of game time in frames of dt.
  void Advance(double seconds, double dt = 0.05) {
    m_dt = dt;
    m_frames = static_cast<int>(seconds / dt + 0.5);
    Run(this);
  }

 private:
  cSceneManager* m_scene;
  double m_now = 0;
  double m_dt = 0.05;
  int m_frames = 0;
};

namespace fronttest {

inline std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void Capture(int level, const char*, int, const char* message) {
  Lines().push_back(std::to_string(level) + ":" + message);
}
inline int Count(const std::string& line) {
  return static_cast<int>(std::count(Lines().begin(), Lines().end(), line));
}

inline std::string Fixtures(const std::string& folder) {
  return std::string(MV_FIXTURES_DIR) + "/reporting/" + folder;
}

// Every test starts with no services and the log captured; a test that
// reports mounts a fixture folder and installs a recording sink.
class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletoneBase::DestroyAll();
    Lines().clear();
    SetLogSink(&Capture);
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    ReportingAPI::SetApplication(nullptr);
    SetLogSink(nullptr);
  }
  ReportingAPI* StartReporting(const std::string& folder = "both") {
    GetResourceManager()->AddFile(Fixtures(folder));
    ReportingAPI* api = GetReportingAPI();
    api->SetSink(&sink);
    return api;
  }
  RecordingReportSink sink;
};

}  // namespace fronttest
