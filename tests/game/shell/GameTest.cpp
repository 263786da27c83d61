// The game's client on the bench: debug keys and their time scale, the
// modal report, the resource report, the pause form, saving during a switch,
// the start location and the developer start switches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "game/shell/ScreenTestSupport.h"
#include "devtools/CheatMode.h"
#include "foundation/cWin32Application.h"
#include "graphics/GSceneFormat.h"
#include "graphics/cResourceGScene.h"
#include "graphics/cStatsOverlay.h"
#include "minigame/cMinigameBase.h"
#include "support/cTestDriverPeer.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"
#include "shell/Game.h"
#include "shell/cWindowPopup.h"
#include "support/TestFolders.h"
#include "gscene_writer/GSceneWriter.h"

namespace {

using screentest::Events;
using screentest::ScreenTest;

constexpr int kKeyF1 = 0x3B, kKeyD = 0x20, kKeyF12 = 0x58, kKeyRight = 0xCD, kKeyLeft = 0xCB;
constexpr int kKeyC = 0x2E, kKeyX = 0x2D, kKeyU = 0x16;

// A "gscene" file of exactly `size` bytes: a box scene whose string pool
// carries the padding.
bool WriteSizedGScene(const std::string& path, size_t size) {
  gscene::sSceneDescription scene = gscene::MakeBoxScene();
  const uint32_t pad = scene.String("");
  // The file size is found by trial: write the scene, compare, correct the padding by the
  // difference and try again. Several rounds are allowed in case the size does not change by
  // exactly the padding added.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const size_t written = gscene::WriteGScene(scene).size();
    if (written == size) return gscene::WriteGSceneFile(scene, path);
    // The missing bytes are added to the present padding: with none so far, 100 written and 150
    // wanted, it becomes 50. The wanted size must not be below that of the unpadded scene.
    const size_t padding = scene.strings[pad].size() + size - written;
    scene.strings[pad].assign(padding, 'x');
  }
  return false;
}

class GameClientTest : public ScreenTest {
 protected:
  GameClientTest() : ScreenTest(ClientOptions()) {}
  // Static because it is called to build the base class's argument, before this object's own part
  // exists.
  static testsupport::sBenchOptions ClientOptions() {
    testsupport::sBenchOptions options = Options();
    options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/startup");
    return options;
  }
  void TearDown() override {
    // Cheat mode is global and not part of the fixture, so it is turned off here or it would stay
    // on for the tests that follow.
    SetCheatMode(false);
    ScreenTest::TearDown();
  }
  Game& Client() { return *bench.GetGame(); }

  // The lines from the first that equals `first` on, at most `count`.
  std::vector<std::string> LinesFrom(const std::string& first, size_t count) const {
    const std::vector<std::string> lines = bench.LogLines();
    auto it = std::find(lines.begin(), lines.end(), first);
    const size_t left = size_t(lines.end() - it);
    // If the line is not in the log, the iterator is at the end and nothing is left, so the result
    // is empty and the caller's size check fails.
    return std::vector<std::string>(it, it + std::min(count, left));
  }
};

TEST_F(GameClientTest, ArrowsScaleTheSceneTimeOnlyInCheatModeWhileTheCounterKeepsRealTime) {
  cGameObject* tune = bench.LoadScene("tune");
  ASSERT_NE(tune, nullptr);
  cGameObject* dial = tune->FindChild("dial");
  ASSERT_NE(dial, nullptr);
  // The playing clip serves as the clock of the scene time; the statistics overlay is read beside
  // it as the clock of real time.
  dial->GetAnimation().Play("c");
  bench.Step();
  struct sCase {
    bool cheat;
    std::vector<int> keys;
    float scale;
  };
  // The arrows count only with cheat mode on: right gives 10, left 0.1, and with both held right
  // wins.
  const sCase cases[] = {{false, {kKeyRight}, 1.0f},        {false, {kKeyLeft}, 1.0f},  {true, {}, 1.0f},
                         {true, {kKeyRight}, 10.0f},        {true, {kKeyLeft}, 0.1f},
                         {true, {kKeyLeft, kKeyRight}, 10.0f}};
  // A step of 0.005 moves the clip by 0.05 at scale 10 and by 0.0005 at scale 0.1, both far above
  // the tolerance of 0.00001.
  constexpr double kStep = 0.005;
  for (const sCase& c : cases) {
    SetCheatMode(c.cheat);
    for (int key : c.keys) bench.KeyDown(key);
    // Both clocks are read after the keys go down and before the step, so the differences cover
    // just that one step.
    const float clip = dial->GetAnimation().GetTime("c");
    const float window = Client().GetStatsOverlay()->GetWindowTime();
    bench.Step(kStep);
    EXPECT_NEAR(dial->GetAnimation().GetTime("c") - clip, kStep * c.scale, 1e-5) << c.cheat << " " << c.keys.size();
    const float counted = Client().GetStatsOverlay()->GetWindowTime();
    // The counter's window may just have started over.
    if (counted > window) EXPECT_NEAR(counted - window, kStep, 1e-5);
    for (int key : c.keys) bench.KeyUp(key);
    // A step of no length lets the releases be handled without moving the time before the next
    // case starts.
    bench.Step(0);
  }
}

