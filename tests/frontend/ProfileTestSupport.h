#pragma once
// Pieces of the profile tests: a profile and shared data that save a little
// text of their own and record the hooks, a sink counting the profile-switch
// events, and a fixture that gives every
// test its own engine and working folders in this process.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestFolders.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cMemoryStream.h"
#include "frontend/ProfileFiles.h"
#include "frontend/ReportSink.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cProfile.h"
#include "frontend/cProfileManager.h"
#include "frontend/cSharedProfileData.h"
#include "resources/cResourceManager.h"

namespace proftest {

using Bytes = std::vector<uint8_t>;

// Saves its text as a length-prefixed string; records what the manager does.
class TestProfile : public cProfile {
 public:
  void SaveData(cStream& stream) override { StreamWriteString(stream, data); }
  bool LoadData(cStream& stream, int dataVersion) override {
    loadedVersion = dataVersion;
    return StreamReadString(stream, data);
  }
  void OnSettingsApplied() override { ++applied; }
  void OnClosed() override { ++closed; }
  void OnNotify(void* object) override { notified = object; }

  std::string data = "test";
  int loadedVersion = -2;
  int applied = 0;
  int closed = 0;
  void* notified = nullptr;
};

class RecordingSharedData : public cSharedProfileData {
 public:
  void SaveData(cStream& stream) override { StreamWriteString(stream, data); }
  bool LoadData(cStream& stream, int dataVersion) override {
    loadedVersion = dataVersion;
    return StreamReadString(stream, data);
  }
  void OnProfileCreated(const std::u16string& name) override { calls.push_back(u"created " + name); }
  void OnProfileRenamed(const std::u16string& a, const std::u16string& b) override {
    calls.push_back(u"renamed " + a + u" " + b);
  }
  void OnProfileDeleted(const std::u16string& name) override { calls.push_back(u"deleted " + name); }

  std::string data = "hs";
  int loadedVersion = -2;
  std::vector<std::u16string> calls;
};

class SwitchCountingSink : public ReportSink {
 public:
  void LogEvent(const std::string& name, const ReportParams&, bool) override { events.push_back(name); }
  std::vector<std::string> events;
};

inline std::vector<std::string>& ErrorLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void CaptureErrors(int level, const char*, int, const char* message) {
  if (level >= llError) ErrorLines().push_back(message);
}

inline bool& CheatMode() {
  static bool on = false;
  return on;
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline uint32_t ZlibAdler(const Bytes& bytes) {
  return static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}
inline Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// A frame around the payload, checked with zlib's checksum.
inline Bytes Framed(const Bytes& payload) {
  return Cat({U32(static_cast<uint32_t>(payload.size())), U32(ZlibAdler(payload)), payload});
}

// Each test: empty engine folder <process folder>/engine, working folder
// <process folder> (its "SaveSlots"), no services, cheat mode off, errors
// captured.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletoneBase::DestroyAll();
    ForgetProfileFolders();
    m_root = testfolders::MakeProcessFolder("profiles");
    ASSERT_FALSE(m_root.empty());
    m_engine = m_root / "engine";
    std::filesystem::create_directories(m_engine);
    m_oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    GetApplicationConfig()->SetString("engine_directory", m_engine.string());
    CheatMode() = false;
    cProfileManager::SetCheatModeQuery([] { return CheatMode(); });
    ErrorLines().clear();
    SetLogSink(&CaptureErrors);
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    SetLogSink(nullptr);
    SetSafeWriteHook(nullptr);
    cProfileManager::SetCheatModeQuery(nullptr);
    ForgetProfileFolders();
    std::filesystem::current_path(m_oldFolder);
  }

  // The switch event definition mounted and counted.
  void CountSwitches() {
    GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/profiles");
    GetReportingAPI()->SetSink(&m_sink);
  }
  int Switches() const { return static_cast<int>(m_sink.events.size()); }

  // A manager as the game makes it (game id 30, data version 1).
  cProfileManager* StartManager(uint32_t gameId = 30) {
    cProfileManager* manager = GetProfileManager();
    manager->Init([] { return std::make_unique<TestProfile>(); }, &m_shared, gameId, 1);
    return manager;
  }
  // Everything but the files goes: the next StartManager reads them anew.
  void ForgetServices() {
    SingletoneBase::DestroyAll();
    ForgetProfileFolders();
    GetApplicationConfig()->SetString("engine_directory", m_engine.string());
    m_shared = RecordingSharedData();
  }
  cProfileManager* RestartManager(uint32_t gameId = 30) {
    ForgetServices();
    return StartManager(gameId);
  }
  TestProfile* Current() { return static_cast<TestProfile*>(GetProfileManager()->GetCurrent()); }

  std::filesystem::path ProfileFile(const std::u16string& name) const {
    return m_engine / MakeProfileFileName(name, true);
  }
  std::filesystem::path Index() const { return m_engine / "profiles.data"; }

  std::filesystem::path m_root, m_engine, m_oldFolder;
  RecordingSharedData m_shared;
  SwitchCountingSink m_sink;
};

}  // namespace proftest
