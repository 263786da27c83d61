// The game on screens of many sizes, windowed and full screen, on the
// offscreen driver with the screen faked (sBenchOptions::screen): the mode
// the device computes, the picture the window shows, the mouse, the cursor,
// a text and the game's shot. The offscreen driver's window keeps the
// surface it was made with (1024 x 768) whatever size is asked, as a window
// the system does not resize: every mode that asks another size shows how
// the game copes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/cWin32Application.h"
#include "graphics/cDirectXGraphics.h"
#include "scene/cGameObject.h"
#include "support/cGameBench.h"

using namespace testsupport;

namespace {

constexpr int kGameWidth = 1024, kGameHeight = 768;

struct sScreen {
  int width, height;
  platform::sRdRect workArea;
  int aspectNumerator, aspectDenominator;
  platform::sRdRect window;    // windowed: left, top, width, height
  platform::sRdRect widescreen;  // full screen keeping the aspect: letterbox x, y, viewport width, height
};

// Work areas leave room for a task bar on two screens, as the video-mode
// examples have them.
const sScreen kScreens[] = {
    {1024, 768, {0, 0, 1024, 738}, 4, 3, {128, 81, 768, 576}, {0, 0, 1024, 768}},
    {1280, 1024, {0, 0, 1280, 1000}, 5, 4, {128, 116, 1024, 768}, {0, 32, 1280, 960}},
    {1366, 768, {0, 0, 1366, 768}, 16, 9, {299, 96, 768, 576}, {171, 0, 1024, 768}},
    {1920, 1080, {0, 0, 1920, 1080}, 16, 9, {448, 156, 1024, 768}, {240, 0, 1440, 1080}},
    {2560, 1440, {0, 0, 2560, 1440}, 16, 9, {768, 336, 1024, 768}, {320, 0, 1920, 1440}},
};

struct sBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  void Add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
};

bool IsMarker(sRgb c) { return c.b > 120 && c.r < 90; }  // the button's blue or its green "over" cell
bool IsHover(sRgb c) { return c.g > 150 && c.r < 80 && c.b < 140; }
bool IsCursor(sRgb c) { return c.r > 200 && c.b > 200 && c.g < 60; }
bool IsGlyph(sRgb c) { return c.r > 60 && std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30; }

sBox Find(const std::function<sRgb(int, int)>& pixel, const platform::sRdRect& area, bool (*test)(sRgb)) {
  sBox box;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (test(pixel(x, y))) box.Add(x, y);
  return box;
}

class ScreenModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sBenchOptions options;
    options.pixels = true;
    options.screen = platform::sDisplayInfo{1920, 1080, {0, 0, 1920, 1080}};
    bench = std::make_unique<cGameBench>(options);
    ASSERT_TRUE(bench->Start());
    ASSERT_NE(bench->LoadScene("screen_marks"), nullptr);
  }

  // Built anew in each mode, as the game builds its screens after a mode
  // is applied.
  void LoadTitledScene() {
    if (m_scene) m_scene->DeleteLater();
    m_scene = bench->LoadScene("bench");
    ASSERT_NE(m_scene, nullptr);
  }

  // The game picture's place in the frame: the game viewport in the letterbox.
  platform::sRdViewport ScreenViewport() const { return GetGraphics()->GetScreenViewport(); }
  double FrameToGameX(double x) const {
    const auto v = ScreenViewport();
    return (x - v.x) * kGameWidth / v.width;
  }
  double FrameToGameY(double y) const {
    const auto v = ScreenViewport();
    return (y - v.y) * kGameHeight / v.height;
  }

  void CheckMode(const sScreen& s, bool windowed, bool widescreen);
  void CheckPicture();
  void CheckShot();

  std::unique_ptr<cGameBench> bench;
  cGameObject* m_scene = nullptr;
  sBox m_title;  // the title's glyphs in game pixels, from the first row
  std::vector<uint8_t> m_firstShot;  // the first row's: the frame is the game picture there
};