// What reads the application clock in a counted run (drag samples, double
// clicks) must see frames, however slowly the machine draws them.
TEST_F(GameClientTest, ACountedRunsClockMovesASixtiethPerFrameWhateverTheWallTimeAndIsGivenBack) {
  cWin32Application* app = GetWin32Application();
  // The bench has installed a clock of its own; it is kept here to check that it is put back.
  const cApplication::ClockFn benchClock = app->GetClock();
  sGameOptions options;
  // A frame limit is what makes the run a counted one and replaces the clock.
  options.frameLimit = 100;
  {
    // Lives in a block of its own because its destructor has to give the clock back before the
    // last check.
    Game counted(options);
    // One frame runs before the first reading, so the difference covers just the three frames of
    // the loop.
    counted.Update(0.5f);
    const double first = app->GetTime();
    for (int frame = 0; frame < 3; ++frame) {
      // The sleeps add up to at least 0.09 s and the updates claim 1.5 s, yet the clock has to
      // move by 3/60 = 0.05 s. Neither of the other two may leak in.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      counted.Update(0.5f);
    }
    EXPECT_NEAR(app->GetTime() - first, 3.0 / 60.0, 1e-6);
  }
  EXPECT_EQ(app->GetClock(), benchClock);
}

TEST_F(GameClientTest, F1AndF12ActOnlyInCheatModeAndTheReportListsLoadedModelsLargestFirst) {
  const std::string folder = testfolders::MakeProcessFolder("models");
  // The report divides by a million, not by 1048576: 2000000 bytes read "2.00" and 500000 read
  // "0.50".
  ASSERT_TRUE(WriteSizedGScene(folder + "/big.gscene", 2000000));
  ASSERT_TRUE(WriteSizedGScene(folder + "/small.gscene", 500000));
  GetResourceManager()->AddFile(folder);
  // Both models are held until they are released at the end of the test, so they are loaded while
  // the report is made.
  cResource* big = GetGSceneRegistry().Find("big");
  cResource* small = GetGSceneRegistry().Find("small");
  ASSERT_TRUE(big && small);

  // The same keys are tapped first without cheat mode, where they must leave neither the
  // statistics nor a report behind.
  for (int key : {kKeyF1, kKeyF12, kKeyD, kKeyC, kKeyX}) bench.Tap(key);
  EXPECT_FALSE(Client().IsStatsShown());
  EXPECT_FALSE(bench.LogHas("beginning dumping resource list"));

  SetCheatMode(true);
  bench.Tap(kKeyF1);
  EXPECT_TRUE(Client().IsStatsShown());
  bench.Tap(kKeyF12);
  // Nine lines reach from the heading over the type and its total to the two models, each with a
  // name line and a size line, and a little beyond.
  const std::vector<std::string> report = LinesFrom("beginning dumping resource list", 9);
  ASSERT_EQ(report.size(), 9u);
  EXPECT_EQ(report[1], "resource type: gscene");
  // Only the beginning is compared, so the number of decimals in the total is left open.
  EXPECT_EQ(report[2].rfind("total size: 2.5", 0), 0u) << report[2];
  EXPECT_EQ(std::vector<std::string>(report.begin() + 3, report.begin() + 7),
            (std::vector<std::string>{"name: big", "size: 2.00", "name: small", "size: 0.50"}));
  // The report goes on with other resource types, each under a heading of its own; textures appear
  // once.
  EXPECT_EQ(bench.LogCount("resource type: itexture"), 1);
  cResourceManager::ReleaseResource(big);
  cResourceManager::ReleaseResource(small);
}

