#pragma once
// Shared pieces of the font and text tests: a scratch folder holding the box
// fonts written by tools/font_tool, a stand-in texture type that reads the
// size of a PNG, and a log capture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cResourceFont.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

namespace fonttest {

// Until texture resources exist, this type stands in for them: it knows the
// used rectangle of its PNG and records the binds.
class FakeTexture : public cResource {
 public:
  using cResource::cResource;
  static cResource* Create(const std::string& name, const cResourceSource& source) {
    return new FakeTexture(name, source);
  }
  bool Load() override {
    cMemoryStream data;
    if (!GetSource().OpenStream(data) || data.GetSize() < 24) return false;
    const uint8_t* p = data.GetData() + 16;
    width = int(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    height = int(p[4] << 24 | p[5] << 16 | p[6] << 8 | p[7]);
    return true;
  }
  bool Unload() override { return true; }
  void Register() override { RegisterIn(GetTextureRegistry()); }
  void Unregister() override { UnregisterFrom(GetTextureRegistry()); }
  const char* TypeName() const override { return "fake_texture"; }

  int width = 0, height = 0;
};

inline std::vector<std::string>& Binds() {
  static std::vector<std::string> binds;
  return binds;
}

inline void InstallTextureAccess() {
  cResourceFont::sTextureAccess access;
  access.getRect = [](cResource* texture, platform::sRdRect& rect) {
    auto* fake = dynamic_cast<FakeTexture*>(texture);
    if (!fake) return false;
    rect = {0, 0, fake->width, fake->height};
    return true;
  };
  access.bind = [](cResource* texture, int stage) {
    Binds().push_back(texture->GetName());
    return true;
  };
  cResourceFont::SetTextureAccess(access);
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
// knows "font" and the stand-in texture type for "png".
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
    Binds().clear();
    InstallTextureAccess();
    cResourceManager* manager = GetResourceManager();
    cResourceFont::RegisterType();
    manager->RegisterType("fake_texture", &FakeTexture::Create);
    manager->RegisterExtension("png", "fake_texture");
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    cResourceFont::SetTextureAccess({});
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
