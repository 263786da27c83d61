#pragma once
// Shared pieces of the model tests: gscene files written into a scratch
// folder and entered as resources, and a captured log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "graphics/cGSceneData.h"
#include "graphics/cResourceGScene.h"
#include "gscene_writer/GSceneWriter.h"
#include "resources/cResourceManager.h"

namespace gscenetest {

inline std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void Sink(int level, const char*, int, const char* message) {
  Lines().push_back(std::to_string(level) + ":" + message);
}
inline int ErrorCount() {
  int n = 0;
  for (const auto& l : Lines()) n += l[0] >= '2' ? 1 : 0;
  return n;
}

inline std::string Folder() { return std::string(MV_BINARY_DIR) + "/gscene-tests"; }
inline std::string ModelFixture(const std::string& name) { return std::string(MV_FIXTURES_DIR) + "/gscene/" + name; }

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
inline uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Resources made from bytes; they are unregistered and deleted before the
// singletons go. The files go into a folder of this instance's own: ctest runs
// every test in its own process in parallel, and a file another process is
// rewriting reads back empty or cut short.
class cScenes {
 public:
  cScenes() {
    std::filesystem::create_directories(Folder());
    std::string pattern = Folder() + "/XXXXXX";
    if (::mkdtemp(pattern.data())) {
      m_folder = pattern;
    } else {
      m_folder = Folder();
      ADD_FAILURE() << "no scratch folder under " << Folder();
    }
    GetResourceManager();
    Lines().clear();
    SetLogSink(&Sink);
  }
  ~cScenes() {
    for (auto& r : m_resources) r->Unregister();
    m_resources.clear();
    SetLogSink(nullptr);
    SingletoneBase::DestroyAll();
    std::error_code ignored;
    if (m_folder != Folder()) std::filesystem::remove_all(m_folder, ignored);
  }
  cResourceGScene* Add(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = m_folder + "/" + name + ".gscene";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return AddFile(name, path);
  }
  cResourceGScene* Add(const std::string& name, const gscene::sSceneDescription& scene) {
    return Add(name, gscene::WriteGScene(scene));
  }
  cResourceGScene* AddFile(const std::string& name, const std::string& path) {
    auto r = std::make_unique<cResourceGScene>(name, cResourceSource(path, false));
    r->Register();
    m_resources.push_back(std::move(r));
    return m_resources.back().get();
  }
  // Loads through a counted lookup; the reference is dropped again by the caller's holder.
  cGSceneData* Load(const std::string& name) {
    cResourceGScene* r = cResourceGScene::Find(name);
    return r ? r->GetData() : nullptr;
  }

 private:
  std::string m_folder;
  std::vector<std::unique_ptr<cResourceGScene>> m_resources;
};

}  // namespace gscenetest
