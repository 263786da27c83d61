#pragma once
// One fuzz target per reader: it hands a file's bytes to the game's own
// loading entry point as the game does (a pack entry or a loose file) and
// then uses the result as the game does (draw, play, step, save again).
// The same function runs under libFuzzer (FuzzMain.cpp, one executable per
// target, -DBUILD_FUZZERS=ON) and in the replay test of the normal suite
// (FuzzReplayTest.cpp), which feeds it every input ever found.
//
//   MV_FUZZ_TARGET(psys) {
//     fuzz::cInputResource input("psys", data, size);
//     ...
//   }

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cGameProfile;
class cResource;
namespace testsupport {
class cGameBench;
}

namespace fuzz {

using TargetFunction = void (*)(const uint8_t* data, size_t size);

struct sTarget {
  std::string name;
  TargetFunction run = nullptr;
};

bool RegisterTarget(const char* name, TargetFunction run);
const std::vector<sTarget>& Targets();
const sTarget* FindTarget(const std::string& name);

// Starts the game once per process through the test bench (the recording
// device, tests/fixtures/bench) and keeps the log quiet: the log lines of
// one input are dropped before the next.
void StartGame();
// Ends the game started by StartGame (a test's last step).
void StopGame();
// The started game's bench.
testsupport::cGameBench& Bench();
// What one input logged so far.
std::vector<std::string> InputLog();
void ClearInputLog();

enum class eSource {
  kPackEntry,  // a stored entry of a pack: the bytes as a stream
  kLooseFile,  // a file of a mounted folder
};

// A folder of this process for loose files.
const std::string& ScratchFolder();
// Writes the bytes to the scratch folder under the name; its path.
std::string WriteScratchFile(const std::string& fileName, const uint8_t* data, size_t size);

// Mounts the pack or folder as the game mounts its data, loads and
// releases every resource it holds, and takes it away again.
void MountAndLoadAll(const std::string& path);

// Mounts the folders of tests/fixtures (e.g. "console/data") once for the
// rest of the process, as the game mounts its data: a target's world.
void KeepFixturesMounted(const std::vector<std::string>& fixtureFolders);

// The current player as the game's own profile ("Fuzz", made and selected
// through the profile manager as the game starts it); null when it cannot
// be had.
cGameProfile* GamePlayer();

// A folder the game may write into for one input, deep inside a fence
// folder of the scratch folder. Check aborts, naming the file, when the
// input left a file anywhere in the fence but inside the folder (a name
// that escaped it), then empties the fence for the next input.
class cWriteFence {
 public:
  explicit cWriteFence(const std::string& name);
  const std::string& Folder() const { return m_folder; }
  void Check();

 private:
  std::string m_fence;
  std::string m_folder;
};

// The resource the game would make for a file of that extension over the
// bytes, registered under the name, with one reference (so loaded). The
// destructor releases and unregisters it.
class cInputResource {
 public:
  cInputResource(const std::string& extension, const uint8_t* data, size_t size,
                 eSource source = eSource::kPackEntry, const std::string& name = "fuzz_input");
  ~cInputResource();
  cInputResource(const cInputResource&) = delete;
  cInputResource& operator=(const cInputResource&) = delete;

  cResource* Get() const { return m_resource; }
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(m_resource);
  }

 private:
  cResource* m_resource = nullptr;
};

}  // namespace fuzz

#define MV_FUZZ_CONCAT2(a, b) a##b
#define MV_FUZZ_CONCAT(a, b) MV_FUZZ_CONCAT2(a, b)
#define MV_FUZZ_TARGET(name)                                                                               \
  static void MV_FUZZ_CONCAT(FuzzTarget_, name)(const uint8_t* data, size_t size);                       \
  [[maybe_unused]] static const bool MV_FUZZ_CONCAT(kFuzzRegistered_, name) =                             \
      ::fuzz::RegisterTarget(#name, &MV_FUZZ_CONCAT(FuzzTarget_, name));                                 \
  static void MV_FUZZ_CONCAT(FuzzTarget_, name)([[maybe_unused]] const uint8_t* data, [[maybe_unused]] size_t size)
