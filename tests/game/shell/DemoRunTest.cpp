// Headless runs of the demo game: the program itself, started with the
// offscreen video driver for a fixed number of frames, from the packs the
// build wrote and from the source folder, writing its last frame as a PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DemoRunSupport.h"
#include "shell/Game.h"

namespace fs = std::filesystem;

namespace {

using namespace demorun;

fs::path InputFixture(const std::string& name) { return fs::path(MV_FIXTURES_DIR) / "input" / name; }

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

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
    const int status = RunGameProcess(folder, home, errors, args);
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

  // A home in which the first run named its player "Anna" (the name prompt,
  // then the run's end saves), made once for the whole test program.
  const fs::path& SeededHome() {
    static fs::path seeded;
    static bool tried = false;
    if (tried) return seeded;
    tried = true;
    const bool skip = std::exchange(m_skipIntro, true);
    const int status = RunGame(MV_DEMO_PACKS_DIR, {"-frames", "100", "-input", InputFixture("name_anna.txt").string()},
                               kSeedTag);
    m_skipIntro = skip;
    const fs::path home = m_root / ("home_" + std::string(kSeedTag));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(home / kPlayerFolder / kAnnaFile)) {
      ADD_FAILURE() << "the seeding run did not save Anna\n" << m_lastOutput;
      return seeded;
    }
    seeded = fs::temp_directory_path() / ("mv_demo_seed_" + std::to_string(getpid()));
    fs::remove_all(seeded);
    CopyRegularFiles(home, seeded);
    return seeded;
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
  // The player's folder below a home, and the file of the player "Anna".
  static constexpr const char* kPlayerFolder = "share/BrenvoEntertainment/Drovek/Morvantide2CE";
  static constexpr const char* kAnnaFile = "6511011097.profile";

  fs::path m_root;
  std::string m_lastOutput;
  bool m_skipIntro = true;   // the runs look at the start menu
  bool m_seedPlayer = true;  // runs start with a named player: no name prompt
};

// The seeded home is shared by the tests of this program and goes with it.
class DemoSeedCleanup : public ::testing::Environment {
 public:
  void TearDown() override { fs::remove_all(fs::temp_directory_path() / ("mv_demo_seed_" + std::to_string(getpid()))); }
};
const auto* const kDemoSeedCleanup = ::testing::AddGlobalTestEnvironment(new DemoSeedCleanup);

TEST(GameOptionsTest, ReadsTheHeadlessSwitchesAndLeavesTheRest) {
  sGameOptions o = sGameOptions::Parse("-loc de -frames 12 -shot \"/tmp/a b.png\" -mouse 300,200 -dev");
  EXPECT_EQ(o.frameLimit, 12);
  EXPECT_EQ(o.shotPath, "/tmp/a b.png");
  EXPECT_TRUE(o.placeMouse);
  EXPECT_EQ(o.mouseX, 300);
  EXPECT_EQ(o.mouseY, 200);
  EXPECT_TRUE(o.developer);
  EXPECT_FALSE(o.showStats);
  EXPECT_FALSE(o.skipIntro);
  EXPECT_TRUE(sGameOptions::Parse("-nointro").skipIntro);
  EXPECT_EQ(o.rest, (std::vector<std::string>{"-loc", "de"}));
  // The switches and their values leave the list; the rest keeps its order.
  EXPECT_EQ(sGameOptions::Parse("-frames 600 -location L -dev -inv key").rest,
            (std::vector<std::string>{"-location", "L", "-inv", "key"}));

  sGameOptions bad = sGameOptions::Parse("-frames x -mouse 3 -stats");
  EXPECT_EQ(bad.frameLimit, 0);
  EXPECT_FALSE(bad.placeMouse);
  EXPECT_TRUE(bad.developer && bad.showStats);
}

// The pointer stands on the empty lower right; the start screen shows the
// title and hint texts, the menu buttons and the cursor there.
TEST_F(DemoRunTest, PacksAndSourceFolderDrawTheSameStartScreen) {
  cFrame packed, source;
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "packs", packed, 900, 650));
  // Start-up preloads the item-picture models; both are in the packs.
  EXPECT_EQ(m_lastOutput.find("ModelCache:"), std::string::npos) << m_lastOutput;
  ASSERT_TRUE(RunFrame(MV_DEMO_SOURCE_DIR, "source", source, 900, 650));
  ASSERT_EQ(packed.Width(), 1024);
  ASSERT_EQ(packed.Height(), 768);
  ASSERT_EQ(source.Width(), 1024);

  int differing = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      sFrameRgb a = packed.At(x, y), b = source.At(x, y);
      if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++differing;
    }
  EXPECT_EQ(differing, 0);

  EXPECT_GT(packed.LitPixels(390, 85, 640, 125), 300) << "title text";
  EXPECT_GT(packed.LitPixels(330, 605, 690, 630), 150) << "hint text";
  EXPECT_EQ(packed.LitPixels(0, 130, 180, 600), 0) << "nothing left of the banners";
  // The cursor's arrow at the pointer, on the black background.
  EXPECT_GT(packed.LitPixels(898, 648, 925, 680), 40) << "cursor";
  EXPECT_EQ(packed.LitPixels(860, 600, 890, 640), 0);
  // The brick chimney at the right.
  const sFrameRgb brick = packed.At(912, 540);
  EXPECT_GT(brick.r, brick.b + 20) << brick.r << " " << brick.g << " " << brick.b;
  // The "options" button's face is blue.
  sFrameRgb options = packed.At(430, 396);
  EXPECT_GT(options.b, options.r + 30) << options.r << " " << options.g << " " << options.b;
}

// The start scene's "title_sparkle" loads the "menu_sparkle" emitter (two
// emitters) from the packs and from the source folder; nothing logs an error.
TEST_F(DemoRunTest, TheTitleSparkleEmitterLoadsFromPacksAndSource) {
  const std::pair<const char*, const char*> runs[] = {{MV_DEMO_PACKS_DIR, "packs"}, {MV_DEMO_SOURCE_DIR, "source"}};
  for (const auto& [folder, tag] : runs) {
    const int status = RunGame(folder, {"-frames", "3"}, std::string("sparkle_") + tag);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tag << " status " << status;
    EXPECT_NE(m_lastOutput.find("Emitter \"menu_sparkle\": 2 emitters"), std::string::npos) << tag << "\n" << m_lastOutput;
    EXPECT_EQ(m_lastOutput.find("Error: "), std::string::npos) << tag << "\n" << m_lastOutput;
  }
}

// The pointer over the "quit" button lights it up.
TEST_F(DemoRunTest, TheButtonUnderThePointerLightsUp) {
  cFrame frame;
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "hover", frame, 560, 470));
  sFrameRgb quit = frame.At(430, 476), options = frame.At(430, 396);
  EXPECT_GT(quit.r + quit.g + quit.b, options.r + options.g + options.b + 60)
      << "quit " << quit.r << " " << quit.g << " " << quit.b << ", options " << options.r << " " << options.g
      << " " << options.b;
}

// With the developer overlay on, the frame-rate line stands at the top left.
TEST_F(DemoRunTest, TheStatisticsOverlayPrintsAtTheTopLeft) {
  cFrame plain, stats;
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "plain", plain, 900, 650));
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "stats", stats, 900, 650, {"-stats"}));
  EXPECT_EQ(plain.LitPixels(0, 0, 300, 24), 0);
  EXPECT_GT(stats.LitPixels(0, 0, 300, 24), 200);
}

