// The demo's box i-spy minigame played by the program itself: "-minigame
// l1_1_minigame" on the packs with tests/fixtures/input/box_minigame.txt
// (the clutter dragged off the three treasures, each taken), headless, its
// shots read back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct sBoxRunRgb {
  int r = 0, g = 0, b = 0;
};

// One pixel of a PNG; black when the file cannot be read.
sBoxRunRgb BoxRunPixel(const fs::path& png, int x, int y) {
  sBoxRunRgb rgb;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return rgb;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return rgb;
  if (x < rgba->w && y < rgba->h) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    rgb = {p[0], p[1], p[2]};
  }
  SDL_FreeSurface(rgba);
  return rgb;
}

bool IsBoxRunColour(const sBoxRunRgb& c, int r, int g, int b) {
  return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
}

std::string BoxRunText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DemoBoxMinigameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_box_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  // The program on the packs with a fresh home; its exit status.
  int Run(const std::vector<std::string>& switches) {
    const fs::path home = root / "home";
    fs::create_directories(home);
    const fs::path errors = root / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(MV_DEMO_PACKS_DIR) != 0) _exit(120);
      const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(121);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("ALSOFT_DRIVERS", "null", 1);
      std::vector<std::string> args = {MV_GAME_EXE, "-nointro"};
      args.insert(args.end(), switches.begin(), switches.end());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(MV_GAME_EXE, argv.data());
      _exit(122);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    output = BoxRunText(errors);
    return status;
  }
  // Every file of the run's home, as text (its log among them).
  std::string HomeText() {
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(root / "home"))
      if (entry.is_regular_file()) text += BoxRunText(entry.path());
    return text;
  }

  fs::path root;
  std::string output;
};

TEST_F(DemoBoxMinigameRunTest, TheClutterIsDraggedOffAndTheThreeTreasuresWinIt) {
  // The timeline's shots go into the test's folder.
  std::string timeline = BoxRunText(fs::path(MV_FIXTURES_DIR) / "input" / "box_minigame.txt");
  const std::string folder = (root / "").string();
  for (size_t at = timeline.find("/tmp/"); at != std::string::npos; at = timeline.find("/tmp/", at + folder.size()))
    timeline.replace(at, 5, folder);
  const fs::path input = root / "box_minigame.txt";
  std::ofstream(input) << timeline;
  const fs::path last = root / "last.png";
  const int status = Run({"-minigame", "l1_1_minigame", "-frames", "600", "-shot", last.string(), "-input",
                          input.string()});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  // The ring's place: first the blue cloth over it, then the casket's floor
  // (the ring taken, the cloth moved down, where it now lies).
  const fs::path covered = root / "box_covered.png", taken = root / "box_ring_taken.png";
  EXPECT_TRUE(IsBoxRunColour(BoxRunPixel(covered, 320, 330), 79, 110, 138)) << "the cloth over the ring";
  EXPECT_TRUE(IsBoxRunColour(BoxRunPixel(covered, 320, 470), 62, 42, 28)) << "the floor below it";
  EXPECT_TRUE(IsBoxRunColour(BoxRunPixel(taken, 320, 330), 62, 42, 28)) << "the ring gone";
  EXPECT_TRUE(IsBoxRunColour(BoxRunPixel(taken, 320, 470), 79, 110, 138)) << "the cloth dragged down";
  // Won and faded: the start scene again.
  for (const auto& [x, y] : {std::pair{320, 330}, std::pair{320, 470}, std::pair{512, 300}})
    EXPECT_TRUE(IsBoxRunColour(BoxRunPixel(last, x, y), 0, 0, 0)) << x << "," << y;
  EXPECT_EQ(HomeText().find("is a stand-in"), std::string::npos);
}

}  // namespace
