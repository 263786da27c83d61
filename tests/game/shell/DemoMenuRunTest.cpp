// Headless runs of the demo's start: the switches, the start menu and its
// windows (quit, options, high scores, save slots), the intro movie, the
// first player's name and the profiles kept between runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "DemoRunFixture.h"
#include "shell/Game.h"

namespace {

using namespace demorun;

class DemoMenuRunTest : public DemoRunTest {};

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
TEST_F(DemoMenuRunTest, PacksAndSourceFolderDrawTheSameStartScreen) {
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
  // The scene's effects play while the menu stands ("main"): the title's
  // sparkle glitters in its box under the title text.
  EXPECT_GT(packed.LitPixels(282, 128, 742, 160), 20) << "title sparkle";
  // (The strategy guide's line stands below it.)
  EXPECT_EQ(packed.LitPixels(0, 130, 180, 570), 0) << "nothing left of the banners";
  // The cursor's arrow at the pointer, on the black background.
  EXPECT_GT(packed.LitPixels(898, 648, 925, 680), 40) << "cursor";
  EXPECT_EQ(packed.LitPixels(860, 600, 890, 640), 0);
  // Grey smoke rises from the brick chimney at the right.
  const sFrameRgb brick = packed.At(912, 540);
  EXPECT_GT(brick.r, brick.b + 20) << brick.r << " " << brick.g << " " << brick.b;
  int smoke = 0;
  for (int y = 420; y < 488; ++y)
    for (int x = 870; x < 960; ++x) {
      const sFrameRgb c = packed.At(x, y);
      smoke += c.r > 50 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
    }
  EXPECT_GT(smoke, 40) << "chimney smoke";
  // The portal's pale blue glow at the upper right.
  int glow = 0;
  for (int y = 210; y < 310; ++y)
    for (int x = 880; x < 980; ++x) {
      const sFrameRgb c = packed.At(x, y);
      glow += c.b > 90 && c.b >= c.r;
    }
  EXPECT_GT(glow, 300) << "portal glow";
  // The "options" button's face is blue.
  sFrameRgb options = packed.At(430, 396);
  EXPECT_GT(options.b, options.r + 30) << options.r << " " << options.g << " " << options.b;
}

// The start scene's "title_sparkle" loads the "menu_sparkle" emitter (two
// emitters) from the packs and from the source folder; nothing logs an error.
TEST_F(DemoMenuRunTest, TheTitleSparkleEmitterLoadsFromPacksAndSource) {
  const std::pair<const char*, const char*> runs[] = {{MV_DEMO_PACKS_DIR, "packs"}, {MV_DEMO_SOURCE_DIR, "source"}};
  for (const auto& [folder, tag] : runs) {
    const int status = RunGame(folder, {"-frames", "3"}, std::string("sparkle_") + tag);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tag << " status " << status;
    EXPECT_NE(m_lastOutput.find("Emitter \"menu_sparkle\": 2 emitters"), std::string::npos) << tag << "\n" << m_lastOutput;
    EXPECT_EQ(m_lastOutput.find("Error: "), std::string::npos) << tag << "\n" << m_lastOutput;
  }
}

// The pointer over the "quit" button lights it up.
TEST_F(DemoMenuRunTest, TheButtonUnderThePointerLightsUp) {
  cFrame frame;
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "hover", frame, 560, 470));
  sFrameRgb quit = frame.At(430, 476), options = frame.At(430, 396);
  EXPECT_GT(quit.r + quit.g + quit.b, options.r + options.g + options.b + 60)
      << "quit " << quit.r << " " << quit.g << " " << quit.b << ", options " << options.r << " " << options.g
      << " " << options.b;
}

// With the developer overlay on, the frame-rate line stands at the top left.
TEST_F(DemoMenuRunTest, TheStatisticsOverlayPrintsAtTheTopLeft) {
  cFrame plain, stats;
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "plain", plain, 900, 650));
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "stats", stats, 900, 650, {"-stats"}));
  EXPECT_EQ(plain.LitPixels(0, 0, 300, 24), 0);
  EXPECT_GT(stats.LitPixels(0, 0, 300, 24), 200);
}