void ScreenModesTest::CheckMode(const sScreen& s, bool windowed, bool widescreen) {
  cDirectXGraphics* graphics = GetGraphics();
  const sDisplayMode mode = graphics->ComputeDisplayMode(graphics->GetSettings());
  const platform::sRdRect window = windowed ? s.window : platform::sRdRect{0, 0, s.width, s.height};
  EXPECT_EQ(mode.mode.x, window.left);
  EXPECT_EQ(mode.mode.y, window.top);
  EXPECT_EQ(mode.mode.width, window.right);
  EXPECT_EQ(mode.mode.height, window.bottom);
  EXPECT_EQ(int(graphics->GetDevice()->BackBufferWidth()), window.right);
  EXPECT_EQ(int(graphics->GetDevice()->BackBufferHeight()), window.bottom);
  platform::sRdRect viewport = {0, 0, window.right, window.bottom};
  if (!windowed && widescreen) viewport = s.widescreen;
  const platform::sRdViewport v = graphics->GetGameViewport();
  EXPECT_EQ(graphics->GetLetterboxX(), viewport.left);
  EXPECT_EQ(graphics->GetLetterboxY(), viewport.top);
  EXPECT_EQ(int(v.width), viewport.right);
  EXPECT_EQ(int(v.height), viewport.bottom);
  EXPECT_EQ(graphics->GetScreenAspect().numerator, s.aspectNumerator);
  EXPECT_EQ(graphics->GetScreenAspect().denominator, s.aspectDenominator);
  EXPECT_EQ(GetWin32Application()->IsFullScreen(), !windowed);
}

// The game's shot is the game picture at 1024 x 768 in every mode: the
// marker in its corner where the scene puts it, and the picture as the first
// row's, where frame and game picture are one, but for the scaling's blur.
void ScreenModesTest::CheckShot() {
  std::vector<uint8_t> shot;
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(GetGraphics()->ReadGamePicture(shot, width, height));
  ASSERT_EQ(width, uint32_t(kGameWidth));
  ASSERT_EQ(height, uint32_t(kGameHeight));
  const auto shotPixel = [&](int x, int y) {
    const uint8_t* p = &shot[(size_t(y) * kGameWidth + size_t(x)) * 4];
    return sRgb{p[2], p[1], p[0]};
  };
  const sBox marker = Find(shotPixel, {kGameWidth * 3 / 4, kGameHeight * 3 / 4, kGameWidth, kGameHeight}, &IsMarker);
  ASSERT_FALSE(marker.Empty()) << "no marker in the shot";
  EXPECT_NEAR(marker.left, 1000, 1);
  EXPECT_NEAR(marker.top, 740, 1);
  EXPECT_EQ(marker.right, kGameWidth - 1);
  EXPECT_EQ(marker.bottom, kGameHeight - 1);
  if (m_firstShot.empty()) {
    m_firstShot = shot;
    return;
  }
  int differing = 0;
  for (size_t i = 0; i < shot.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(shot[i + c]) - int(m_firstShot[i + c])) > 48) {
        ++differing;
        break;
      }
  // Scaling blurs the glyphs' edges (up to 150 pixels here); the picture
  // one pixel aside differs in 450.
  EXPECT_LT(differing, 300) << "pixels unlike the first shot's";
}

