/*
 * Drives the options window through its child controls and checks what each one leaves behind:
 * configuration strings, device resets, events and report lines. A test calls Open first, since
 * the options pointer is null until then; Tap and Check then act on controls that Control finds
 * under window_options. Events arrive through the slots Open fills and are read with TakeCalls,
 * reports with TakeReports. Both hand over what has gathered since the last call, so tests drain
 * them before the step they measure.
 */
#include "frontend/cGameOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontWindowTestSupport.h"
#include "frontend/cMessageBoxOk.h"
#include "scene/cCursorSystem.h"

namespace {

class GameOptionsTest : public fwtest::FrontWindowTest {
 protected:
  void SetUp() override {
    // These are process-wide globals, so a value left by one test would reach the window built by
    // the next.
    g_optionsHideCursorChoice = g_optionsHideWindowMode = g_optionsNoWidescreen = g_optionsHideLowQuality = 0;
    g_lowQualityEffects = 2;
  }
  // The window built and shown on a screen of this size, working.
  void Open(int screenWidth = 1920, int screenHeight = 1080) {
    StartWindows(screenWidth, screenHeight);
    // A fatal failure inside StartWindows returns from that function alone, so Open has to stop by
    // itself before it builds windows on a failed start.
    if (HasFatalFailure()) return;
    CreateWindows();
    // The keys are set before the window is constructed and shown, so they are what Show loads:
    // 0.7 appears as slider position 70.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"sound_volume", "0.7"}, {"music_volume", "0.6"}, {"video.window", "true"},
             {"video.widescreen", "false"}, {"low_quality", "false"}, {"video.width", "1024"},
             {"video.height", "768"}, {"video.syncinterval", "1"}, {"hardware_cursor", "false"},
             {"system_cursor", "false"}})
      SetConfig(key, value);
    options = new cGameOptions("options", manager->GetDefaultCamera());
    // Each slot notes its own name when fired, which TakeCalls returns with an exclamation mark,
    // as in "close!".
    for (const char* event : {"close", "help", "back_to_mmenu"}) options->GetEventSlot(event) = Note(event);
    manager->Update(0);
    options->Show();
    Frames(30);
    // Drops the "Options Shown" report of this opening so that a test starts with an empty list.
    TakeReports();
  }
  cGameObject* Control(const std::string& path) { return options->FindChildByPath("window_options/" + path); }
  void Tap(const std::string& path) { Control(path)->FireEvent("on_click"); }
  // Sets the property instead of clicking; the window reacts to the change of value, which also
  // lets a test set a disabled box.
  void Check(const std::string& path, bool checked) {
    SetStringPropertyFromCString(Control(path), "checked", checked ? "true" : "false");
  }
  // The count includes resets made while starting up, so tests compare it with a value taken
  // beforehand.
  int Resets() const { return gfxtest::Recorder()->Count("Reset("); }

  cGameOptions* options = nullptr;
};

TEST_F(GameOptionsTest, ShowLoadsTheSlidersWithoutAChangeAndTheButtonsStepByTen) {
  Open();
  EXPECT_EQ(GetStringProperty(Control("sound"), "cur"), "70");
  EXPECT_EQ(GetStringProperty(Control("music"), "cur"), "60");
  // Loading the sliders must not count as a change. The key still reads "0.7", whereas a stored
  // slider value has six decimals.
  EXPECT_FALSE(options->IsSoundChanged());
  EXPECT_FALSE(options->IsMusicChanged());
  EXPECT_EQ(Config("sound_volume"), "0.7");
  // The slider goes 70, 80, 90, 100, and 100 is stored as 1.000000; the fourth press below finds
  // it at its upper end.
  for (int press = 0; press < 3; ++press) Tap("sound/plus");
  EXPECT_EQ(Config("sound_volume"), "1.000000");
  Tap("sound/plus");
  EXPECT_EQ(Config("sound_volume"), "1.000000");
  Tap("music/minus");
  EXPECT_EQ(Config("music_volume"), "0.500000");
  EXPECT_TRUE(options->IsSoundChanged());
  // Changed volumes are reported when the window closes, so nothing is sent yet.
  EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}

TEST_F(GameOptionsTest, CursorBoxesStoreBothKeys) {
  Open();
  struct sCase {
    const char* box;
    bool checked;
    const char* hardware;
    const char* system;
  };
  // color_cursor stands for the opposite of the hardware cursor: switching it on stores the same
  // pair as system_cursor.
  const sCase cases[] = {
      {"hardware_cursor", true, "true", "false"},
      {"system_cursor", true, "false", "true"},
      {"color_cursor", false, "true", "false"},
      {"color_cursor", true, "false", "true"},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(std::string(c.box) + (c.checked ? " on" : " off"));
    SetConfig("hardware_cursor", "false");
    SetConfig("system_cursor", "false");
    // Setting the opposite value first makes the next line a real change, whatever state the
    // previous row left the box in.
    Check(c.box, !c.checked);
    Check(c.box, c.checked);
    EXPECT_EQ(Config("hardware_cursor"), c.hardware);
    EXPECT_EQ(Config("system_cursor"), c.system);
  }
}