// The replay of README: the walk through the menu ends on "Quit" and "Yes"
// at frame 251, long before the frame limit (whose end shot is never written).
TEST_F(DemoRunTest, ATimelineThatClicksQuitEndsTheRunEarly) {
  fs::path end = m_root / "end.png";
  int status = RunGame(MV_DEMO_PACKS_DIR,
                       {"-frames", "600", "-shot", end.string(), "-input", InputFixture("demo_menu.txt").string()},
                       "quit");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_FALSE(fs::exists(end)) << "the run reached its frame limit";
  EXPECT_TRUE(PlayerFilesHold("quit", "Main menu: quit asked"));
  EXPECT_TRUE(PlayerFilesHold("quit", "Main menu: quitting"));
}

// "-test_load" times the nine scenes and ends at once: no loop, no save.
TEST_F(DemoRunTest, TheLoadTestTimesNineScenesAndEndsWithoutSaving) {
  m_seedPlayer = false;  // the log is this run's alone
  const int status = RunGame(MV_DEMO_PACKS_DIR, {"-test_load"}, "test_load");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  const std::string log = PlayerFolderText(m_root / "home_test_load");
  EXPECT_EQ(CountOf(log, " total: "), 9) << log;
  EXPECT_EQ(CountOf(log, "total time "), 1);
  EXPECT_NE(log.find("mainmenu total: "), std::string::npos);
  EXPECT_EQ(log.find("Saving..."), std::string::npos);
}

// "-empty" builds nothing: no loading form, no menu, a black frame.
TEST_F(DemoRunTest, TheEmptySwitchRunsABlackScene) {
  m_seedPlayer = false;
  const fs::path png = m_root / "empty.png";
  const int status =
      RunGame(MV_DEMO_PACKS_DIR, {"-empty", "-frames", "20", "-shot", png.string(), "-mouse", "1023,767"}, "empty");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame frame;
  ASSERT_TRUE(frame.Load(png));
  EXPECT_EQ(frame.LitPixels(0, 0, 1000, 740), 0);
  EXPECT_FALSE(PlayerFilesHold("empty", "Main menu: asking for a player name"));
}

// "-location" without a name starts a new game where "startup.txt" beside
// the packs says (the study, its line break cut); quitting there stores the
// room once, then saves.
TEST_F(DemoRunTest, TheLocationSwitchWithoutANameStartsWhereStartupTxtSays) {
  const int status = RunGame(MV_DEMO_PACKS_DIR, {"-location", "-frames", "120"}, "startup_txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  const std::string log = PlayerFolderText(m_root / "home_startup_txt");
  EXPECT_EQ(CountOf(log, "Stopping location \"demo_room\""), 1) << log;
  const size_t stored = log.find("Stopping location"), saving = log.find("Saving..."), saved = log.find("Saved on Exit");
  EXPECT_LT(stored, saving);
  EXPECT_LT(saving, saved);
  EXPECT_NE(saved, std::string::npos);
}

// Pixels inside the box that are near white: the windows' and buttons' lettering.
int WhitePixels(const cFrame& frame, int x0, int y0, int x1, int y1) {
  int white = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const sFrameRgb c = frame.At(x, y);
      if (std::min({c.r, c.g, c.b}) > 170) ++white;
    }
  return white;
}

// Pixels of the box that differ between the frames by more than 2 in a channel.
int DifferingPixels(const cFrame& a, const cFrame& b, int x0, int y0, int x1, int y1) {
  int differing = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const sFrameRgb p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++differing;
    }
  return differing;
}

// "Quit" asks: the run ends on the Yes/No window and its question. Escape
// answers "No": the window fades out and the run ends on the menu as it
// stood before, pointer on "Quit".
TEST_F(DemoRunTest, QuitAsksOnTheYesNoWindowAndEscapeReturnsToTheMenu) {
  int status = RunTimeline("quit.txt", 90, "ask");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("ask", "Main menu: quit asked"));
  status = RunTimeline("quit_escape.txt", 120, "escape");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_FALSE(PlayerFilesHold("escape", "Main menu: quitting"));
  cFrame asking, escaped, menu;
  ASSERT_TRUE(asking.Load(m_root / "ask.png"));
  ASSERT_TRUE(escaped.Load(m_root / "escape.png"));
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "menu", menu, 512, 478));

  // The question's line starts left of the menu's buttons, over the bare panel.
  EXPECT_GT(WhitePixels(asking, 360, 322, 404, 345), 25) << "the question";
  EXPECT_GT(WhitePixels(asking, 410, 268, 614, 296), 200) << "the title";
  EXPECT_GT(WhitePixels(asking, 370, 448, 455, 470), 100) << "\"Yes\"";
  EXPECT_GT(WhitePixels(asking, 570, 448, 655, 470), 100) << "\"No\"";
  EXPECT_EQ(WhitePixels(menu, 360, 322, 404, 345), 0);
  // Where the window stood, the menu as a run without the question draws it
  // (the box leaves out the swinging banners).
  EXPECT_EQ(DifferingPixels(escaped, menu, 340, 250, 684, 520), 0);
  EXPECT_GT(DifferingPixels(asking, menu, 340, 250, 684, 520), 20000);
}

// "Play" fades the start menu out behind the working form and shows the
// keeper's study; Escape opens the in-game menu, whose "Main menu" leaves it
// (the player's state is saved) and the run ends on the menu as a run
// without the game draws it.
TEST_F(DemoRunTest, PlayShowsTheStudyAndTheInGameMenuLeavesItForTheMenu) {
  int status = RunTimeline("demo_play.txt", 370, "play");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  int switchLines = 0;
  for (const fs::path& file : EntriesBelow(m_root / "home_play")) {
    if (!fs::is_regular_file(file)) continue;
    const std::string text = ReadText(file);
    for (size_t at = text.find("Switch time : "); at != std::string::npos; at = text.find("Switch time : ", at + 1))
      ++switchLines;
  }
  EXPECT_EQ(switchLines, 1) << "the study, once";
  EXPECT_TRUE(PlayerFilesHold("play", "Left location \"demo_room\""));
  EXPECT_FALSE(PlayerFilesHold("play", "Can not load scenario"));
  cFrame end, menu;
  ASSERT_TRUE(end.Load(m_root / "play.png"));
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "menu", menu, 512, 318));
  // The panel below "Play" (whose light is not lit again on return).
  EXPECT_EQ(DifferingPixels(end, menu, 340, 365, 684, 520), 0);
  EXPECT_GT(WhitePixels(end, 410, 380, 614, 500), 500) << "\"Options\" and \"Quit\"";
}

