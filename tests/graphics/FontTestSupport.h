#pragma once
// Shared pieces of the font and text tests: a scratch folder holding the box
// fonts written by tools/font_tool, with their atlases as real texture
// resources, and a log capture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "graphics/TextureTypes.h"
#include "graphics/cResourceFont.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

namespace fonttest {

// The resource types the fonts need: "font" and the real texture type for
// their PNG atlases (pixels stay in memory until a device draws them).
inline void RegisterFontTypes() {
  cResourceFont::RegisterType();
  RegisterTextureType();
}

inline std::vector<std::string>& LogLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void Sink(int level, const char*, int, const char* message) {
  LogLines().push_back(std::to_string(level) + ":" + message);
}
inline int CountLog(const std::string& needle) {
  int n = 0;
  for (const auto& l : LogLines()) n += l.find(needle) != std::string::npos;
  return n;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A fresh working folder with "data" holding the box fonts; the manager
// knows "font" and the texture types.
class FontFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    char pattern[] = "/tmp/mv_font_XXXXXX";
    m_root = mkdtemp(pattern);
    std::filesystem::current_path(m_root);
    std::filesystem::copy(std::filesystem::path(MV_FIXTURES_DIR) / "fonts", "data");
    LogLines().clear();
    SetLogSink(&Sink);
    RegisterFontTypes();
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    SetLogSink(nullptr);
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_root);
  }
  void Mount() { GetResourceManager()->AddFile("data"); }
  // The font with one reference held by the caller.
  cResourceFont* Font(const std::string& name) {
    return static_cast<cResourceFont*>(GetFontRegistry().Find(name));
  }

  std::filesystem::path m_root, m_previous;
};

}  // namespace fonttest
