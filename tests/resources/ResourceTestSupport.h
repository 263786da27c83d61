#pragma once
// Shared helpers of the resource tests: a scratch working folder, a log
// capture and small file writers.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/StreamStrings.h"

namespace restest {

struct LogCapture {
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Sink(int level, const char*, int, const char* message) {
    std::lock_guard<std::mutex> lock(Mutex());
    Lines().push_back(std::to_string(level) + ":" + message);
  }
  static void Start() {
    Clear();
    SetLogSink(&Sink);
  }
  static void Clear() {
    std::lock_guard<std::mutex> lock(Mutex());
    Lines().clear();
  }
  static int Count(const std::string& needle) {
    std::lock_guard<std::mutex> lock(Mutex());
    return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const std::string& l) {
      return l.find(needle) != std::string::npos;
    }));
  }
  // Lines of warning level and above.
  static int Problems() {
    std::lock_guard<std::mutex> lock(Mutex());
    return static_cast<int>(std::count_if(Lines().begin(), Lines().end(),
                                          [](const std::string& l) { return l[0] != '0'; }));
  }
  // Lines of error level and above.
  static int Errors() {
    std::lock_guard<std::mutex> lock(Mutex());
    return static_cast<int>(std::count_if(Lines().begin(), Lines().end(),
                                          [](const std::string& l) { return l[0] >= '2'; }));
  }
  static std::string All() {
    std::lock_guard<std::mutex> lock(Mutex());
    std::string all;
    for (auto& l : Lines()) all += l + "\n";
    return all;
  }
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A bound Unix socket at the (short, relative) path: a directory entry that
// is no folder and that open(2) refuses whatever the caller's rights.
inline bool MakeSocketFile(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::copy(path.begin(), path.end(), address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every test runs in a fresh working folder, with a fresh manager and its
// log captured.
class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    char pattern[] = "/tmp/mv_res_XXXXXX";
    m_root = mkdtemp(pattern);
    std::filesystem::current_path(m_root);
    LogCapture::Start();
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    BigEndianSwitch = false;
    SetLogSink(nullptr);
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_root);
  }
  std::filesystem::path m_root, m_previous;
};

}  // namespace restest

#include <atomic>

#include "foundation/cXmlNode.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"

namespace restest {

// A resource type that records what the manager asks of it; it checks that
// it is never loaded twice or unloaded while not loaded.
class Probe : public cResource {
 public:
  using cResource::cResource;
  static cResource* Create(const std::string& name, const cResourceSource& source) {
    return new Probe(name, source);
  }
  bool Load() override {
    ++loads;
    if (loaded.exchange(1) != 0) ++errors;
    return true;
  }
  bool Unload() override {
    ++unloads;
    if (loaded.exchange(0) != 1) ++errors;
    return true;
  }
  void LoadFromXml(cXmlNode& element) override {
    ++loads;
    loaded = 1;
    cXmlNode* x = element.FindAttribute("x");
    fromXml = x ? x->GetValue() : "<none>";
  }
  void Register() override { RegisterIn(GetSoundRegistry()); }
  void Unregister() override { UnregisterFrom(GetSoundRegistry()); }
  const char* TypeName() const override { return "probe"; }

  std::atomic<int> loads{0}, unloads{0}, errors{0}, loaded{0};
  std::string fromXml;
};

}  // namespace restest