// In the study the game panel's wooden strip lies along the bottom edge with
// its lock: a new game's panel rests slid in and locked, and the mouse
// leaving and reaching the strip leaves it so.
TEST_F(DemoRunTest, TheStudyShowsTheLockedPanelStripAlongTheBottom) {
  int status = RunTimeline("demo_panel.txt", 200, "panel");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_FALSE(PlayerFilesHold("panel", "not found"));
  cFrame end;
  ASSERT_TRUE(end.Load(m_root / "panel.png"));
  // Wood right of the inventory slots (x 176..728).
  const sFrameRgb wood = end.At(800, 740), lock = end.At(972, 722), above = end.At(300, 640);
  EXPECT_NEAR(wood.r, 0x5A, 12);
  EXPECT_NEAR(wood.g, 0x3A, 12);
  EXPECT_NEAR(wood.b, 0x1E, 12);
  EXPECT_GT(lock.r, 150) << "the brass lock";
  EXPECT_LT(above.r + above.g + above.b, 30) << "nothing above the strip";
}

// The study's script shows its panel; its lock unlocks it and its house
// leads home to "pellacorn" (the door in the middle of the last frame). The
// saved profile keeps the unlocked panel and the location left.
TEST_F(DemoRunTest, TheHouseOnTheUnlockedPanelLeadsHome) {
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-dev", "-location", "demo_room", "-frames", "330", "-shot",
                              (m_root / "house.png").string(), "-input", InputFixture("demo_house.txt").string()},
                             "house");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("house", "Left location \"demo_room\""));
  cFrame end;
  ASSERT_TRUE(end.Load(m_root / "house.png"));
  const sFrameRgb door = end.At(512, 400);
  EXPECT_GT(door.r, door.b + 40) << "the home's door";
  // Texts of the profile's records: a u32 length, then the bytes.
  auto text = [](const std::string& value) {
    const uint32_t size = static_cast<uint32_t>(value.size());
    return std::string(reinterpret_cast<const char*>(&size), 4) + value;
  };
  const std::string profile = ReadText(m_root / "home_house" / kPlayerFolder / kAnnaFile);
  EXPECT_NE(profile.find(text("__inv_panel_locked") + text("false")), std::string::npos);
  EXPECT_NE(profile.find(text("location") + text("demo_room")), std::string::npos);
}

// The door's lock on its own: the keeper's code pressed on its buttons opens
// it, and the saved profile holds the lock's "lock_open".
TEST_F(DemoRunTest, TheKeepersCodeOpensTheDoorsLock) {
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-location", "demo_lock", "-frames", "160", "-input", InputFixture("demo_lock.txt").string()},
                             "lock");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  auto text = [](const std::string& value) {
    const uint32_t size = static_cast<uint32_t>(value.size());
    return std::string(reinterpret_cast<const char*>(&size), 4) + value;
  };
  const std::string profile = ReadText(m_root / "home_lock" / kPlayerFolder / kAnnaFile);
  EXPECT_NE(profile.find(text("lock_open") + text("true")), std::string::npos);
  EXPECT_NE(profile.find(text("__hc_l4_lock_state")), std::string::npos);
}

// With "-dev", P shows the study's panel and its diary button opens the diary
// on its journal (the book's parchment in the middle of the last frame); a
// press on the locked map tab leaves it open.
TEST_F(DemoRunTest, ThePanelsDiaryButtonOpensTheDiaryOnItsJournal) {
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-dev", "-location", "demo_room", "-frames", "280", "-shot",
                              (m_root / "diary.png").string(), "-input", InputFixture("demo_diary.txt").string()},
                             "diary");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("diary", "Diary started"));
  // Open until the run ends: the shutdown hides the running location.
  const std::string log = PlayerFolderText(m_root / "home_diary");
  EXPECT_GT(log.find("Diary closed"), log.find("Frame 280 written")) << log;
  EXPECT_FALSE(PlayerFilesHold("diary", "not found"));
  cFrame end;
  ASSERT_TRUE(end.Load(m_root / "diary.png"));
  const sFrameRgb book = end.At(700, 450);
  EXPECT_GT(book.r, 150) << "the book's parchment";
  EXPECT_GT(book.r, book.b + 30);
}

// "-location" goes straight into the study through the real location form
// (its script's "startup" runs) and a press on the chest clicks it; a name
// that cannot load leaves the menu up.
TEST_F(DemoRunTest, TheLocationSwitchEntersTheStudyWhereAPressOnTheChestClicksIt) {
  int status = RunGame(MV_DEMO_PACKS_DIR,
                       {"-location", "demo_room", "-frames", "230", "-input", InputFixture("location_chest.txt").string()},
                       "location");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("location", "last clicked object: chest"));
  EXPECT_FALSE(PlayerFilesHold("location", "Can not load scenario"));

  status = RunGame(MV_DEMO_PACKS_DIR, {"-location", "nowhere", "-frames", "30"}, "nowhere");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("nowhere", "-location: \"nowhere\" cannot be loaded"));
  EXPECT_FALSE(PlayerFilesHold("nowhere", "Switch time"));
}

// Closing the window inside the study and starting again: "Play" brings the
// study back as a later visit (its saved threads, no new "startup").
TEST_F(DemoRunTest, ClosingTheWindowInTheStudyAndPlayingAgainResumesIt) {
  int status = RunGame(MV_DEMO_PACKS_DIR, {"-location", "demo_room", "-frames", "150"}, "resume");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_FALSE(PlayerFilesHold("resume", "resumes its saved state"));
  status = RunTimeline("demo_play.txt", 140, "resume");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("resume", "Location \"demo_room\" resumes its saved state"));
  EXPECT_FALSE(PlayerFilesHold("resume", "Can not load script state"));
}

// The desk's hidden-object list, run headless: the list fills the panel,
// each find strikes its line out (the red bar across the name), and the
// finished list gives the panel back to the inventory.
TEST_F(DemoRunTest, TheDeskListFillsThePanelAndEachFindStrikesItsLine) {
  int status = RunDeskTimeline("demo_ispy_desk.txt", 780, "desk");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("desk", "Ispy \"demo_ispy_desk\" started"));
  EXPECT_TRUE(PlayerFilesHold("desk", "Ispy \"demo_ispy_desk\" finished"));
  cFrame list, struck, end;
  ASSERT_TRUE(list.Load(m_root / "ispy_desk_list.png"));
  ASSERT_TRUE(struck.Load(m_root / "ispy_desk_struck.png"));
  ASSERT_TRUE(end.Load(m_root / "ispy_desk_end.png"));
  const auto red = [](const sFrameRgb& pixel) { return pixel.r > 140 && pixel.g < 80; };
  // "Pen" (found first) is struck at once; "Glasses" only once found.
  EXPECT_TRUE(red(list.At(692, 710)));
  EXPECT_FALSE(red(list.At(412, 727)));
  EXPECT_TRUE(red(struck.At(412, 727)));
  int lettering = 0;  // the pale name over the wood
  for (int y = 716; y < 736; ++y)
    for (int x = 352; x < 412; ++x) lettering += list.At(x, y).r > 190 && list.At(x, y).b > 150;
  EXPECT_GT(lettering, 8) << "\"Glasses\"";
  // The list has closed: no strike bar is left on the panel.
  EXPECT_FALSE(red(end.At(692, 710)));
  EXPECT_FALSE(red(end.At(412, 727)));
}