// "-autoplay PORT" is the key C as the game is made (before the start menu
// shows), so only with "-dev".
TEST_F(GameClientTest, AutoplayConnectsAsTheGameStartsOnlyInCheatMode) {
  // GetAutoPlayerConnector must still return a connector after this, since the loop uses the
  // result without a null check.
  SetAutoPlayerConnector(nullptr);
  for (const bool cheat : {false, true}) {
    SCOPED_TRACE(cheat ? "cheat mode" : "plain");
    testsupport::cTestDriverPeer peer;
    const std::string line = "-autoplay " + std::to_string(peer.Port()) + " -frames 100";
    const sGameOptions options = sGameOptions::Parse(line.c_str());
    ASSERT_EQ(options.autoplayPort, peer.Port());
    // Has to be set before the client is made, because the constructor decides whether to connect.
    SetCheatMode(cheat);
    {
      Game client(options);
      // The peer listens in both rounds, so a refused Accept in the plain round shows that the
      // client did not try.
      EXPECT_EQ(peer.Accept(), cheat);
    }
    // Checked after the client is gone: the connection belongs to the connector and outlives the
    // game, which is why each round ends with a Disconnect.
    EXPECT_EQ(GetAutoPlayerConnector()->IsConnected(), cheat);
    GetAutoPlayerConnector()->Disconnect();
  }
  // A port must fit in 16 bits, at most 65535, so 70000 is turned down and leaves 0.
  EXPECT_EQ(sGameOptions::Parse("-autoplay 70000").autoplayPort, 0);
}

TEST_F(GameClientTest, UReportsTheModalFormInEveryMode) {
  // Cheat mode is not turned on anywhere in this test, so the report has to come without it.
  bench.Tap(kKeyU);
  EXPECT_TRUE(bench.LogHas("Modal report: <none modal>"));
  auto* box = new cModalForm("box", bench.Scene()->GetDefaultCamera());
  box->Show();
  bench.Tap(kKeyU);
  EXPECT_TRUE(bench.LogHas("Modal report: \"box\" is modal"));
}

TEST_F(GameClientTest, CConnectsAndSendsTheHintButtonsCentreXDisconnects) {
  screentest::RecordingConnector connector;
  SetAutoPlayerConnector(&connector);
  ASSERT_NE(EnterGame("A"), nullptr);
  cGameObject button("hint", nullptr);
  cTransform& transform = button.GetTransform();
  // The box is symmetric around the origin, so its centre in the world is just the translation,
  // 100 and 50, which the connector is then sent.
  transform.m_localBounds = cBox3{cVector3(-10, -20, 0), cVector3(10, 20, 0)};
  cMatrix4 world;
  world.SetTranslation(100, 50, 0);
  transform.SetWorldMatrix(world);
  bool force = true;
  transform.UpdateWorld(force);
  // The local bounds were written straight into the field, so the cached world bounds are marked
  // as out of date by hand.
  transform.m_boundsDirty = true;
  panel->hint.button = &button;
  // Entering the game may have sent messages already; from here on the list holds only what the
  // taps cause.
  connector.sent.clear();
  bench.Tap(kKeyC);
  EXPECT_TRUE(connector.sent.empty()) << "not in cheat mode";
  SetCheatMode(true);
  bench.Tap(kKeyC);
  bench.Tap(kKeyX);
  // One tap of C does both jobs, connecting and then sending the hint position; X adds only the
  // disconnect.
  EXPECT_EQ(connector.sent, (std::vector<std::string>{"connect", "hint 100 50", "disconnect"}));
  // The button lives on the stack, so the panel has to let go of it before the test ends.
  panel->hint.button = nullptr;
}

TEST_F(GameClientTest, ThePauseFormShowsOnlyWhenPlayIsDeactivatedAndGoesOnActivation) {
  PauseGameForm* pause = Client().GetPauseForm();
  ASSERT_NE(pause, nullptr);
  EXPECT_NE(pause->FindChild("veil"), nullptr) << "loaded from \"pause_game\"";
  cWin32Application* app = GetWin32Application();
  app->BroadcastActive(false);
  EXPECT_EQ(pause->GetState(), gfsIdle) << "the menu is not paused";
  app->BroadcastActive(true);

  ASSERT_NE(EnterGame("A"), nullptr);
  app->BroadcastActive(false);
  EXPECT_EQ(pause->GetState(), gfsWorking);
  EXPECT_EQ(bench.Scene()->GetModalTop(), pause);
  app->BroadcastActive(true);
  // Activation only starts the disappearing; the form leaves the top of the modal forms after it
  // has had time to finish.
  EXPECT_EQ(pause->GetState(), gfsDisappear);
  bench.Run(0.5);
  EXPECT_NE(bench.Scene()->GetModalTop(), pause);
}

