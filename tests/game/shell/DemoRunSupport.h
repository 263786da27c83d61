#pragma once
// What the headless runs of the demo share: the program started in a folder
// with a home of its own, its shots read back, its files read as text.
#include <SDL.h>
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace demorun {

namespace fs = std::filesystem;

struct sFrameRgb {
  int r = 0, g = 0, b = 0;
};

class cFrame {
 public:
  bool Load(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    m_width = rgba->w;
    m_height = rgba->h;
    m_pixels.resize(size_t(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y)
      std::memcpy(&m_pixels[size_t(y) * m_width * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                  size_t(m_width) * 4);
    SDL_FreeSurface(rgba);
    return true;
  }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  sFrameRgb At(int x, int y) const {
    const uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels inside the box that are not near black (the demo's background).
  int LitPixels(int x0, int y0, int x1, int y1) const {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        sFrameRgb c = At(x, y);
        if (c.r + c.g + c.b > 90) ++lit;
      }
    return lit;
  }

 private:
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_pixels;
};

// One pixel of a shot; black when the file cannot be read or is smaller.
// Each channel within `tolerance` of (r, g, b).
inline bool IsNearRgb(const sFrameRgb& c, int r, int g, int b, int tolerance = 24) {
  return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance && std::abs(c.b - b) < tolerance;
}

inline sFrameRgb ShotPixel(const fs::path& png, int x, int y) {
  cFrame frame;
  if (!frame.Load(png) || x >= frame.Width() || y >= frame.Height()) return {};
  return frame.At(x, y);
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}


// Every file and folder below the folder.
inline std::vector<fs::path> EntriesBelow(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) entries.push_back(entry.path());
  return entries;
}

// The whole text of the run's player folder (its log among the files).
inline std::string PlayerFolderText(const fs::path& home) {
  std::string text;
  for (const fs::path& file : EntriesBelow(home))
    if (fs::is_regular_file(file)) text += ReadText(file);
  return text;
}

// The value saved under the name in a profile's text (the name, then a
// 4-byte length and the bytes); empty when the name is missing.
inline std::string SavedProfileValue(const std::string& profile, const std::string& name) {
  const size_t at = profile.find(name);
  if (at == std::string::npos || at + name.size() + 4 > profile.size()) return std::string();
  uint32_t size = 0;
  std::memcpy(&size, profile.data() + at + name.size(), 4);
  const size_t start = at + name.size() + 4;
  return size <= profile.size() - start ? profile.substr(start, size) : std::string();
}

// Runs the game in `folder` with `home` as its home and both output streams
// in `errors`, offscreen and silent, with the extra environment set last;
// returns its wait status. `input`, when given, is its standard input.
inline int RunGameProcess(const fs::path& folder, const fs::path& home, const fs::path& errors,
                          const std::vector<std::string>& switches,
                          const std::vector<std::pair<std::string, std::string>>& environment = {},
                          const fs::path& input = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(120);
    if (!input.empty()) {
      const int in = open(input.c_str(), O_RDONLY);
      if (in < 0 || dup2(in, 0) < 0) _exit(121);
    }
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(121);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> args = {MV_GAME_EXE};
    args.insert(args.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(MV_GAME_EXE, argv.data());
    _exit(122);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// A copy of a timeline, <folder>/<tag>.txt, whose shots go into `folder` in
// place of /tmp.
inline fs::path TimelineShootingInto(const fs::path& fixture, const fs::path& folder, const std::string& tag) {
  std::string timeline = ReadText(fixture);
  const std::string prefix = (folder / "").string();
  for (size_t at = timeline.find("/tmp/"); at != std::string::npos; at = timeline.find("/tmp/", at + prefix.size()))
    timeline.replace(at, 5, prefix);
  const fs::path input = folder / (tag + ".txt");
  std::ofstream(input) << timeline;
  return input;
}

// A test with a fresh temporary folder `root` of its own, removed after it.
class cTempRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_demo_run_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    home = root / "home";
  }
  void TearDown() override { fs::remove_all(root); }

  // Whether a run's output may hold an "Error: " line.
  enum class eErrors { kAllowed, kNone };

  // Runs the game on the demo packs with the switches and "-input" a copy of
  // the timeline tests/fixtures/input/<timeline> whose shots go into `root`;
  // `home` is its home (kept from run to run), `output` what it wrote. Fails
  // unless it exits cleanly (call it under ASSERT_NO_FATAL_FAILURE) and, with
  // eErrors::kNone, where its output holds an "Error: " line.
  void RunDemoTimeline(const std::string& timeline, std::vector<std::string> switches,
                       eErrors errors = eErrors::kAllowed,
                       const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    const fs::path input = TimelineShootingInto(fs::path(MV_FIXTURES_DIR) / "input" / timeline, root,
                                                fs::path(timeline).stem().string());
    switches.insert(switches.end(), {"-input", input.string()});
    fs::create_directories(home);
    const fs::path stream = root / "stderr.txt";
    const int status = RunGameProcess(MV_DEMO_PACKS_DIR, home, stream, switches, environment);
    output = ReadText(stream);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    if (errors == eErrors::kNone) EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
  }

  fs::path root;
  fs::path home;       // the runs' home, below `root`
  std::string output;  // both output streams of the last run
};

}  // namespace demorun