// The pen's found picture flies to its line: mid-flight it crosses the
// desk's lower edge towards the panel; once it has arrived the line is struck
// and the picture is gone.
TEST_F(DemoRunTest, AFoundPictureFliesToItsLineWhichIsStruckAsItArrives) {
  int status = RunDeskTimeline("demo_ispy_flight.txt", 320, "flight");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame before, flying, struck;
  ASSERT_TRUE(before.Load(m_root / "ispy_flight_before.png"));
  ASSERT_TRUE(flying.Load(m_root / "ispy_flight_mid.png"));
  ASSERT_TRUE(struck.Load(m_root / "ispy_flight_struck.png"));
  const auto picture = [](const sFrameRgb& pixel) { return pixel.r > 220 && pixel.g > 190 && pixel.b < 150; };
  const auto red = [](const sFrameRgb& pixel) { return pixel.r > 140 && pixel.g < 80; };
  EXPECT_FALSE(picture(before.At(600, 620)));
  EXPECT_TRUE(picture(flying.At(600, 620)));
  EXPECT_FALSE(picture(struck.At(600, 620)));
  EXPECT_FALSE(red(before.At(692, 710)));
  EXPECT_TRUE(red(struck.At(692, 710)));
}

// A new player's first minutes: "Play", then the desk, the chest and the
// door of the study, each a click on that object.
TEST_F(DemoRunTest, PlayBuildsTheStudyWhoseDeskDoorAndChestTakeClicks) {
  int status = RunTimeline("demo_room_clicks.txt", 520, "room_clicks");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  for (const char* object : {"desk", "door", "chest"})
    EXPECT_TRUE(PlayerFilesHold("room_clicks", std::string("last clicked object: ") + object)) << object;
  EXPECT_FALSE(PlayerFilesHold("room_clicks", "missing location scene: demo_room"));
}

// "-location demo_room": once the door has faded in, a click on it opens its
// lock; the keeper's code opens the door, and a click on it then walks to the
// hall, the study's picture dissolving into the hall's (the shots before the
// first click, mid-dissolve and after the switch).
TEST_F(DemoRunTest, TheStudysDoorWalksThroughItsLockToTheHall) {
  const fs::path room = m_root / "door_room.png", mid = m_root / "door_mid.png", hall = m_root / "door_hall.png";
  std::string timeline = ReadText(InputFixture("demo_room_door.txt"));
  const size_t click = timeline.find("250 click");
  ASSERT_NE(click, std::string::npos);
  timeline.insert(click, "240 shot " + room.string() + "\n");
  timeline += "505 shot " + mid.string() + "\n";
  timeline += "620 shot " + hall.string() + "\n";
  const fs::path input = m_root / "door.txt";
  std::ofstream(input) << timeline;
  int status = RunGame(MV_DEMO_PACKS_DIR, {"-location", "demo_room", "-frames", "630", "-input", input.string()}, "door");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("door", "Clicked on: door"));
  EXPECT_TRUE(PlayerFilesHold("door", "Stopping location \"demo_lock\""));
  EXPECT_TRUE(PlayerFilesHold("door", "Left location \"demo_room\""));
  cFrame before, after;
  ASSERT_TRUE(before.Load(room));
  ASSERT_TRUE(after.Load(hall));
  // The study's brown door, then the hall's grey arch at the same place; the
  // hall's gold seal where the study is dark.
  const sFrameRgb door = before.At(120, 560), arch = after.At(120, 560);
  EXPECT_GT(door.r, door.b + 30);
  EXPECT_GT(arch.b, arch.r + 20);
  const sFrameRgb dark = before.At(512, 400), seal = after.At(512, 400);
  EXPECT_LT(dark.r + dark.g + dark.b, 30);
  EXPECT_GT(seal.r, 150);
  // Mid-dissolve both show through: the door turning to the arch, the seal
  // rising out of the dark.
  cFrame dissolving;
  ASSERT_TRUE(dissolving.Load(mid));
  const sFrameRgb blend = dissolving.At(120, 560), rising = dissolving.At(512, 400);
  EXPECT_GT(blend.b, door.b + 15);
  EXPECT_LT(blend.b, arch.b - 15);
  EXPECT_GT(rising.r, dark.r + 40);
  EXPECT_LT(rising.r + 40, seal.r);
}

// "-location demo_room" (under the title card's veil): the door fades in
// over its first 1.5 s, the lamp's light on the desk breathes, and one of the
// two birds of the set "birds" sits on the desk.
TEST_F(DemoRunTest, TheStudyFadesItsDoorInKeepsTheLampGlowingAndShowsABird) {
  const fs::path door = m_root / "room_decor.png", input = m_root / "room_decor.txt";
  const std::vector<int> frames = {20, 60, 90, 120, 150};
  std::string timeline;
  auto shotOf = [&](int frame) { return m_root / ("decor_" + std::to_string(frame) + ".png"); };
  for (int frame : frames) timeline += std::to_string(frame) + " shot " + shotOf(frame).string() + "\n";
  std::ofstream(input) << timeline;
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-location", "demo_room", "-frames", "180", "-shot", door.string(), "-input", input.string()},
                             "room_decor");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame end, early;
  ASSERT_TRUE(end.Load(door));
  ASSERT_TRUE(early.Load(shotOf(20)));
  const sFrameRgb doorEnd = end.At(120, 560), doorEarly = early.At(120, 560);
  EXPECT_GT(doorEnd.r, doorEnd.b + 15) << "the brown door";
  EXPECT_LT(3 * (doorEarly.r + doorEarly.g + doorEarly.b), doorEnd.r + doorEnd.g + doorEnd.b) << "still fading in";
  // Above the lamp's shade: warm light whose strength changes.
  int dimmest = 255, brightest = 0;
  for (int frame : frames) {
    cFrame shot;
    ASSERT_TRUE(shot.Load(shotOf(frame))) << frame;
    const sFrameRgb light = shot.At(932, 250);
    EXPECT_GT(light.r, light.b) << frame;
    dimmest = std::min(dimmest, light.r);
    brightest = std::max(brightest, light.r);
  }
  EXPECT_GT(dimmest, 10);
  EXPECT_GT(brightest, dimmest + 15);
  // The red bird or the blue one.
  const sFrameRgb bird = end.At(822, 414);
  EXPECT_TRUE(bird.r > bird.b + 30 || bird.b > bird.r + 20) << bird.r << " " << bird.g << " " << bird.b;
}

// "-location demo_room": over the desk the pointer is the lens (the desk
// opens a close-up); a click on the panel's doll once the title card and the
// first line are gone shows the next step: the "all" hint ring fades in over
// the desk, and the doll recharges.
TEST_F(DemoRunTest, ThePanelsDollShowsTheHintRingOverTheDesk) {
  const fs::path desk = m_root / "hint_desk.png", ring = m_root / "hint_ring.png";
  std::string timeline = ReadText(InputFixture("demo_hint.txt"));
  const size_t doll = timeline.find("260 move");
  ASSERT_NE(doll, std::string::npos);
  timeline.insert(doll, "250 shot " + desk.string() + "\n");
  timeline += "340 shot " + ring.string() + "\n";
  const fs::path input = m_root / "hint.txt";
  std::ofstream(input) << timeline;
  const int status =
      RunGame(MV_DEMO_PACKS_DIR, {"-location", "demo_room", "-frames", "350", "-input", input.string()}, "hint");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("hint", "Hint: \"gamehint_effect_all\" over \"desk\""));
  EXPECT_TRUE(PlayerFilesHold("hint", "Mascot: Saving state: \"nf")) << "the doll recharges";
  cFrame before, after;
  ASSERT_TRUE(before.Load(desk));
  ASSERT_TRUE(after.Load(ring));
  // The lens's pale glass at the pointer.
  const sFrameRgb lens = before.At(832, 504);
  EXPECT_GT(lens.b, 240);
  EXPECT_GT(lens.b, lens.r + 30);
  // The ring's outer circle (radius 30 about the desk's middle), clear of the
  // star's points, the lens and the desk's tooltip: the desk's brown before,
  // lit after.
  for (const auto& [x, y] : {std::pair{853, 525}, std::pair{811, 483}, std::pair{811, 525}, std::pair{832, 534}}) {
    const sFrameRgb wood = before.At(x, y), lit = after.At(x, y);
    EXPECT_LT(wood.r + wood.g + wood.b, 250) << x << "," << y;
    EXPECT_GT(lit.r + lit.g + lit.b, wood.r + wood.g + wood.b + 150) << x << "," << y;
    EXPECT_GT(lit.r, lit.b + 40) << "gold " << x << "," << y;
  }
}