// The replay of README on a fresh home: the name prompt takes "Nia", typed
// with each key rolled into the next, and the walk through the menu ends on
// "Quit" and "Yes" at frame 431, long before the frame limit (whose end shot
// is never written).
TEST_F(DemoMenuRunTest, ATimelineThatClicksQuitEndsTheRunEarly) {
  m_seedPlayer = false;
  fs::path end = m_root / "end.png";
  int status = RunGame(MV_DEMO_PACKS_DIR,
                       {"-frames", "600", "-shot", end.string(), "-input", InputFixture("demo_menu.txt").string()},
                       "quit");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_FALSE(fs::exists(end)) << "the run reached its frame limit";
  EXPECT_TRUE(PlayerFilesHold("quit", "Main menu: new player \"Nia\""));
  EXPECT_TRUE(fs::exists(m_root / "home_quit" / kPlayerFolder / "7810597.profile")) << "Nia's file";
  EXPECT_TRUE(PlayerFilesHold("quit", "Main menu: quit asked"));
  EXPECT_TRUE(PlayerFilesHold("quit", "Main menu: quitting"));
}

// Started in a folder without its data, the game says where it looked, what
// it missed and how to start it before it ends with code 3.
TEST_F(DemoMenuRunTest, StartedAwayFromItsDataTheGameSaysWhereItLooked) {
  m_seedPlayer = false;
  const fs::path away = m_root / "elsewhere";
  fs::create_directories(away);
  const int status = RunGame(away, {"-frames", "3"}, "away");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status << "\n" << m_lastOutput;
  for (const std::string& part : {fs::canonical(away).string(), std::string("\"data\""),
                                  std::string("\"game_config\""), std::string("scripts/play")})
    EXPECT_NE(m_lastOutput.find(part), std::string::npos) << part << "\n" << m_lastOutput;
  EXPECT_LT(m_lastOutput.find("scripts/play"), m_lastOutput.find("game_config.xml is missing!")) << m_lastOutput;
}

// "-test_load" times the nine scenes and ends at once: no loop, no save.
TEST_F(DemoMenuRunTest, TheLoadTestTimesNineScenesAndEndsWithoutSaving) {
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
TEST_F(DemoMenuRunTest, TheEmptySwitchRunsABlackScene) {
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

// "Quit" asks: the run ends on the Yes/No window and its question. Escape
// answers "No": the window fades out and the run ends on the menu as it
// stood before, pointer on "Quit".
TEST_F(DemoMenuRunTest, QuitAsksOnTheYesNoWindowAndEscapeReturnsToTheMenu) {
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
  EXPECT_GT(WhitePixels(asking, 360, 348, 404, 370), 25) << "the question";
  EXPECT_GT(WhitePixels(asking, 410, 288, 614, 318), 200) << "the title";
  EXPECT_GT(WhitePixels(asking, 370, 448, 455, 470), 100) << "\"Yes\"";
  EXPECT_GT(WhitePixels(asking, 570, 448, 655, 470), 100) << "\"No\"";
  EXPECT_EQ(WhitePixels(menu, 360, 348, 404, 370), 0);
  // Where the window stood, the menu as a run without the question draws it
  // (the box leaves out the swinging banners).
  EXPECT_EQ(DifferingPixels(escaped, menu, 340, 250, 684, 520), 0);
  EXPECT_GT(DifferingPixels(asking, menu, 340, 250, 684, 520), 20000);
}

// The start screen's "Scores" opens the high-scores screen over the menu with
// the demo's ten default rows; its "OK" closes it and leaves the menu as a
// run without it draws it. The player's folder is named by the product id.
TEST_F(DemoMenuRunTest, TheScoresButtonShowsTheDefaultHighScoresAndOkClosesThem) {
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

// The start screen's "Credits" rolls the credits over the menu; they close
// by themselves after their 6 s and leave the menu as a run without them
// draws it, taking clicks again ("Quit" asks).
TEST_F(DemoMenuRunTest, TheCreditsRollOverTheMenuAndGiveItBack) {
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-frames", "520", "-input", TimelineShootingHere("demo_credits.txt", "credits").string()},
                             "credits");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("credits", "Main menu: credits"));
  EXPECT_TRUE(PlayerFilesHold("credits", "Main menu: quit asked")) << "the menu takes clicks again";
  cFrame roll, rolled, back, menu;
  ASSERT_TRUE(roll.Load(m_root / "credits_roll.png"));
  ASSERT_TRUE(rolled.Load(m_root / "credits_rolled.png"));
  ASSERT_TRUE(back.Load(m_root / "credits_back.png"));
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "menu", menu, 900, 650));

  // The roll's lines over the dark veil, low on the screen, and three
  // seconds later in its upper part: they roll.
  EXPECT_GT(WhitePixels(roll, 330, 400, 700, 570), 300) << "the roll's lines";
  EXPECT_GT(WhitePixels(rolled, 330, 80, 700, 250), 300) << "the lines rolled up";
  EXPECT_EQ(WhitePixels(rolled, 330, 400, 700, 570), 0) << "nothing left below";
  const sFrameRgb panel = roll.At(512, 396);
  EXPECT_LT(panel.b, 40) << "no \"Options\" button under the veil";
  EXPECT_EQ(DifferingPixels(back, menu, 340, 250, 684, 520), 0);
}

