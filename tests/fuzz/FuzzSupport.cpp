/*
 * Runs fuzz inputs against one shared game instance kept in a function-level static. Targets put
 * themselves in a list during static initialisation; the first helper that needs the game starts
 * it, and later calls reuse it. Input bytes reach the game as a memory stream or through files in
 * a per-process scratch folder, while log lines gather in a mutex-guarded buffer until cleared.
 * Stopping the game destroys the bench and empties that buffer.
 */
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "frontend/cProfileManager.h"
#include "resources/cResource.h"
#include "resources/cResourceFile.h"
#include "resources/cResourceManager.h"
#include "shell/GameSaveFormat.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"

namespace fuzz {

namespace {

// Built on first call, because the macro's registrations run as static initialisers in other
// source files, in no fixed order relative to this one.
std::vector<sTarget>& TargetList() {
  static std::vector<sTarget> targets;
  return targets;
}

// At most this many lines of one input are kept: a reader may log a line
// per damaged record.
constexpr size_t kKeptLogLines = 256;

struct sInputLog {
  std::mutex mutex;
  std::vector<std::string> lines;
};

sInputLog& Log() {
  static sInputLog log;
  return log;
}

// Level 2 with the text "bad header" is kept as "2:bad header". Once the buffer is full, further
// lines are dropped until it is cleared.
void FuzzLogSink(int level, const char*, int, const char* message) {
  std::lock_guard<std::mutex> lock(Log().mutex);
  if (Log().lines.size() < kKeptLogLines) Log().lines.push_back(std::to_string(level) + ":" + message);
}

std::unique_ptr<testsupport::cGameBench>& TheBench() {
  static std::unique_ptr<testsupport::cGameBench> bench;
  return bench;
}

}  // namespace

// The constant result lets MV_FUZZ_TARGET initialise a static with this call, so defining a target
// also registers it.
bool RegisterTarget(const char* name, TargetFunction run) {
  TargetList().push_back({name, run});
  return true;
}

const std::vector<sTarget>& Targets() { return TargetList(); }

const sTarget* FindTarget(const std::string& name) {
  for (const sTarget& target : TargetList())
    if (target.name == name) return &target;
  return nullptr;
}

testsupport::cGameBench& Bench() {
  StartGame();
  return *TheBench();
}

void StartGame() {
  // Fetching the holder here constructs it before atexit is called below; exit unwinds in reverse
  // order, so StopGame runs while the holder still exists.
  std::unique_ptr<testsupport::cGameBench>& bench = TheBench();
  if (bench) return;
  // The final 0 keeps a value already in the environment, so a caller can pick another driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testsupport::sBenchOptions options;
  options.movieWorker = false;  // one thread: what an input does is what it reaches
  bench = std::make_unique<testsupport::cGameBench>(options);
  if (!bench->Start()) {
    std::fprintf(stderr, "fuzz: the game did not start\n");
    std::abort();
  }
  SetLogSink(&FuzzLogSink);
  // libFuzzer ends with exit(): the game must go before the statics it
  // filled (model caches hold device resources) are destroyed.
  std::atexit(&StopGame);
}

void StopGame() {
  TheBench().reset();
  ClearInputLog();
}

std::vector<std::string> InputLog() {
  std::lock_guard<std::mutex> lock(Log().mutex);
  return Log().lines;
}

void ClearInputLog() {
  std::lock_guard<std::mutex> lock(Log().mutex);
  Log().lines.clear();
}

const std::string& ScratchFolder() {
  static const std::string folder = testfolders::MakeProcessFolder("fuzz");
  return folder;
}

std::string WriteScratchFile(const std::string& fileName, const uint8_t* data, size_t size) {
  const std::string path = ScratchFolder() + "/" + fileName;
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the path is returned. Subfolders in the name must already exist.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

void MountAndLoadAll(const std::string& path) {
  cResourceManager* manager = GetResourceManager();
  manager->AddFile(path);
  if (cResourceFile* file = manager->GetFile(path)) {
    for (cResource* resource : file->GetResources()) {
      resource->AddRef();
      resource->Release();
    }
  }
  manager->RemoveFile(path);
}

void KeepFixturesMounted(const std::vector<std::string>& fixtureFolders) {
  // Inserting a folder seen before reports false, so a target can pass the same list with each
  // input without mounting it again.
  static std::set<std::string> mounted;
  StartGame();
  for (const std::string& folder : fixtureFolders)
    if (mounted.insert(folder).second) GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/" + folder);
}

cGameProfile* GamePlayer() {
  StartGame();
  if (cGameProfile* profile = GetCurrentGameProfile()) return profile;
  cProfileManager* manager = GetProfileManager();
  manager->Init(&CreateGameProfile, GetHighScores(), gamesave::kGameId, gamesave::kDataVersion);
  if (!manager->ProfileExists(u"Player")) manager->CreateProfile(u"Player");
  manager->SelectProfile(u"Player");
  return GetCurrentGameProfile();
}

// Three levels between the fence and the folder: a name that climbs out of
// the folder by a few ".." still lands inside the fence.
cWriteFence::cWriteFence(const std::string& name)
    : m_fence(ScratchFolder() + "/fence_" + name), m_folder(m_fence + "/a/b/c/" + name) {
  std::filesystem::create_directories(m_folder);
}

// A file passes only if its direct parent is the folder itself; directories are skipped. For the
// fence "music", writing "../../x" from a/b/c/music lands in a/b and aborts.
void cWriteFence::Check() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path inside = fs::path(m_folder).lexically_normal();
  for (auto it = fs::recursive_directory_iterator(m_fence, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_directory()) continue;
    const fs::path parent = it->path().parent_path().lexically_normal();
    if (parent == inside) continue;
    std::fprintf(stderr, "fuzz: a write escaped %s: %s\n", m_folder.c_str(), it->path().c_str());
    std::abort();
  }
  fs::remove_all(m_fence, error);
  fs::create_directories(m_folder, error);
}

cInputResource::cInputResource(const std::string& extension, const uint8_t* data, size_t size, eSource source,
                               const std::string& name) {
  cResourceSource from;
  if (source == eSource::kLooseFile) {
    from = cResourceSource(WriteScratchFile(name + "." + extension, data, size), false);
  } else {
    auto stream = std::make_shared<cMemoryStream>();
    stream->Write(data, static_cast<uint32_t>(size));
    // Rewinds after the write, so the resource reads from the first byte.
    stream->Seek(0, 0);
    from = cResourceSource(stream, "");
  }
  // Types kept in packs under their type name (fonts, text tables) have no
  // extension of their own.
  cResourceManager* manager = GetResourceManager();
  const std::string type = manager->GetTypeByExtension(extension);
  m_resource = manager->CreateResource(type.empty() ? extension : type, name, from);
  // When no resource could be created, Get and As give null and the destructor does nothing.
  if (!m_resource) return;
  m_resource->Register();
  m_resource->AddRef();
}

// Undoes the constructor in reverse; the delete comes last because both calls need the live
// object, which this wrapper owns.
cInputResource::~cInputResource() {
  if (!m_resource) return;
  m_resource->Release();
  m_resource->Unregister();
  delete m_resource;
}

}  // namespace fuzz