// In the desk's close-up the list takes the panel; the inventory strip slides
// away while the list and the doll stay. The doll rings one listed object
// and goes away to recharge; the click on it leaves the close-up open.
TEST_F(DemoRunTest, InTheDeskCloseUpTheDollRingsAListedObjectAndTheCloseUpStays) {
  const fs::path before = m_root / "desk_before.png", after = m_root / "desk_after.png";
  std::string timeline = ReadText(InputFixture("demo_hint_desk.txt"));
  const size_t doll = timeline.find("480 move");
  ASSERT_NE(doll, std::string::npos);
  timeline.insert(doll, "470 shot " + before.string() + "\n");
  timeline += "545 shot " + after.string() + "\n";
  const fs::path input = m_root / "hint_desk.txt";
  std::ofstream(input) << timeline;
  const int status =
      RunGame(MV_DEMO_PACKS_DIR, {"-location", "demo_room", "-frames", "550", "-input", input.string()}, "hint_desk");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("hint_desk", "Ispy \"demo_ispy_desk\" started"));
  EXPECT_TRUE(PlayerFilesHold("hint_desk", "Mascot: Saving state: \"af")) << "the doll away, recharging";
  cFrame list, hinted;
  ASSERT_TRUE(list.Load(before));
  ASSERT_TRUE(hinted.Load(after));
  // "Glasses" in pale letters on the list, the strip's slots gone.
  int lettering = 0;
  for (int y = 716; y < 736; ++y)
    for (int x = 352; x < 412; ++x) lettering += list.At(x, y).r > 190 && list.At(x, y).b > 150;
  EXPECT_GT(lettering, 8) << "\"Glasses\"";
  // The desk's top still fills the middle: the close-up is open.
  const sFrameRgb top = hinted.At(400, 350);
  EXPECT_NEAR(top.r, 0x3B, 12);
  EXPECT_NEAR(top.g, 0x2A, 12);
  // The ring's outer circle on the diagonals of exactly one listed object.
  const std::pair<int, int> objects[] = {{262, 264}, {432, 484}, {602, 254}, {752, 444}, {252, 534}};
  int ringed = 0;
  for (const auto& [cx, cy] : objects) {
    int lit = 0;
    for (const auto& [dx, dy] : {std::pair{21, 21}, std::pair{-21, 21}, std::pair{21, -21}, std::pair{-21, -21}}) {
      const sFrameRgb was = list.At(cx + dx, cy + dy), now = hinted.At(cx + dx, cy + dy);
      lit += now.r + now.g + now.b > was.r + was.g + was.b + 120;
    }
    ringed += lit == 4;
  }
  EXPECT_EQ(ringed, 1);
}

// The start screen's "Scores" opens the high-scores screen over the menu with
// the demo's ten default rows; its "OK" closes it and leaves the menu as a
// run without it draws it. The player's folder is named by the product id.
TEST_F(DemoRunTest, TheScoresButtonShowsTheDefaultHighScoresAndOkClosesThem) {
  int status = RunTimeline("demo_high_scores.txt", 90, "scores");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("scores", "Menu: \"high_score\" chosen"));
  EXPECT_TRUE(fs::exists(m_root / "home_scores" / "share" / "BrenvoEntertainment" / "Drovek" / "Morvantide2CE" /
                         "Morvantide2CE.xml"));
  status = RunTimeline("demo_high_scores_back.txt", 120, "scores_back");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame scores, back, menu;
  ASSERT_TRUE(scores.Load(m_root / "scores.png"));
  ASSERT_TRUE(back.Load(m_root / "scores_back.png"));
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "menu", menu, 900, 650));

  EXPECT_GT(WhitePixels(menu, 20, 672, 220, 732), 500) << "the \"Scores\" button's lettering";
  // The score and name columns of the ten rows, over the menu's buttons.
  EXPECT_GT(WhitePixels(scores, 340, 205, 420, 520), WhitePixels(menu, 340, 205, 420, 520) + 1000) << "scores";
  EXPECT_GT(WhitePixels(scores, 550, 205, 660, 520), WhitePixels(menu, 550, 205, 660, 520) + 600) << "names";
  EXPECT_GT(DifferingPixels(scores, menu, 340, 250, 684, 520), 20000);
  EXPECT_EQ(DifferingPixels(back, menu, 340, 250, 684, 520), 0);
}

// The options window changes the sound volume at once; the configuration
// and the player's profile keep it.
TEST_F(DemoRunTest, TheOptionsWindowsSliderStepsAreKept) {
  const int status = RunTimeline("demo_options.txt", 150, "options");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  const fs::path folder = m_root / "home_options" / "share" / "BrenvoEntertainment" / "Drovek" / "Morvantide2CE";
  const std::string config = ReadText(folder / "Morvantide2CE.xml");
  EXPECT_NE(config.find("0.550000"), std::string::npos) << config;
  const std::string player = ReadText(folder / kAnnaFile);
  const float volume = 0.55f;
  EXPECT_NE(player.find(std::string(reinterpret_cast<const char*>(&volume), 4)), std::string::npos);
}

// The saved player holds the expert flag: an empty shown-tutorials list,
// tutorials on, expert on, then the empty global sound and cursor lists.
TEST_F(DemoRunTest, TheExpertChoiceOfTheOptionsWindowIsSaved) {
  const int status = RunTimeline("demo_difficulty.txt", 150, "difficulty");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("difficulty", "Options: \"expert\" chosen"));
  const fs::path folder = m_root / "home_difficulty" / "share" / "BrenvoEntertainment" / "Drovek" / "Morvantide2CE";
  const std::string player = ReadText(folder / kAnnaFile);
  const std::string expert("\0\0\0\0\x01\x01\0\0\0\0\0\0\0\0", 14);
  EXPECT_NE(player.find(expert), std::string::npos);
}

// The options window's "Support" only closes the window.
TEST_F(DemoRunTest, SupportClosesTheStartMenusOptionsWindow) {
  const int status = RunTimeline("demo_support.txt", 120, "support");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("support", "Menu extras: \"Options Menu\" closed"));
}

