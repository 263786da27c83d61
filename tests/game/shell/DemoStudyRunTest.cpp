// Headless runs in the keeper's study: its scene and panel, the desk's
// hidden-object list, the inventory, the diary, the lock and the door to the
// hall, and leaving and resuming the study.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoStudyRunTest : public DemoRunTest {};

// "-location" without a name starts a new game where "startup.txt" beside
// the packs says (the study, its line break cut); quitting there stores the
// room once, then saves.
TEST_F(DemoStudyRunTest, TheLocationSwitchWithoutANameStartsWhereStartupTxtSays) {
  const int status = RunGame(MV_DEMO_PACKS_DIR, {"-location", "-frames", "120"}, "startup_txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  const std::string log = PlayerFolderText(m_root / "home_startup_txt");
  EXPECT_EQ(CountOf(log, "Stopping location \"demo_room\""), 1) << log;
  const size_t stored = log.find("Stopping location"), saving = log.find("Saving..."), saved = log.find("Saved on Exit");
  EXPECT_LT(stored, saving);
  EXPECT_LT(saving, saved);
  EXPECT_NE(saved, std::string::npos);
}

// "Play" fades the start menu out behind the working form and shows the
// keeper's study; Escape opens the in-game menu, whose "Main menu" leaves it
// (the player's state is saved) and the run ends on the menu as a run
// without the game draws it.
TEST_F(DemoStudyRunTest, PlayShowsTheStudyAndTheInGameMenuLeavesItForTheMenu) {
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
TEST_F(DemoStudyRunTest, TheStudyShowsTheLockedPanelStripAlongTheBottom) {
  int status = RunTimeline("demo_panel.txt", 280, "panel");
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
// leads home to "pellacorn", whose first visit asks whether help is wanted;
// "No" makes the player an expert (the door in the middle of the last
// frame). The saved profile keeps the unlocked panel, the location left and
// the expert flag.
TEST_F(DemoStudyRunTest, TheHouseOnTheUnlockedPanelLeadsHome) {
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-dev", "-location", "demo_room", "-frames", "400", "-shot",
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
  EXPECT_TRUE(PlayerFilesHold("house", "Help asked: no (expert)"));
  // An empty shown-tutorials list, tutorials on, expert on, then the empty
  // global sound and cursor lists.
  EXPECT_NE(profile.find(std::string("\0\0\0\0\x01\x01\0\0\0\0\0\0\0\0", 14)), std::string::npos);
}

// The door's lock on its own: the keeper's code pressed on its buttons opens
// it, and the saved profile holds the lock's "lock_open".
TEST_F(DemoStudyRunTest, TheKeepersCodeOpensTheDoorsLock) {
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
TEST_F(DemoStudyRunTest, ThePanelsDiaryButtonOpensTheDiaryOnItsJournal) {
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
TEST_F(DemoStudyRunTest, TheLocationSwitchEntersTheStudyWhereAPressOnTheChestClicksIt) {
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
TEST_F(DemoStudyRunTest, ClosingTheWindowInTheStudyAndPlayingAgainResumesIt) {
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
TEST_F(DemoStudyRunTest, TheDeskListFillsThePanelAndEachFindStrikesItsLine) {
  int status = RunDeskTimeline("demo_ispy_desk.txt", 780, "desk");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("desk", "Ispy \"demo_ispy_desk\" started"));
  EXPECT_TRUE(PlayerFilesHold("desk", "Ispy \"demo_ispy_desk\" finished"));
  cFrame list, struck, end;
  ASSERT_TRUE(list.Load(m_root / "ispy_desk_list.png"));
  ASSERT_TRUE(struck.Load(m_root / "ispy_desk_struck.png"));
  ASSERT_TRUE(end.Load(m_root / "ispy_desk_end.png"));
  const auto red = [](const sFrameRgb& pixel) { return pixel.r > 140 && pixel.g < 80; };
  // "Pen" (found first, alone atop the third column) is struck at once;
  // "Glasses" (below "Cup") only once found.
  EXPECT_TRUE(red(list.At(412, 692)));
  EXPECT_FALSE(red(list.At(262, 726)));
  EXPECT_TRUE(red(struck.At(262, 726)));
  int lettering = 0;  // the pale name over the wood
  for (int y = 716; y < 736; ++y)
    for (int x = 232; x < 292; ++x) lettering += list.At(x, y).r > 190 && list.At(x, y).b > 150;
  EXPECT_GT(lettering, 8) << "\"Glasses\"";
  // Each bar spans its word, from its first letter to its last, across the
  // letters' middle ("Pen" and "Coin", which no flight's trail crosses).
  const auto pale = [](const sFrameRgb& pixel) { return pixel.r > 150 && pixel.b > 110; };
  struct sBox {
    int left = 1024, right = -1, top = 768, bottom = -1;
    void Add(int x, int y) {
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  };
  for (const auto& [word, x0, y0] : {std::tuple{"Pen", 370, 680}, std::tuple{"Coin", 50, 714}}) {
    SCOPED_TRACE(word);
    sBox letters, bar;
    for (int y = y0; y < y0 + 26; ++y)
      for (int x = x0; x < x0 + 110; ++x) {
        if (pale(struck.At(x, y))) letters.Add(x, y);
        if (red(struck.At(x, y))) bar.Add(x, y);
      }
    ASSERT_GE(bar.right, 0);
    EXPECT_NEAR(bar.left, letters.left, 3);
    EXPECT_NEAR(bar.right, letters.right, 3);
    EXPECT_NEAR(bar.top + bar.bottom, letters.top + letters.bottom, 5) << "the bar off the letters' middle";
    EXPECT_LE(bar.bottom - bar.top, 3) << "a bar that hides the letters";
  }
  // The list has closed: no strike bar is left on the panel.
  EXPECT_FALSE(red(end.At(412, 692)));
  EXPECT_FALSE(red(end.At(262, 726)));
}

// The pen's found picture flies to its line: mid-flight it crosses the
// desk's lower edge towards the panel; once it has arrived the line is struck
// and the picture is gone.
TEST_F(DemoStudyRunTest, AFoundPictureFliesToItsLineWhichIsStruckAsItArrives) {
  int status = RunDeskTimeline("demo_ispy_flight.txt", 320, "flight");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame before, flying, struck;
  ASSERT_TRUE(before.Load(m_root / "ispy_flight_before.png"));
  ASSERT_TRUE(flying.Load(m_root / "ispy_flight_mid.png"));
  ASSERT_TRUE(struck.Load(m_root / "ispy_flight_struck.png"));
  const auto picture = [](const sFrameRgb& pixel) { return pixel.r > 220 && pixel.g > 190 && pixel.b < 150; };
  const auto red = [](const sFrameRgb& pixel) { return pixel.r > 140 && pixel.g < 80; };
  EXPECT_FALSE(picture(before.At(400, 626)));
  EXPECT_TRUE(picture(flying.At(400, 626)));
  EXPECT_FALSE(picture(struck.At(400, 626)));
  EXPECT_FALSE(red(before.At(412, 692)));
  EXPECT_TRUE(red(struck.At(412, 692)));
}

// A new player's first minutes: "Play", then the desk, the chest and the
// door of the study, each a click on that object.
TEST_F(DemoStudyRunTest, PlayBuildsTheStudyWhoseDeskDoorAndChestTakeClicks) {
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
TEST_F(DemoStudyRunTest, TheStudysDoorWalksThroughItsLockToTheHall) {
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
TEST_F(DemoStudyRunTest, TheStudyFadesItsDoorInKeepsTheLampGlowingAndShowsABird) {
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

// From the study: the panel's menu button, the options window over the
// paused game, expert, back to the game; the saved player is an expert.
TEST_F(DemoStudyRunTest, TheInGameMenuOpensTheOptionsOverThePausedStudy) {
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

// From the study ("-dev"): the panel's "Guide" opens the strategy guide over
// the study; "+" twice shows page 3 with the study's chapter picture, the
// house goes home, "Close" gives the study back.
TEST_F(DemoStudyRunTest, ThePanelsGuideShowsAPageThenHomeThenTheStudyAgain) {
  const fs::path page = m_root / "guide_page.png", home = m_root / "guide_home.png", room = m_root / "guide_room.png";
  std::string timeline = ReadText(InputFixture("demo_guide.txt"));
  timeline.insert(timeline.find("550 move"), "540 shot " + page.string() + "\n");
  timeline.insert(timeline.find("610 move"), "600 shot " + home.string() + "\n");
  timeline += "700 shot " + room.string() + "\n";
  const fs::path input = m_root / "guide.txt";
  std::ofstream(input) << timeline;
  const int status =
      RunGame(MV_DEMO_PACKS_DIR, {"-dev", "-location", "demo_room", "-frames", "710", "-input", input.string()}, "guide");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame pageShot, homeShot, roomShot;
  ASSERT_TRUE(pageShot.Load(page));
  ASSERT_TRUE(homeShot.Load(home));
  ASSERT_TRUE(roomShot.Load(room));
  // Page 3: the gold frame and the brown desk of the chapter picture
  // "guide_002" (the study) on the guide's blue page.
  const sFrameRgb frame = pageShot.At(337, 394), picture = pageShot.At(420, 470), blue = pageShot.At(300, 500);
  EXPECT_GT(frame.r, 180);
  EXPECT_LT(frame.b, 100);
  EXPECT_GT(picture.r, picture.b + 20);
  EXPECT_GT(blue.b, blue.r + 30);
  // Home: the same page without the picture.
  const sFrameRgb homeThere = homeShot.At(420, 470), homePage = homeShot.At(300, 500);
  EXPECT_GT(homeThere.b, homeThere.r + 30);
  EXPECT_GT(homePage.b, homePage.r + 30);
  // The study again: no blue page where the guide stood, its brown door.
  const sFrameRgb wall = roomShot.At(300, 500), door = roomShot.At(200, 400);
  EXPECT_LT(wall.b, wall.r + 20);
  EXPECT_GT(door.r, door.b + 30);
}

// A click on the study's owl runs its script's "movie": the game's window
// popup "owl_popup" stands over the study, its blue panel and its line.
TEST_F(DemoStudyRunTest, TheOwlsClickShowsItsWindowPopupOverTheStudy) {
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

// "-inv key" with "-location": the key waits in the strip's first slot (the
// title card and the first line clicked away: the card dims the panel too); a
// click there puts it on the pointer, leaving the slot empty.
TEST_F(DemoStudyRunTest, TheInventorySwitchPutsTheKeyInTheStripAndAClickCarriesIt) {
  const fs::path strip = m_root / "inv_strip.png", carry = m_root / "inv_carry.png";
  int status = RunGame(MV_DEMO_PACKS_DIR,
                       {"-location", "demo_room", "-inv", "key", "-frames", "130", "-shot", strip.string(), "-input",
                        InputFixture("demo_inventory.txt").string()},
                       "inv_strip");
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

}  // namespace