TEST_F(GameClientTest, SaveDuringALocationSwitchWritesTheListButNotTheProfile) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  game->GoToLocation("B", "");
  bench.Step();
  // Without this the test could pass for the wrong reason, as the save below is only held back
  // while a switch runs.
  ASSERT_TRUE(game->IsBusy());
  // Entering the game records events of its own, so the list is emptied to show just what Save
  // adds.
  Events().clear();
  Client().Save();
  EXPECT_EQ(Events(), std::vector<std::string>{});
  // The log line shows that Save did run, although no profile save was recorded.
  EXPECT_TRUE(bench.LogHas("Saving..."));
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));
  bench.Step();
  Events().clear();
  Client().Save();
  // The same call after the switch has ended saves the profile, once.
  EXPECT_EQ(Events(), std::vector<std::string>{"save"});
}

// The start location: pending, then the profile's, then "startup.txt"
// (trailing line breaks cut), then "location_1_1".
TEST_F(GameClientTest, TheStartLocationFollowsPendingThenProfileThenStartupFile) {
  const std::string folder = testfolders::MakeProcessFolder("startup");
  // The start file is looked up in the working directory, so the test moves to a folder of its
  // own.
  ASSERT_EQ(chdir(folder.c_str()), 0);
  struct sCase {
    const char* player;
    const char* stored;
    const char* pending;
    // No value means that there is no file at all, which is a different case from an empty file;
    // both end at "location_1_1".
    std::optional<std::string> file;
    const char* expected;
    const char* ceMode;  // "global.ce_mode" afterwards (a new player's is "false")
  };
  // P5 shows the profile's location winning over the file and P6 the pending one winning over
  // both. P6 also ends with the chapter mode on, while P7's pending "loc" leaves it off.
  const sCase cases[] = {
      {"P1", "", "", std::string("demo_room"), "demo_room", "false"},
      {"P2", "", "", std::string("demo_room\r\n"), "demo_room", "false"},
      {"P3", "", "", std::string(""), "location_1_1", "false"},
      {"P4", "", "", std::nullopt, "location_1_1", "false"},
      {"P5", "kept", "", std::string("demo_room"), "kept", "false"},
      {"P6", "kept", "cell", std::string("demo_room"), "cell", "true"},
      {"P7", "", "loc", std::nullopt, "loc", "false"},
  };
  for (const sCase& c : cases) {
    // Removes the file of the previous case, so a case without a file really has none.
    std::remove("startup.txt");
    // Binary mode writes "\r\n" unchanged on each platform, so the trimming is tested with exactly
    // these bytes.
    if (c.file) std::ofstream("startup.txt", std::ios::binary) << *c.file;
    const std::string name = c.player;
    // A new player for each case keeps stored locations and variables from carrying over. Widening
    // the name character by character is enough for these ASCII names.
    ASSERT_NE(bench.CreatePlayer(std::u16string(name.begin(), name.end())), nullptr);
    cGameProfile* player = GetCurrentGameProfile();
    if (*c.stored) player->SetCurrentLocation(c.stored);
    Client().SetPendingLocation(c.pending);
    Client().OnStartGame();
    EXPECT_EQ(player->GetCurrentLocation(), c.expected) << name;
    EXPECT_EQ(player->FindVariable("global.ce_mode"), c.ceMode) << name;
    // The pending location is used up by one start and would otherwise win again in the next one.
    EXPECT_EQ(Client().GetPendingLocation(), "");
  }
}

TEST_F(GameClientTest, LocationSwitchStartsANewCheatGameWithOnlyTheNamedItems) {
  // The item and the variable are there to be lost: a new game has to clear both.
  profile->AddInventoryItem("old", 1);
  profile->GetVariable("global.marker") = "set";
  Game::StartHandler out;
  // Run returns false because nothing is shown in place of the normal start, but it fills the
  // start handler. "x-y" is left out of the inventory, and "rope" after it is still taken.
  EXPECT_FALSE(Client().Run({"-location", "L", "-inv", "key", "x-y", "rope"}, Game::StartHandler(), out));
  EXPECT_TRUE(IsCheatMode());
  EXPECT_TRUE(out);
  EXPECT_EQ(Client().GetPendingLocation(), "L");
  std::vector<std::string> held;
  for (const auto& entry : profile->GetInventory()) held.push_back(entry.first);
  // Sorted because the order of the inventory is not what is tested.
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, (std::vector<std::string>{"key", "rope"}));
  EXPECT_EQ(profile->FindVariable("global.marker"), "") << "a new game";

  // The location reaches the profile only when the handler runs; until then it is just pending.
  out->Invoke(nullptr);
  EXPECT_EQ(profile->GetCurrentLocation(), "L");
  EXPECT_EQ(profile->FindVariable("global.ce_mode"), "false");

  // "ce_a" sets both the finished game and the chapter mode, while the bare prefix "ce_" with
  // nothing after it sets neither.
  for (const auto& [name, finished, ce] : {std::tuple{"ce_a", "true", "true"}, std::tuple{"ce_", "", "false"}}) {
    Game::StartHandler again;
    Client().Run({"-location", name}, Game::StartHandler(), again);
    EXPECT_EQ(profile->FindVariable("global.game_finished"), finished) << name;
    EXPECT_EQ(profile->FindVariable("global.ce_mode"), ce) << name;
  }
}