// From the study: the panel's menu button, the options window over the
// paused game, expert, back to the game; the saved player is an expert.
TEST_F(DemoRunTest, TheInGameMenuOpensTheOptionsOverThePausedStudy) {
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-dev", "-location", "demo_room", "-frames", "410", "-input",
                              InputFixture("demo_ingame_menu.txt").string()},
                             "ingame");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("ingame", "Ingame menu started"));
  EXPECT_TRUE(PlayerFilesHold("ingame", "Options: \"expert\" chosen"));
  EXPECT_TRUE(PlayerFilesHold("ingame", "Ingame menu stopped"));
  const std::string player = ReadText(m_root / "home_ingame" / "share" / "BrenvoEntertainment" / "Drovek" /
                                      "Morvantide2CE" / kAnnaFile);
  EXPECT_NE(player.find(std::string("\0\0\0\0\x01\x01", 6)), std::string::npos);
}

// A click on the study's owl runs its script's "movie": the game's window
// popup "owl_popup" stands over the study, its blue panel and its line.
TEST_F(DemoRunTest, TheOwlsClickShowsItsWindowPopupOverTheStudy) {
  const fs::path png = m_root / "owl.png";
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-location", "demo_room", "-frames", "200", "-shot", png.string(), "-input",
                              InputFixture("demo_owl_popup.txt").string()},
                             "owl");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame shot;
  ASSERT_TRUE(shot.Load(png));
  int blue = 0, pale = 0;
  for (int y = 270; y < 300; ++y)
    for (int x = 300; x < 380; ++x) blue += shot.At(x, y).b > 60 && shot.At(x, y).b > shot.At(x, y).r + 20;
  for (int y = 355; y < 395; ++y)
    for (int x = 282; x < 742; ++x) pale += shot.At(x, y).r > 190 && shot.At(x, y).g > 190;
  EXPECT_GT(blue, 2000) << "the popup's panel (the study is dark there)";
  EXPECT_GT(pale, 100) << "the popup's line";
}

// Enter answers "Yes": the game ends with code 0 at once, long before its
// frame limit, so the end shot is never written.
TEST_F(DemoRunTest, QuitThenEnterEndsTheGameBeforeTheFrameLimit) {
  const int status = RunTimeline("quit_enter.txt", 120, "enter");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_FALSE(fs::exists(m_root / "enter.png")) << "the run reached its frame limit";
  EXPECT_TRUE(PlayerFilesHold("enter", "Main menu: quit asked"));
  EXPECT_TRUE(PlayerFilesHold("enter", "Main menu: quitting"));
}

TEST_F(DemoRunTest, ShotLinesWriteTheFramesTheyName) {
  fs::path first = m_root / "first frame.png", hover = m_root / "hover.png";
  std::string timeline = ReadText(InputFixture("demo_menu.txt"));
  const size_t click = timeline.find("180 click");
  ASSERT_NE(click, std::string::npos);
  timeline.insert(click, "170 shot " + hover.string() + "\n");
  timeline = "0 shot " + first.string() + "\n" + timeline;
  fs::path input = m_root / "shots.txt";
  std::ofstream(input) << timeline;
  int status = RunGame(MV_DEMO_PACKS_DIR, {"-frames", "600", "-input", input.string()}, "shots");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame start, over;
  ASSERT_TRUE(start.Load(first));
  ASSERT_TRUE(over.Load(hover));
  EXPECT_EQ(over.Width(), 1024);
  EXPECT_EQ(over.Height(), 768);
  // At frame 170 the pointer stands on "Quit", which is lit.
  sFrameRgb quit = over.At(430, 476), options = over.At(430, 396);
  EXPECT_GT(quit.r + quit.g + quit.b, options.r + options.g + options.b + 60);
}

// "-dev" reads the twelve slots written beside the packs; the save-slots
// window pages by drag and key, and OK closes it.
TEST_F(DemoRunTest, TheSaveSlotsWindowTurnsItsPagesAndOkClosesIt) {
  const fs::path page1 = m_root / "page1.png", page2 = m_root / "page2.png", closed = m_root / "closed.png";
  std::string timeline = ReadText(InputFixture("demo_save_slots.txt"));
  // Page 1 is taken the frame before the key: in cheat mode a held Right
  // arrow also runs that frame ten times as fast.
  for (const auto& [before, frame, shot] :
       {std::tuple{"140 key", "139", &page1}, std::tuple{"180 click", "180", &page2}}) {
    const size_t at = timeline.find(before);
    ASSERT_NE(at, std::string::npos);
    timeline.insert(at, std::string(frame) + " shot " + shot->string() + "\n");
  }
  timeline += "250 shot " + closed.string() + "\n";
  const fs::path input = m_root / "slots.txt";
  std::ofstream(input) << timeline;
  const int status = RunGame(MV_DEMO_PACKS_DIR, {"-dev", "-frames", "260", "-input", input.string()}, "slots");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame first, second, end;
  ASSERT_TRUE(first.Load(page1));
  ASSERT_TRUE(second.Load(page2));
  ASSERT_TRUE(end.Load(closed));
  // White text in the window's fourth and fifth name rows: page 1 has Slot 09
  // and 10 there, page 2 only Slot 11 and 12 above them.
  auto whiteInRows = [](const cFrame& frame) {
    int white = 0;
    for (int y = 360; y < 440; ++y)
      for (int x = 440; x < 590; ++x) {
        const sFrameRgb c = frame.At(x, y);
        if (c.r + c.g + c.b > 600) ++white;
      }
    return white;
  };
  EXPECT_GT(whiteInRows(first), 20);
  EXPECT_EQ(whiteInRows(second), 0);
  // The window's gold frame stands at x 258 (below the swinging banner) until
  // OK closes it.
  auto gold = [](const sFrameRgb& c) { return c.r > 150 && c.g > 100 && c.b < 100; };
  EXPECT_TRUE(gold(second.At(258, 620)));
  EXPECT_FALSE(gold(end.At(258, 620)));
}

// Each bad timeline: one line naming the file and line, code 2, and no
// configuration, log or lock in the player's folder.
TEST_F(DemoRunTest, ABadTimelineEndsWithCode2BeforeAnythingIsWritten) {
  m_seedPlayer = false;
  const std::pair<std::string, std::string> cases[] = {
      {"bad_verb.txt", ":3: unknown verb \"jump\""},
      {"bad_frame_back.txt", ":3: frame 3 goes back (the line before is frame 5)"},
      {"bad_number.txt", ":1: \"ten\" is not a number"},
      {"bad_scan_code.txt", ":3: scan code 300 is outside 1..255"},
      {"bad_coordinate.txt", ":1: coordinate 20000 is outside -10000..10000"},
      {"missing.txt", ": cannot be read (No such file or directory)"},
  };
  int index = 0;
  for (const auto& [file, error] : cases) {
    SCOPED_TRACE(file);
    const std::string tag = "bad" + std::to_string(index++);
    const std::string path = InputFixture(file).string();
    int status = RunGame(MV_DEMO_PACKS_DIR, {"-frames", "60", "-input", path}, tag);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status << "\n" << m_lastOutput;
    EXPECT_NE(m_lastOutput.find(path + error), std::string::npos) << m_lastOutput;
    EXPECT_EQ(std::count(m_lastOutput.begin(), m_lastOutput.end(), '\n'), 1) << m_lastOutput;
    EXPECT_TRUE(EntriesBelow(m_root / ("home_" + tag)).empty());
  }
}

