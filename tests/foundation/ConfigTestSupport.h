#pragma once
// Helpers for the configuration and log tests: a private temporary home
// (HOME and XDG_DATA_HOME point into it) and a capture of log lines.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Log.h"

namespace cfgtest {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A fresh folder under the system's temporary folder, removed at the end;
// the variables it changes are restored.
class TempHome {
 public:
  TempHome() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      m_saved.emplace_back(value != nullptr, value ? value : "");
    }
    std::random_device seed;
    m_root = std::filesystem::temp_directory_path() /
             ("mv-config-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(m_root / "home");
    setenv("HOME", (m_root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_MUSIC_DIR");
    setenv("XDG_CONFIG_HOME", (m_root / "home" / ".config").c_str(), 1);
  }
  ~TempHome() {
    for (size_t i = 0; i < m_saved.size(); ++i) {
      if (m_saved[i].first)
        setenv(kVariables[i], m_saved[i].second.c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  const std::filesystem::path& Root() const { return m_root; }
  std::filesystem::path ProfileFolder(const std::string& name) const {
    return m_root / "data" / "BrenvoEntertainment" / "Drovek" / name;
  }

 private:
  static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR",
                                                "XDG_MUSIC_DIR", "XDG_CONFIG_HOME"};
  std::filesystem::path m_root;
  std::vector<std::pair<bool, std::string>> m_saved;  // set?, value
};

struct CapturedLine {
  int level;
  std::string message;
};

// Installs itself as the log sink while it lives.
class LogCapture {
 public:
  LogCapture() {
    Lines().clear();
    SetLogSink(&Sink);
  }
  ~LogCapture() { SetLogSink(nullptr); }
  static std::vector<CapturedLine>& Lines() {
    static std::vector<CapturedLine> lines;
    return lines;
  }

 private:
  static void Sink(int level, const char*, int, const char* message) {
    Lines().push_back({level, message});
  }
};

}  // namespace cfgtest