TEST_F(GameClientTest, OtherSwitchesTakeOverOrArmTheStartAsTheyShould) {
  struct sCase {
    std::vector<std::string> args;
    // True means that Run has taken over the start; "armed" tells whether it left a start handler
    // behind.
    bool result;
    bool armed;
  };
  // A switch counts only as the first argument: "-location" after "-x" is ignored, which the cheat
  // mode and pending location checks below confirm.
  const sCase cases[] = {
      {{}, false, false},
      {{"-x", "-location", "L"}, false, false},
      {{"-minigame", "nothing"}, false, false},
      {{"-minigame"}, false, false},
      {{"-load"}, false, false},
      {{"-empty"}, true, false},
  };
  for (const sCase& c : cases) {
    // A fresh handler for each case, so one armed earlier could not hide a wrong result.
    Game::StartHandler out;
    EXPECT_EQ(Client().Run(c.args, Game::StartHandler(), out), c.result) << c.args.size();
    EXPECT_EQ(bool(out), c.armed);
  }
  EXPECT_FALSE(IsCheatMode());
  EXPECT_EQ(Client().GetPendingLocation(), "");
  // A name that builds nothing is said (the log goes to the standard error too).
  EXPECT_TRUE(bench.LogHas("-minigame: no minigame \"nothing\"; the start menu follows"));
  EXPECT_TRUE(bench.LogHas("-minigame: no minigame \"\"; the start menu follows"));

  // "-load" arms once the player has a location.
  profile->SetCurrentLocation("A");
  Game::StartHandler out;
  EXPECT_FALSE(Client().Run({"-load"}, Game::StartHandler(), out));
  EXPECT_TRUE(out);
}

TEST_F(GameClientTest, MinigameFormAndMovieSwitchesShowWhatTheyBuild) {
  Game::StartHandler out;
  ASSERT_TRUE(Client().Run({"-minigame", "l1_1_minigame"}, Game::StartHandler(), out));
  // The minigame is looked up in the scene by the name given on the command line, which shows that
  // it was attached and not only created.
  auto* minigame = dynamic_cast<cMinigameBase*>(bench.Find("l1_1_minigame"));
  ASSERT_NE(minigame, nullptr);
  EXPECT_TRUE(minigame->IsShowing());
  EXPECT_FLOAT_EQ(minigame->GetTransform().m_world.GetTranslation().z, -500.0f);

  ASSERT_TRUE(Client().Run({"-form", "tune", "-play", "c"}, Game::StartHandler(), out));
  cGameForm* form = Client().GetSwitchForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->FindChild("dial")->GetAnimation().IsPlaying("c"));
  // The form is expected under the default camera only after a step, so the parent is not checked
  // before it.
  bench.Step();
  EXPECT_EQ(form->GetParent(), bench.Scene()->GetDefaultCamera());

  ASSERT_TRUE(Client().Run({"-form", "tune", "-play"}, Game::StartHandler(), out));
  // A "-play" without a clip name still shows the form, but no animation starts.
  EXPECT_FALSE(Client().GetSwitchForm()->FindChild("dial")->GetAnimation().IsPlaying("c"));

  ASSERT_TRUE(Client().Run({"-movie", "notice"}, Game::StartHandler(), out));
  auto* popup = dynamic_cast<cWindowPopup*>(Client().GetSwitchForm());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShowing());
  // None of these switches arms a start, so the handler is still empty after all the runs above.
  EXPECT_FALSE(out);

  // A scene that is not there still gives its empty form, and is said.
  EXPECT_FALSE(bench.LogHas("-form: no scene \"tune\"; an empty form shows"));
  EXPECT_FALSE(bench.LogHas("-movie: no scene \"notice\"; an empty form shows"));
  for (const std::string flag : {"-form", "-movie"}) {
    ASSERT_TRUE(Client().Run({flag, "absent"}, Game::StartHandler(), out));
    // A missing scene does not make the switch fail; Run still returns true and there is a form to
    // show.
    EXPECT_NE(Client().GetSwitchForm(), nullptr);
    EXPECT_TRUE(bench.LogHas(flag + ": no scene \"absent\"; an empty form shows"));
  }
}

}  // namespace