// Two runs on one per-user folder: the first leaves the profile list and the
// first player's file; with a byte of that file flipped, the second shows the
// damaged-profile window over the start screen, keeps the old bytes beside
// the file and saves the player anew.
TEST_F(DemoRunTest, TheFirstPlayerIsSavedAndADamagedProfileIsKeptAndReported) {
  const fs::path folder = m_root / "home_profile" / kPlayerFolder;
  const fs::path player = folder / kAnnaFile;
  cFrame plain, reported;
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "profile", plain, 900, 650));
  ASSERT_TRUE(fs::exists(folder / "profiles.data"));
  ASSERT_TRUE(fs::exists(player));

  std::string bytes = ReadText(player);
  ASSERT_GT(bytes.size(), 12u);
  bytes[12] = static_cast<char>(bytes[12] ^ 0x10);
  std::ofstream(player, std::ios::binary | std::ios::trunc) << bytes;
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "profile", reported, 900, 650));
  EXPECT_EQ(ReadText(fs::path(player.string() + ".damaged")), bytes);
  EXPECT_TRUE(fs::exists(player));
  EXPECT_NE(ReadText(player), bytes);

  // The window's veil dims the title; its blue panel stands in the middle.
  auto brightness = [](const cFrame& frame) {
    long sum = 0;
    for (int y = 85; y < 125; ++y)
      for (int x = 390; x < 640; ++x) sum += frame.At(x, y).r + frame.At(x, y).g + frame.At(x, y).b;
    return sum;
  };
  EXPECT_LT(brightness(reported) * 10, brightness(plain) * 7) << "title dimmed";
  const sFrameRgb panel = reported.At(600, 400);
  EXPECT_GT(panel.b, panel.r + 30) << panel.r << " " << panel.g << " " << panel.b;
  int differing = 0;
  for (int y = 250; y < 520; ++y)
    for (int x = 250; x < 770; ++x) {
      sFrameRgb a = plain.At(x, y), b = reported.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++differing;
    }
  EXPECT_GT(differing, 20000);
}
// Without "-nointro" the start-up logos and the intro movie play before the
// start menu first shows, then the menu over black; Escape skips the movie.
// The movie keeps the sound's wall-clock time, so under load it may end by
// itself before the Escape: the log tells the order, the last frame the menu.
TEST_F(DemoRunTest, TheIntroMoviePlaysBeforeTheMenuAndEscapeSkipsIt) {
  m_skipIntro = false;
  cFrame skipped;
  ASSERT_EQ(RunTimeline("intro_escape.txt", 265, "skipped"), 0);
  EXPECT_EQ(m_lastOutput.find("Error: "), std::string::npos) << m_lastOutput;
  const size_t logo = m_lastOutput.find("GameLogo: texture not found");
  const size_t playing = m_lastOutput.find("Intro movie: playing");
  const size_t done = m_lastOutput.find("Intro movie: done");
  ASSERT_NE(done, std::string::npos) << m_lastOutput;
  EXPECT_LT(logo, playing);
  EXPECT_LT(playing, done);
  ASSERT_TRUE(skipped.Load(m_root / "skipped.png"));
  EXPECT_LT(skipped.At(512, 10).b, 30) << "the menu over black";
  EXPECT_GT(skipped.LitPixels(390, 85, 640, 125), 300) << "title text";
}

// A first run: the name prompt takes "Anna", then "Quit" and "Yes" end the
// game before its frame limit with Anna's profile saved. The next run greets
// her and asks nothing.
TEST_F(DemoRunTest, AFirstRunAsksForANameAndTheNextGreetsThePlayer) {
  m_seedPlayer = false;
  const fs::path end = m_root / "first_end.png";
  int status = RunGame(MV_DEMO_PACKS_DIR,
                       {"-frames", "900", "-shot", end.string(), "-input", InputFixture("first_run.txt").string()},
                       "first");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_FALSE(fs::exists(end)) << "the run reached its frame limit";
  EXPECT_TRUE(PlayerFilesHold("first", "Main menu: asking for a player name"));
  EXPECT_TRUE(fs::exists(m_root / "home_first" / kPlayerFolder / kAnnaFile));

  cFrame next;
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "first", next, 900, 650));
  EXPECT_EQ(m_lastOutput.find("asking for a player name"), std::string::npos) << m_lastOutput;
  EXPECT_GT(next.LitPixels(380, 572, 644, 596), 100) << "the welcome line";
}

}  // namespace

namespace {

// Pixels of the box in the brass of the key picture (#D8A838).
int BrassPixels(const cFrame& frame, int x0, int y0, int x1, int y1) {
  int brass = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const sFrameRgb c = frame.At(x, y);
      brass += c.r > 180 && c.g > 130 && c.g < 200 && c.b < 100;
    }
  return brass;
}

}  // namespace

// "-inv key" with "-location": the key waits in the strip's first slot; a
// click there puts it on the pointer, leaving the slot empty.
TEST_F(DemoRunTest, TheInventorySwitchPutsTheKeyInTheStripAndAClickCarriesIt) {
  const fs::path strip = m_root / "inv_strip.png", carry = m_root / "inv_carry.png";
  int status = RunGame(MV_DEMO_PACKS_DIR,
                       {"-location", "demo_room", "-inv", "key", "-frames", "60", "-shot", strip.string()}, "inv_strip");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  status = RunGame(MV_DEMO_PACKS_DIR,
                   {"-location", "demo_room", "-inv", "key", "-frames", "220", "-shot", carry.string(), "-input",
                    InputFixture("demo_inventory.txt").string()},
                   "inv_carry");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("inv_strip", "Adding item on loading location from profile: key"));
  cFrame before, after;
  ASSERT_TRUE(before.Load(strip));
  ASSERT_TRUE(after.Load(carry));
  EXPECT_GT(BrassPixels(before, 180, 690, 245, 746), 100) << "the key in the first slot";
  EXPECT_EQ(BrassPixels(after, 180, 690, 245, 746), 0) << "the slot while the key is carried";
  EXPECT_GT(BrassPixels(after, 360, 470, 440, 530), 50) << "the key at the pointer";
}

namespace {

// Pixels of the box near the colour (each channel within 24).
int PixelsNear(const cFrame& frame, const sFrameRgb& colour, int x0, int y0, int x1, int y1) {
  int near = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const sFrameRgb c = frame.At(x, y);
      near += std::abs(c.r - colour.r) < 24 && std::abs(c.g - colour.g) < 24 && std::abs(c.b - colour.b) < 24;
    }
  return near;
}

// A string as the save format writes it: its length, then its bytes.
std::string SavedString(const std::string& text) {
  const auto length = static_cast<uint32_t>(text.size());
  return std::string(reinterpret_cast<const char*>(&length), 4) + text;
}

std::string SavedU32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

}  // namespace