// The options window changes the sound volume at once; the configuration
// and the player's profile keep it.
TEST_F(DemoMenuRunTest, TheOptionsWindowsSliderStepsAreKept) {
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
TEST_F(DemoMenuRunTest, TheExpertChoiceOfTheOptionsWindowIsSaved) {
  const int status = RunTimeline("demo_difficulty.txt", 150, "difficulty");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("difficulty", "Options: \"expert\" chosen"));
  const fs::path folder = m_root / "home_difficulty" / "share" / "BrenvoEntertainment" / "Drovek" / "Morvantide2CE";
  const std::string player = ReadText(folder / kAnnaFile);
  const std::string expert("\0\0\0\0\x01\x01\0\0\0\0\0\0\0\0", 14);
  EXPECT_NE(player.find(expert), std::string::npos);
}

// The options window's "Support" only closes the window; its "About" closes
// it and opens the about window.
TEST_F(DemoMenuRunTest, SupportClosesTheStartMenusOptionsWindowAndAboutOpensTheAboutWindow) {
  const int status = RunTimeline("demo_support.txt", 260, "support");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("support", "Menu extras: \"Options Menu\" closed"));
  EXPECT_TRUE(PlayerFilesHold("support", "Menu extras: about window"));
}

// Enter answers "Yes": the game ends with code 0 at once, long before its
// frame limit, so the end shot is never written.
TEST_F(DemoMenuRunTest, QuitThenEnterEndsTheGameBeforeTheFrameLimit) {
  const int status = RunTimeline("quit_enter.txt", 120, "enter");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_FALSE(fs::exists(m_root / "enter.png")) << "the run reached its frame limit";
  EXPECT_TRUE(PlayerFilesHold("enter", "Main menu: quit asked"));
  EXPECT_TRUE(PlayerFilesHold("enter", "Main menu: quitting"));
}

TEST_F(DemoMenuRunTest, ShotLinesWriteTheFramesTheyName) {
  m_seedPlayer = false;  // the timeline names its player
  fs::path first = m_root / "first frame.png", hover = m_root / "hover.png";
  std::string timeline = ReadText(InputFixture("demo_menu.txt"));
  const size_t click = timeline.find("370 click");
  ASSERT_NE(click, std::string::npos);
  timeline.insert(click, "360 shot " + hover.string() + "\n");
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
  // At frame 360 the pointer stands on "Quit", which is lit.
  sFrameRgb quit = over.At(430, 476), options = over.At(430, 396);
  EXPECT_GT(quit.r + quit.g + quit.b, options.r + options.g + options.b + 60);
}

// "-dev" reads the twelve slots written beside the packs; the save-slots
// window pages by drag and key, and OK closes it.
TEST_F(DemoMenuRunTest, TheSaveSlotsWindowTurnsItsPagesAndOkClosesIt) {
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
TEST_F(DemoMenuRunTest, ABadTimelineEndsWithCode2BeforeAnythingIsWritten) {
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
TEST_F(DemoMenuRunTest, TheFirstPlayerIsSavedAndADamagedProfileIsKeptAndReported) {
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
TEST_F(DemoMenuRunTest, TheIntroMoviePlaysBeforeTheMenuAndEscapeSkipsIt) {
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

// The first start-up logo fades in over its first half second, then stands.
TEST_F(DemoMenuRunTest, TheFirstLogoFadesInThenStands) {
  m_skipIntro = false;
  std::vector<long> light;
  for (const int frames : {10, 40, 90}) {
    const std::string tag = "logo" + std::to_string(frames);
    const fs::path png = m_root / (tag + ".png");
    const int status = RunGame(MV_DEMO_PACKS_DIR, {"-frames", std::to_string(frames), "-shot", png.string()}, tag);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
    cFrame frame;
    ASSERT_TRUE(frame.Load(png));
    long sum = 0;
    for (int y = 200; y < 568; ++y)
      for (int x = 200; x < 824; ++x) sum += frame.At(x, y).r + frame.At(x, y).g + frame.At(x, y).b;
    light.push_back(sum);
  }
  EXPECT_LT(light[0] * 2, light[1]) << "still fading in at frame 10";
  EXPECT_EQ(light[1], light[2]) << "standing from frame 40 to 90";
}

// A first run: the name prompt takes "Anna", then "Quit" and "Yes" end the
// game before its frame limit with Anna's profile saved. The next run greets
// her and asks nothing.
TEST_F(DemoMenuRunTest, AFirstRunAsksForANameAndTheNextGreetsThePlayer) {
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
