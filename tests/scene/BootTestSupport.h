#pragma once
// Start-up of the engine services the boot and cursor tests share: the
// resource types of fonts, models, textures and scenes, the fixture folder
// mounted, and the log captured.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Log.h"
#include "foundation/ProgramEntry.h"
#include "foundation/SingletoneBase.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cResourceFont.h"
#include "graphics/cResourceGScene.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"

namespace boottest {

inline std::string BootFixture(const std::string& name) { return std::string(MV_FIXTURES_DIR) + "/boot/" + name; }

inline std::vector<std::pair<int, std::string>>& Lines() {
  static std::vector<std::pair<int, std::string>> lines;
  return lines;
}
inline void Sink(int level, const char*, int, const char* message) { Lines().emplace_back(level, message); }
inline int Count(int level, const std::string& message) {
  return int(std::count(Lines().begin(), Lines().end(), std::make_pair(level, message)));
}

// The services as the game brings them up before mounting, then the boot
// fixture's data folder mounted.
inline void StartServices(bool mount = true) {
  SingletoneBase::DestroyAll();
  Lines().clear();
  SetLogSink(&Sink);
  ResetLanguage();
  GetGraphics();  // texture types
  GetResourceManager();
  GetSceneManager();  // scene type
  cResourceFont::RegisterType();
  cResourceGScene::RegisterType();
  if (mount) GetResourceManager()->AddFile(BootFixture("data"));
}

inline void StopServices() {
  SingletoneBase::DestroyAll();
  ResetLanguage();
  SetLogSink(nullptr);
}

}  // namespace boottest
