// The game test bench on tests/fixtures/bench: clicks, keys and typing as a
// player gives them, exact game time, the recorded sounds, the drawn frame,
// and two runs of one script giving the same log and the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/cWin32Application.h"
#include "scene/cGameEditBox.h"
#include "scene/cGameObject.h"
#include "scene/cObjectHandler.h"
#include "sound/SoundTestSupport.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(GameBenchSoundTest);

namespace {

using testsupport::cGameBench;
using testsupport::sBenchOptions;
using testsupport::sRgb;
using testsupport::sScreenPoint;

constexpr int kEnter = 0x1C, kPadEnter = 0x9C;

// Logs "<object>: <event> at <game time>" whenever the event fires.
void LogEvent(cGameBench& bench, const std::string& name, const std::string& event) {
  cGameObject* object = bench.Find(name);
  ASSERT_NE(object, nullptr) << name;
  object->SetEventHandler(event, SharedPtr<cObjectHandler>(MakeObjectHandler([&bench, name, event](cGameObject*) {
                            DK_LOG("%s: %s at %.4f", name.c_str(), event.c_str(), bench.Time());
                          })));
}

int Fired(const cGameBench& bench, const std::string& name, const std::string& event) {
  int count = 0;
  const std::string prefix = name + ": " + event + " at ";
  for (const std::string& line : bench.LogLines()) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

class GameBenchTest : public ::testing::Test {
 protected:
  void Begin(sBenchOptions options = sBenchOptions()) {
    bench = std::make_unique<cGameBench>(options);
    ASSERT_TRUE(bench->Start());
    ASSERT_NE(bench->LoadScene("bench"), nullptr);
    for (const char* button : {"ok", "cancel"}) LogEvent(*bench, button, "on_click");
    LogEvent(*bench, "name", "on_enter");
    bench->Step();
  }

  std::unique_ptr<cGameBench> bench;
};

TEST_F(GameBenchTest, AClickOnAButtonFiresItOnceAndPlaysItsClickSound) {
  Begin();
  const sScreenPoint ok = bench->ScreenPointOf("ok");
  // The button spans x -200..-100, y -25..25 in centred units, y up.
  EXPECT_EQ(ok.x, 512 - 150);
  EXPECT_EQ(ok.y, 384);
  bench->Click(ok);
  bench->Run(0.5);
  EXPECT_EQ(Fired(*bench, "ok", "on_click"), 1);
  EXPECT_EQ(Fired(*bench, "cancel", "on_click"), 0);

  ASSERT_EQ(bench->Sounds().size(), 1u);
  const testsupport::sSoundEntry& click = bench->Sounds()[0];
  EXPECT_TRUE(click.start);
  EXPECT_EQ(click.name, "click");
  EXPECT_EQ(click.group, "sound");
  EXPECT_FALSE(click.loop);
  EXPECT_EQ(click.volume, 1.0f);
  EXPECT_GT(click.time, 0.0);
}

TEST_F(GameBenchTest, APressOnOneButtonAndAReleaseOnTheOtherClicksNeither) {
  Begin();
  bench->MoveMouse(bench->ScreenPointOf("ok"));
  bench->Press();
  bench->Step();
  bench->MoveMouse(bench->ScreenPointOf("cancel"));
  bench->Step();
  bench->Release();
  bench->Run(0.5);
  EXPECT_EQ(Fired(*bench, "ok", "on_click"), 0);
  EXPECT_EQ(Fired(*bench, "cancel", "on_click"), 0);
}

// The focus group accepts with either Enter; the edit box takes both too.
TEST_F(GameBenchTest, EnterAndKeypadEnterActOnceEvenWhenHeld) {
  Begin();
  bench->Tap(kEnter);
  bench->Run(0.5);
  EXPECT_EQ(Fired(*bench, "ok", "on_click"), 1);
  EXPECT_EQ(Fired(*bench, "name", "on_enter"), 1);
  bench->Tap(kPadEnter);
  bench->Run(0.5);
  EXPECT_EQ(Fired(*bench, "ok", "on_click"), 2);
  EXPECT_EQ(Fired(*bench, "name", "on_enter"), 2);

  bench->KeyDown(kEnter);
  bench->Run(10 * cGameBench::kFrame);
  bench->KeyUp(kEnter);
  bench->Run(0.5);
  EXPECT_EQ(Fired(*bench, "ok", "on_click"), 3);
  EXPECT_EQ(Fired(*bench, "name", "on_enter"), 3);
  EXPECT_EQ(Fired(*bench, "cancel", "on_click"), 0);
}

TEST_F(GameBenchTest, TypedTextFillsTheEditBox) {
  Begin();
  bench->Type("Anna");
  auto* box = dynamic_cast<cGameEditBox*>(bench->Find("name"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText(), u"Anna");
}

TEST_F(GameBenchTest, RunAdvancesGameTimeExactly) {
  Begin();
  const double start = bench->Time();
  const int frames = bench->Frames();
  const float total = GetWin32Application()->GetTotalTime();
  bench->Run(1.5);
  EXPECT_EQ(bench->Time() - start, 1.5);
  EXPECT_EQ(bench->Frames() - frames, 90);
  // What the frames were given adds up to the same time.
  EXPECT_NEAR(GetWin32Application()->GetTotalTime() - total, 1.5f, 1e-5f);
}

// With pixels on, the frame shows the button's "over" cell while the pointer
// is on it and its "normal" cell once the pointer has left.
TEST_F(GameBenchTest, TheButtonUnderThePointerShowsItsHoverColour) {
  sBenchOptions options;
  options.pixels = true;
  Begin(options);
  const sScreenPoint ok = bench->ScreenPointOf("ok");
  auto near = [](sRgb c, int r, int g, int b) {
    return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
  };
  // Up and left of the pointer: the cursor is drawn below and right of it.
  const int x = ok.x - 35, y = ok.y - 15;
  bench->MoveMouse(ok);
  bench->Run(0.25);
  sRgb over = bench->Pixel(x, y);
  EXPECT_TRUE(near(over, 0x20, 0xC0, 0x60)) << over.r << " " << over.g << " " << over.b;
  bench->MoveMouse(900, 700);
  bench->Run(0.25);
  sRgb normal = bench->Pixel(x, y);
  EXPECT_TRUE(near(normal, 0x20, 0x60, 0xC0)) << normal.r << " " << normal.g << " " << normal.b;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One script: pointer, clicks, keys, typing and a wait; its log and picture.
void RunScript(std::vector<std::string>& log, std::string& picture) {
  sBenchOptions options;
  options.pixels = true;
  cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  ASSERT_NE(bench.LoadScene("bench"), nullptr);
  for (const char* button : {"ok", "cancel"}) LogEvent(bench, button, "on_click");
  bench.MoveMouse(300, 300);
  bench.Run(0.3);
  bench.Click(bench.ScreenPointOf("cancel"));
  bench.Type("Ola");
  bench.Tap(kEnter);
  bench.Run(0.7);
  bench.MoveMouse(bench.ScreenPointOf("ok"));
  bench.Run(0.2);
  log = bench.LogLines();
  const std::string png = testfolders::MakeProcessFolder("bench-script") + "/last.png";
  ASSERT_TRUE(bench.SavePng(png));
  picture = ReadBytes(png);
}

TEST(GameBenchRepeatTest, TheSameScriptTwiceGivesTheSameLogAndPicture) {
  std::vector<std::string> firstLog, secondLog;
  std::string firstPicture, secondPicture;
  RunScript(firstLog, firstPicture);
  RunScript(secondLog, secondPicture);
  EXPECT_EQ(firstLog, secondLog);
  EXPECT_FALSE(firstPicture.empty());
  EXPECT_TRUE(firstPicture == secondPicture) << "the last frames differ";
  int clicks = 0;
  for (const std::string& line : firstLog) clicks += line.rfind("cancel: on_click at ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(clicks, 1);
}

// With real sound the click goes through OpenAL Soft's wave writer; paced
// frames keep game time and the written file in step.
TEST(GameBenchSoundTest, TheClickSoundIsWrittenToTheWaveFile) {
  const std::string wave = testfolders::MakeProcessFolder("bench-wave") + "/mix.wav";
  {
    sBenchOptions options;
    options.realSound = true;
    options.waveFile = wave;
    cGameBench bench(options);
    ASSERT_TRUE(bench.Start());
    ASSERT_NE(bench.LoadScene("bench"), nullptr);
    bench.SetPaced(true);
    bench.Run(0.5);
    bench.Click(bench.ScreenPointOf("ok"));
    bench.Run(1.5);
  }
  sndtest::ParsedWave parsed;
  ASSERT_TRUE(sndtest::ParseWave(sndtest::ReadBytes(wave), parsed));
  ASSERT_GT(parsed.rate, 0);
  // The samples of the one-second tone: loud from the click on, for about
  // one second; silence before it.
  int first = -1, last = -1;
  for (int i = 0; i < parsed.Frames(); ++i)
    if (std::abs(parsed.samples[size_t(i) * parsed.channels]) > 1000) {
      if (first < 0) first = i;
      last = i;
    }
  ASSERT_GE(first, 0) << "the click was not heard";
  EXPECT_GT(first, parsed.rate * 4 / 10);
  EXPECT_NEAR(double(last - first) / parsed.rate, 1.0, 0.15);
}
}  // namespace
