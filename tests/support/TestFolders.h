#pragma once
// Scratch folders of one test process. ctest runs every test in a process of
// its own, many at once: a fixed path under the build folder would be written
// and removed by several of them together.

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace testfolders {

// Removes the folders when the process ends.
class cProcessFolders {
 public:
  ~cProcessFolders() {
    std::error_code ignored;
    for (const std::string& folder : m_folders) std::filesystem::remove_all(folder, ignored);
  }
  void Add(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folders.push_back(folder);
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_folders;
};

inline cProcessFolders& ProcessFolders() {
  static cProcessFolders folders;
  return folders;
}

// A new, empty folder MV_BINARY_DIR/<name>-XXXXXX of this process; it is
// removed when the process ends. Empty when none could be made.
inline std::string MakeProcessFolder(const std::string& name) {
  std::string pattern = std::string(MV_BINARY_DIR) + "/" + name + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return std::string();
  ProcessFolders().Add(pattern);
  return pattern;
}

}  // namespace testfolders
