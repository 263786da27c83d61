#pragma once
// The world of the options, rating and more-games window tests: the message
// windows' world with the scenes of those windows and their report
// definitions, the graphics device over the recording back end on a screen
// the test chooses, every report recorded, and fakes of "xdg-open" and
// "gsettings" first on this process's PATH, each appending its arguments
// as one line ("a|b|c|") to a record file of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "MessageWindowTestSupport.h"
#include "RecordingReportSink.h"
#include "foundation/cApplicationConfig.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cAppLinks.h"
#include "graphics/cDirectXGraphics.h"
#include "support/GraphicsTestSupport.h"

namespace fwtest {

class FrontWindowTest : public mwtest::MessageWindowTest {
 protected:
  void StartWindows(int screenWidth = 1920, int screenHeight = 1080,
                    std::vector<std::string> scenes = {"options.rscene", "rating.rscene", "more_games.rscene"}) {
    scenes.push_back("flurry_engine_events.xml");
    StartWorld(false, "", scenes);
    gfxtest::Screen() = platform::sDisplayInfo{screenWidth, screenHeight, {0, 0, screenWidth, screenHeight}};
    graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    GetReportingAPI()->SetSink(&sink);
    cAppLinks::ForgetProductId();
    InstallFakeCommands();
  }
  void TearDown() override {
    cAppLinks::ForgetProductId();
    if (!m_oldPath.empty()) setenv("PATH", m_oldPath.c_str(), 1);
    MessageWindowTest::TearDown();
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    cDirectXGraphics::SetDeviceFactory(nullptr);
  }

  // "name" or "name:first value" of each report, oldest first.
  std::vector<std::string> TakeReports() {
    std::vector<std::string> reports;
    for (const RecordingReportSink::sCall& call : sink.calls)
      reports.push_back(call.name + (call.params.empty() ? "" : ":" + call.params.front().second));
    sink.calls.clear();
    return reports;
  }
  static std::string Config(const char* key) { return GetApplicationConfig()->GetString(key); }
  static void SetConfig(const char* key, const std::string& text) { GetApplicationConfig()->SetString(key, text); }

  // A press and release over a world point. The device's viewport changes
  // how the mouse maps to the scene, so the map is measured first.
  void ClickWorld(float x, float y) {
    auto& mouse = GetInputManager()->GetPosition(cInputManager::kMousePosition);
    mouse = {0, 0, 0};
    Frame();
    const cRay a = manager->GetPickRay();
    mouse = {1, 1, 0};
    Frame();
    const cRay b = manager->GetPickRay();
    mouse = {(x - a.origin.x) / (b.origin.x - a.origin.x), (y - a.origin.y) / (b.origin.y - a.origin.y), 0};
    Frame({}, "", true);
    Frame();
  }
  // The argument lines a fake recorded; waits (up to 5 s) for `count` of them,
  // as xdg-open runs detached.
  std::vector<std::string> Recorded(const std::string& command, size_t count = 0) {
    std::vector<std::string> lines;
    for (int attempt = 0; attempt < 500; ++attempt) {
      lines.clear();
      std::ifstream in(m_folder + "/" + command + ".record");
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }
  // Makes the fake fail with this exit status from now on.
  void FailCommand(const std::string& command, int status) { WriteFake(command, status); }
  // Runs the call with only the fakes on PATH, without this one.
  template <class F>
  void WithoutCommand(const std::string& command, F call) {
    std::filesystem::remove(m_folder + "/bin/" + command);
    setenv("PATH", (m_folder + "/bin").c_str(), 1);
    call();
    setenv("PATH", (m_folder + "/bin:" + m_oldPath).c_str(), 1);
    WriteFake(command, 0);
  }
  // "name|param=value|..." of each report, oldest first.
  std::vector<std::string> TakeFullReports() {
    std::vector<std::string> reports;
    for (const RecordingReportSink::sCall& call : sink.calls) {
      std::string line = call.name;
      for (const auto& [name, value] : call.params) line += "|" + name + "=" + value;
      reports.push_back(line);
    }
    sink.calls.clear();
    return reports;
  }

  cDirectXGraphics* graphics = nullptr;
  RecordingReportSink sink;

 private:
  void InstallFakeCommands() {
    std::filesystem::create_directories(m_folder + "/bin");
    WriteFake("xdg-open", 0);
    WriteFake("gsettings", 0);
    m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (m_folder + "/bin:" + m_oldPath).c_str(), 1);
  }
  void WriteFake(const std::string& command, int status) {
    const std::string path = m_folder + "/bin/" + command;
    {
      std::ofstream out(path);
      // One write per run: a reader never sees half a line.
      out << "#!/bin/sh\nline=\nfor a in \"$@\"; do line=\"$line$a|\"; done\nprintf '%s\\n' \"$line\" >> '"
          << m_folder << "/" << command << ".record'\nexit " << status << "\n";
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  std::string m_oldPath;
};

}  // namespace fwtest
