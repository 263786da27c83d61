#pragma once
// The fixture of the headless demo runs (DemoMenuRunTest.cpp,
// DemoStudyRunTest.cpp, DemoHintRunTest.cpp, DemoHallRunTest.cpp,
// DemoChapterRunTest.cpp): the program itself, started with the offscreen
// video driver for a fixed number of frames, from the packs the build wrote or
// from the source folder, each run with a home of its own; and the pixel
// counts their shots are checked with.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "DemoRunSupport.h"

namespace demorun {

inline fs::path InputFixture(const std::string& name) { return fs::path(MV_FIXTURES_DIR) / "input" / name; }

inline int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Pixels inside the box that are near white: the windows' and buttons' lettering.
inline int WhitePixels(const cFrame& frame, int x0, int y0, int x1, int y1) {
  int white = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const sFrameRgb c = frame.At(x, y);
      if (std::min({c.r, c.g, c.b}) > 170) ++white;
    }
  return white;
}

// Pixels of the box that differ between the frames by more than 2 in a channel.
inline int DifferingPixels(const cFrame& a, const cFrame& b, int x0, int y0, int x1, int y1) {
  int differing = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const sFrameRgb p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++differing;
    }
  return differing;
}

// Pixels of the box in the brass of the key picture (#D8A838).
inline int BrassPixels(const cFrame& frame, int x0, int y0, int x1, int y1) {
  int brass = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const sFrameRgb c = frame.At(x, y);
      brass += c.r > 180 && c.g > 130 && c.g < 200 && c.b < 100;
    }
  return brass;
}

// Pixels of the box near the colour (each channel within `tolerance`).
inline int PixelsNear(const cFrame& frame, const sFrameRgb& colour, int x0, int y0, int x1, int y1,
                      int tolerance = 24) {
  int near = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) near += IsNearRgb(frame.At(x, y), colour.r, colour.g, colour.b, tolerance);
  return near;
}

// A string as the save format writes it: its length, then its bytes.
inline std::string SavedString(const std::string& text) {
  const auto length = static_cast<uint32_t>(text.size());
  return std::string(reinterpret_cast<const char*>(&length), 4) + text;
}

inline std::string SavedU32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

class DemoRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_demo_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
  }
  void TearDown() override { fs::remove_all(m_root); }

  // Runs the game in `folder` with the given switches; returns its exit status.
  // A new home starts with the player "Anna" unless `m_seedPlayer` is off.
  int RunGame(const fs::path& folder, const std::vector<std::string>& switches, const std::string& tag) {
    fs::path home = m_root / ("home_" + tag);
    if (!fs::exists(home) && m_seedPlayer && tag != kSeedTag) {
      const fs::path& seeded = SeededHome();
      if (!seeded.empty()) CopyRegularFiles(seeded, home);
    }
    fs::create_directories(home);
    fs::path errors = m_root / ("stderr_" + tag + ".txt");
    std::vector<std::string> args;
    if (m_skipIntro) args.push_back("-nointro");
    args.insert(args.end(), switches.begin(), switches.end());
    const int status = RunGameProcess(folder, home, errors, args, {}, m_input);
    m_lastOutput = ReadText(errors);
    return status;
  }

  // A counted run with the pointer at (x, y); the frame it wrote.
  bool RunFrame(const fs::path& folder, const std::string& tag, cFrame& frame, int x, int y,
                std::vector<std::string> extra = {}) {
    fs::path png = m_root / (tag + ".png");
    std::vector<std::string> switches = {"-frames", "45", "-shot", png.string(), "-mouse",
                                         std::to_string(x) + "," + std::to_string(y)};
    switches.insert(switches.end(), extra.begin(), extra.end());
    int status = RunGame(folder, switches, tag);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
    return frame.Load(png);
  }

  // A copy of the timeline in tests/fixtures/input, <tag>.txt, whose shots go
  // into the test's folder in place of /tmp.
  fs::path TimelineShootingHere(const std::string& fixture, const std::string& tag) {
    return TimelineShootingInto(InputFixture(fixture), m_root, tag);
  }

  // A timeline in the desk close-up whose shots go into the test's folder.
  int RunDeskTimeline(const std::string& fixture, int frames, const std::string& tag) {
    return RunGame(MV_DEMO_PACKS_DIR,
                   {"-location", "demo_ispy_desk", "-frames", std::to_string(frames), "-input",
                    TimelineShootingHere(fixture, tag).string()},
                   tag);
  }

  // A run of the timeline in tests/fixtures/input for `frames` frames that
  // writes its last frame to <tag>.png; its exit status.
  int RunTimeline(const std::string& timeline, int frames, const std::string& tag) {
    return RunGame(MV_DEMO_PACKS_DIR,
                   {"-frames", std::to_string(frames), "-shot", (m_root / (tag + ".png")).string(), "-input",
                    InputFixture(timeline).string()},
                   tag);
  }

  // Whether a file in the run's player folder (its log) holds the text.
  bool PlayerFilesHold(const std::string& tag, const std::string& text) {
    for (const fs::path& file : EntriesBelow(m_root / ("home_" + tag)))
      if (fs::is_regular_file(file) && ReadText(file).find(text) != std::string::npos) return true;
    return false;
  }

  // A home in which a first run named its player "Anna" (the name prompt,
  // then the run's end saves). Every test process of one build shares it: the
  // first to need it writes it into the build folder, under a name keyed by
  // the program, the packs and the naming timeline, and publishes it with one
  // rename, so a reader never sees half of it; the others copy it.
  const fs::path& SeededHome() {
    static fs::path seeded;
    static bool tried = false;
    if (tried) return seeded;
    tried = true;
    const fs::path shared = fs::path(MV_BINARY_DIR) / ("demo_seed_" + SeedKey());
    if (fs::exists(shared / kPlayerFolder / kAnnaFile)) return seeded = shared;

    const bool skip = std::exchange(m_skipIntro, true);
    const int status = RunGame(MV_DEMO_PACKS_DIR, {"-frames", "100", "-input", InputFixture(kSeedTimeline).string()},
                               kSeedTag);
    m_skipIntro = skip;
    const fs::path home = m_root / ("home_" + std::string(kSeedTag));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(home / kPlayerFolder / kAnnaFile)) {
      ADD_FAILURE() << "the seeding run did not save Anna\n" << m_lastOutput;
      return seeded;
    }
    const fs::path staging = StagingFolder();
    fs::remove_all(staging);
    CopyRegularFiles(home, staging);
    std::error_code failed;
    fs::rename(staging, shared, failed);
    if (!failed) {
      // Homes of earlier builds go.
      for (const auto& entry : fs::directory_iterator(MV_BINARY_DIR, failed))
        if (IsEarlierSeedHome(entry.path()) && entry.path() != shared)
          fs::remove_all(entry.path(), failed);
      return seeded = shared;
    }
    // Another process published first (its home is the same), or the build
    // folder takes no rename: this process keeps its own copy.
    if (fs::exists(shared / kPlayerFolder / kAnnaFile)) {
      fs::remove_all(staging);
      return seeded = shared;
    }
    return seeded = staging;
  }


 public:
  // The folder a seeding process fills before it publishes the home; it goes
  // with the process.
  static fs::path StagingFolder() {
    return fs::path(MV_BINARY_DIR) / ("demo_seed_staging_" + std::to_string(getpid()));
  }

 protected:
  // A published home (of this build or an earlier one); other processes'
  // staging folders are theirs until they publish.
  static bool IsEarlierSeedHome(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.rfind("demo_seed_", 0) == 0 && name.rfind("demo_seed_staging_", 0) != 0;
  }

  // What the seeded home depends on: the program, the packs and the timeline.
  static std::string SeedKey() {
    std::string key = ReadText(InputFixture(kSeedTimeline));
    for (const fs::path& file : {fs::path(MV_GAME_EXE), fs::path(MV_DEMO_PACKS_DIR) / "packed.stamp"}) {
      std::error_code failed;
      key += "|" + std::to_string(fs::file_size(file, failed));
      key += "|" + std::to_string(fs::last_write_time(file, failed).time_since_epoch().count());
    }
    return std::to_string(std::hash<std::string>{}(key));
  }

  // Files and folders only: a home also holds the single-instance FIFO.
  static void CopyRegularFiles(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
      const fs::path target = to / fs::relative(entry.path(), from);
      if (entry.is_directory())
        fs::create_directories(target);
      else if (entry.is_regular_file())
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
  }

  static constexpr const char* kSeedTag = "seed";
  static constexpr const char* kSeedTimeline = "name_anna.txt";
  // The player's folder below a home, and the file of the player "Anna".
  static constexpr const char* kPlayerFolder = "share/BrenvoEntertainment/Drovek/Morvantide2CE";
  static constexpr const char* kAnnaFile = "6511011097.profile";

  fs::path m_root;
  std::string m_lastOutput;
  bool m_skipIntro = true;   // the runs look at the start menu
  bool m_seedPlayer = true;  // runs start with a named player: no name prompt
  fs::path m_input;          // the runs' standard input, when set
};

// A staging copy that was never published goes with the test program.
class DemoSeedCleanup : public ::testing::Environment {
 public:
  void TearDown() override { fs::remove_all(DemoRunTest::StagingFolder()); }
};
inline const auto* const kDemoSeedCleanup = ::testing::AddGlobalTestEnvironment(new DemoSeedCleanup);

}  // namespace demorun