TEST_F(GameOptionsTest, LowQualityChangesWhatTheEffectSetNames) {
  Open();
  const int before = Resets();
  // With the effect set 2 from SetUp, the sync interval changes and the picture size stays.
  Check("low_quality", true);
  EXPECT_EQ(Config("video.syncinterval"), "0");
  EXPECT_EQ(Config("low_quality"), "true");
  EXPECT_EQ(Config("video.width"), "1024");
  EXPECT_EQ(Config("video.height"), "768");
  EXPECT_EQ(Resets(), before + 1);

  // Widened while the box is checked, so switching off already runs with the larger set.
  g_lowQualityEffects = 255;
  Check("low_quality", false);
  EXPECT_EQ(Config("video.syncinterval"), "1");
  EXPECT_EQ(cDirectXGraphics::GetImageFormat(), cDirectXGraphics::kFormatA8R8G8B8);
  EXPECT_FALSE(GetCursorSystem()->IsHardwareCursor());
  Check("low_quality", true);
  EXPECT_EQ(Config("video.width"), "800");
  EXPECT_EQ(Config("video.height"), "600");
  EXPECT_EQ(cDirectXGraphics::GetImageFormat(), cDirectXGraphics::kFormatDXT3);
  EXPECT_TRUE(GetCursorSystem()->IsHardwareCursor());
  // Three toggles cost three resets: one toggle that changes size, format and sync together still
  // resets the device once.
  EXPECT_EQ(Resets(), before + 3);
}

TEST_F(GameOptionsTest, SmallScreenKeepsFullScreenAndExplainsWhy) {
  Open(800, 600);
  cGameObject* fullscreen = Control("fullscreen");
  EXPECT_FALSE(fullscreen->IsEnabled());
  EXPECT_EQ(GetStringProperty(fullscreen, "checked"), "true");
  // This click brings up the explanation instead of switching the mode. The stored wish for a
  // window survives, and the larger screen below returns to it.
  ClickWorld(-375, 275);
  Frames(30);
  EXPECT_EQ(Texts(windows.ok), "Window mode|The screen is too small for a window.");
  EXPECT_EQ(Config("video.window"), "true");

  // The new screen size takes effect through a device reset with unchanged settings; the box
  // follows in the next frame.
  gfxtest::Screen() = platform::sDisplayInfo{1920, 1080, {0, 0, 1920, 1080}};
  graphics->Reset(graphics->GetSettings());
  Frame();
  EXPECT_TRUE(fullscreen->IsEnabled());
  EXPECT_EQ(GetStringProperty(fullscreen, "checked"), "false");
}

TEST_F(GameOptionsTest, WindowModeAndWidescreenBoxes) {
  Open();
  cGameObject* widescreen = Control("widescreen");
  EXPECT_FALSE(widescreen->IsEnabled()) << "in a window";
  const int before = Resets();
  // Checking the disabled box must neither store the key nor reset the device.
  Check("widescreen", true);
  EXPECT_EQ(Config("video.widescreen"), "false");
  EXPECT_EQ(Resets(), before);

  Check("fullscreen", true);
  EXPECT_EQ(Config("video.window"), "false");
  EXPECT_EQ(Resets(), before + 1);
  EXPECT_EQ(widescreen->IsEnabled(), !graphics->HasAspect());
}

TEST_F(GameOptionsTest, ReportsAndEvents) {
  Open();
  Tap("close");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"close!"});
  EXPECT_EQ(TakeReports(), std::vector<std::string>{});

  struct sCase {
    std::vector<const char*> taps;
    std::string report;
  };
  // The volumes changed since the window was shown choose the report, and two changes give one
  // combined line.
  const sCase cases[] = {
      {{"music/plus"}, "Menu:music"},
      {{"sound/minus"}, "Menu:sound"},
      {{"sound/minus", "music/minus"}, "Menu:sound_and_music"},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.report);
    // Showing the window again must forget earlier changes: if the music change of the first row
    // lasted, the second would report both.
    options->Show();
    Frames(30);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Options Shown"});
    for (const char* tap : c.taps) Tap(tap);
    Tap("close");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{c.report});
    // Discards this round's "close!" so that the later check of calls sees new events alone.
    TakeCalls();
  }

  options->Show();
  Frames(30);
  TakeReports();
  options->FindChildRecursive("support")->FireEvent("on_click");
  EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Menu:support", "Support tapped:"}));
  EXPECT_EQ(Recorded("xdg-open", 1), std::vector<std::string>{"https://support.droveks.example/help?game=demo|"});
  options->FindChildRecursive("subscribe")->FireEvent("on_click");
  EXPECT_TRUE(scenetest::LogCapture::Lines().back().second == "cGameOptions::OnSubscribe");
  Tap("gc_of");
  EXPECT_TRUE(Control("gc_of")->IsVisible());
  Tap("help");
  Tap("to_main_menu");
  // Help and main menu fire their events without a report; the two lines come from subscribe and
  // gc_of.
  EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Menu:newsletter", "Menu:achievements"}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"help!", "back_to_mmenu!"}));
  options->FindChildRecursive("tell_a_friend")->FireEvent("on_click");
  EXPECT_EQ(TakeReports(), std::vector<std::string>{"Menu:tell_a_friend"});
  // Telling a friend also closes the window, so the close event fires and the window starts to
  // disappear.
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"close!"});
  EXPECT_EQ(options->GetState(), gfsDisappear);
}

}  // namespace