void ScreenModesTest::CheckPicture() {
  // The window shows the whole frame, scaled to fit and centred.
  const platform::sRdPresentArea area = bench->PresentArea();
  const auto& d = area.dest;
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  ASSERT_GT(dw, 0);
  ASSERT_GT(dh, 0);
  EXPECT_TRUE(dw == area.surfaceWidth || dh == area.surfaceHeight);
  EXPECT_LE(std::abs(int64_t(dw) * area.frameHeight - int64_t(dh) * area.frameWidth),
            int64_t(std::max(area.frameWidth, area.frameHeight)));
  EXPECT_LE(std::abs(d.left - (area.surfaceWidth - d.right)), 1);
  EXPECT_LE(std::abs(d.top - (area.surfaceHeight - d.bottom)), 1);
  const double scale = double(dw) / area.frameWidth;
  const auto windowPixel = [&](int x, int y) { return bench->WindowPixel(x, y); };

  // The marker in the game picture's bottom-right corner shows whole there.
  const platform::sRdViewport v = ScreenViewport();
  const platform::sRdRect corner = {area.surfaceWidth * 3 / 4, area.surfaceHeight * 3 / 4, area.surfaceWidth,
                                    area.surfaceHeight};
  const sBox marker = Find(windowPixel, corner, &IsMarker);
  ASSERT_FALSE(marker.Empty()) << "no marker in the window";
  EXPECT_NEAR(marker.right + 1, d.left + (v.x + v.width) * scale, 1.5);
  EXPECT_NEAR(marker.bottom + 1, d.top + (v.y + v.height) * scale, 1.5);
  EXPECT_NEAR(marker.left, d.left + (v.x + 1000.0 * v.width / kGameWidth) * scale, 1.5);
  EXPECT_NEAR(marker.top, d.top + (v.y + 740.0 * v.height / kGameHeight) * scale, 1.5);
  if (d.bottom < area.surfaceHeight) {
    const sRgb bar = bench->WindowPixel(marker.right, d.bottom + 1);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0) << "the bar below the picture";
  }

  // A real move onto the marker where the window shows it: the game point
  // under the pointer, the marker lit, the cursor's corner at the pointer.
  const int wx = (marker.left + marker.right) / 2, wy = (marker.top + marker.bottom) / 2;
  bench->MoveWindowMouse(wx, wy);
  bench->Run(3 * cGameBench::kFrame);
  int mx = 0, my = 0;
  GetWin32Application()->GetMousePosition(mx, my);
  EXPECT_NEAR(FrameToGameX(mx), 1012, 2.0);
  EXPECT_NEAR(FrameToGameY(my), 754, 2.0);
  EXPECT_TRUE(IsHover(bench->WindowPixel(marker.left + 1, marker.top + 1))) << "marker not lit";
  const platform::sRdRect nearPointer = {mx - 8, my - 8, std::min<int>(mx + 40, area.frameWidth),
                                         std::min<int>(my + 40, area.frameHeight)};
  const auto framePixel = [&](int x, int y) { return bench->Pixel(x, y); };
  const sBox cursor = Find(framePixel, nearPointer, &IsCursor);
  ASSERT_FALSE(cursor.Empty()) << "no cursor by the pointer";
  EXPECT_NEAR(cursor.left, mx, 1.5);
  EXPECT_NEAR(cursor.top, my, 1.5);

  // The title's glyphs lie where they lie in the game picture of any size.
  const platform::sRdRect band = {int(v.x), int(v.y), int(v.x + v.width), int(v.y + v.height / 4)};
  const sBox glyphs = Find(framePixel, band, &IsGlyph);
  ASSERT_FALSE(glyphs.Empty()) << "no title";
  sBox title;
  title.left = int(std::lround(FrameToGameX(glyphs.left)));
  title.right = int(std::lround(FrameToGameX(glyphs.right + 1)));
  title.top = int(std::lround(FrameToGameY(glyphs.top)));
  title.bottom = int(std::lround(FrameToGameY(glyphs.bottom + 1)));
  EXPECT_NEAR((title.left + title.right) / 2.0, kGameWidth / 2.0, 3.0) << "the title is centred";
  if (m_title.Empty()) m_title = title;
  EXPECT_NEAR(title.left, m_title.left, 3);
  EXPECT_NEAR(title.right, m_title.right, 3);
  EXPECT_NEAR(title.top, m_title.top, 3);
  EXPECT_NEAR(title.bottom, m_title.bottom, 3);
}

TEST_F(ScreenModesTest, EveryScreenAndModeShowsTheWholePictureAndMapsTheMouse) {
  for (const sScreen& s : kScreens) {
    for (const bool windowed : {true, false}) {
      for (const bool widescreen : {false, true}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + (windowed ? " windowed" : " full") +
                     (widescreen ? " widescreen" : ""));
        ASSERT_TRUE(bench->SetVideoMode(platform::sDisplayInfo{s.width, s.height, s.workArea}, windowed, widescreen));
        CheckMode(s, windowed, widescreen);
        LoadTitledScene();
        bench->MoveMouse(100, 100);
        bench->Run(2 * cGameBench::kFrame);  // the window shows the frame before the last
        CheckShot();
        CheckPicture();
      }
    }
  }
}

}  // namespace