// The altar's spirits game, headless: the three spirits clicked in the
// close-up each fly into their silhouettes; after the third the list ends,
// the panel shows the inventory strip again and the spirits wait in it. The
// saved close-up record counts each spirit twice (its silhouette and the
// found unit) and no hidden-object record is left.
TEST_F(DemoRunTest, TheAltarsThreeSpiritsFillTheirSilhouettesAndTheStripComesBack) {
  const fs::path shot = m_root / "spirits.png";
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-location", "demo_ispy_altar", "-frames", "330", "-shot", shot.string(), "-input",
                              InputFixture("demo_spirits.txt").string()},
                             "spirits");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("spirits", "Ispy \"demo_ispy_altar\" started"));
  EXPECT_TRUE(PlayerFilesHold("spirits", "Ispy \"demo_ispy_altar\" finished"));
  for (const char* spirit : {"spirit_a", "spirit_b", "spirit_c"})
    EXPECT_TRUE(PlayerFilesHold("spirits", std::string("Adding inventory item: ") + spirit + " #1, style=\"\", fly=yes"))
        << spirit;

  const std::string saved = PlayerFolderText(m_root / "home_spirits");
  std::string counted = "\x01" + SavedU32(3);
  for (const char* spirit : {"spirit_a", "spirit_b", "spirit_c"}) counted += SavedString(spirit) + SavedU32(2);
  EXPECT_NE(saved.find(counted), std::string::npos) << "the close-up's counted spirits";
  EXPECT_EQ(saved.find(SavedString("demo_ispy_altar") + SavedString("spirits")), std::string::npos)
      << "the hidden-object record";

  cFrame frame;
  ASSERT_TRUE(frame.Load(shot));
  // The strip's own "Menu" button, and the three spirits in its first slots.
  int menu = 0;
  for (int y = 702; y < 734; ++y)
    for (int x = 846; x < 938; ++x) menu += frame.At(x, y).b > frame.At(x, y).r + 40;
  EXPECT_GT(menu, 300) << "the inventory strip's Menu button";
  EXPECT_GT(PixelsNear(frame, {156, 200, 240}, 182, 690, 242, 750), 300) << "spirit_a";
  EXPECT_GT(PixelsNear(frame, {168, 224, 160}, 262, 690, 322, 750), 300) << "spirit_b";
  EXPECT_GT(PixelsNear(frame, {208, 168, 240}, 342, 690, 402, 750), 300) << "spirit_c";
}

// The hall's end, headless: the seal's minigame uncovers the altar, whose
// close-up plays the spirits game; the found spirits are carried from the
// strip onto the stone, and after the third the hall shows its end card.
TEST_F(DemoRunTest, TheSpiritsSetOnTheAltarsStoneEndTheHallWithItsCard) {
  const fs::path shot = m_root / "hall_end.png";
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-location", "demo_hall", "-frames", "1120", "-shot", shot.string(), "-input",
                              InputFixture("demo_hall_spirits.txt").string()},
                             "hall_end");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("hall_end", "Ispy \"demo_ispy_altar\" finished"));
  EXPECT_EQ(CountOf(PlayerFolderText(m_root / "home_hall_end"), "Clicked on: stone"), 3);
  cFrame frame;
  ASSERT_TRUE(frame.Load(shot));
  // The card's parchment, and its two dark lines of text.
  EXPECT_GT(PixelsNear(frame, {215, 194, 150}, 250, 220, 775, 545), 50000) << "the end card";
  int lettering = 0;
  for (int y = 312; y < 362; ++y)
    for (int x = 318; x < 706; ++x) lettering += frame.At(x, y).r < 120;
  EXPECT_GT(lettering, 300) << "the card's text";
}

// The whole chapter, headless, from the start menu back to it: the desk's
// finds and its key, the key on the chest, the note's story and movie, the
// door's code, the hall's seal and the spirits on the altar's stone, the end
// card, which finishes the game (the menu opens the bonus chapter). The
// log keeps the way; shots show the key in the strip, the note's movie,
// the note's sheet with the code, the hall and the end card.
TEST_F(DemoRunTest, TheWholeChapterPlaysFromTheStartMenuBackToIt) {
  const fs::path input = TimelineShootingHere("demo_chapter.txt", "chapter");
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-frames", "4720", "-shot", (m_root / "chapter_menu.png").string(), "-input",
                              input.string()},
                             "chapter");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  // Every menu report has its token, and the looping sounds paused by the
  // note's movie and the end card resume without a seek past their end.
  for (const char* fault : {"invalide token", "ogg seek error"})
    EXPECT_EQ(m_lastOutput.find(fault), std::string::npos) << fault;
  const std::string played = PlayerFolderText(m_root / "home_chapter");
  // The heroine's line on the note says something: no empty bubble.
  for (const char* step : {"Ispy \"demo_ispy_desk\" finished", "Clicked on: key", "Clicked on: note",
                           "A note in the keeper's hand.",
                           "Command to show dialog \"demo_story\"", "Stopping location \"demo_lock\"",
                           "Left location \"demo_room\"", "Ispy \"demo_ispy_altar\" finished",
                           "Left location \"demo_hall\""})
    EXPECT_NE(played.find(step), std::string::npos) << step;
  EXPECT_EQ(CountOf(played, "Clicked on: stone"), 3);
  // The chapter's end finished the game: the menu began the bonus chapter
  // anew, and its message was shown.
  for (const auto& [variable, value] : {std::pair<const char*, const char*>{"game_finished", "true"},
                                        {"ce_mode", "true"}, {"se_end_message_shown", "1"}})
    EXPECT_NE(played.find(SavedString(variable) + SavedString(value)), std::string::npos) << variable;

  cFrame key, note, noteForm, hall, end, back, menu;
  ASSERT_TRUE(key.Load(m_root / "chapter_key.png"));
  ASSERT_TRUE(note.Load(m_root / "chapter_note.png"));
  ASSERT_TRUE(noteForm.Load(m_root / "chapter_note_form.png"));
  ASSERT_TRUE(hall.Load(m_root / "chapter_hall.png"));
  ASSERT_TRUE(end.Load(m_root / "chapter_end.png"));
  ASSERT_TRUE(back.Load(m_root / "chapter_menu.png"));
  EXPECT_GT(BrassPixels(key, 180, 690, 245, 746), 100) << "the key in the strip's first slot";
  EXPECT_GT(PixelsNear(note, {231, 216, 175}, 100, 100, 924, 400), 150000) << "the note's parchment";
  // After the movie the note's sheet lies over the dimmed study: parchment in
  // the middle, none beside it, and the code's dark figures on it.
  EXPECT_GT(PixelsNear(noteForm, {231, 216, 175}, 330, 260, 694, 510), 80000) << "the note's sheet";
  EXPECT_EQ(PixelsNear(noteForm, {231, 216, 175}, 20, 260, 300, 510), 0) << "the study beside the sheet";
  EXPECT_GT(PixelsNear(noteForm, {58, 36, 24}, 470, 340, 554, 380), 25) << "the code on the sheet";
  const sFrameRgb arch = hall.At(120, 560), seal = hall.At(530, 400);
  EXPECT_GT(arch.b, arch.r + 20) << "the hall's grey arch";
  EXPECT_GT(seal.r, seal.b + 60) << "the hall's gold seal";
  EXPECT_GT(PixelsNear(end, {215, 194, 150}, 250, 220, 775, 545), 50000) << "the end card";
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "menu", menu, 20, 20));
  EXPECT_EQ(DifferingPixels(back, menu, 340, 365, 684, 520), 0) << "the start menu's panel";
}
