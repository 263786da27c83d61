/*
 * Writes textures out as desktop wallpapers and checks the result on disk, in the log and in the
 * recorded gsettings calls. The fixture installs a desktop size that tests can change through a
 * static, and makes its red pictures with ImageMagick's convert. A small BMP reader loads the
 * written file, and the tests compare pixels on both sides of an expected border, so an error of
 * one pixel in the centring shows up. The last test is about something else: which model resource
 * is picked for a screen size.
 */
#include "frontend/WallpaperManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrontWindowTestSupport.h"
#include "frontend/TextureRepacker.h"
#include "graphics/DxtEncoder.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cResourceGScene.h"

namespace {

// A written wallpaper read back. Width and height stay 0 when the file is missing or malformed, so
// check the size before calling At, which does no range check of its own.
struct sBitmap {
  int width = 0, height = 0, bits = 0;
  uint32_t offset = 0, rowBytes = 0;
  std::vector<uint8_t> data;
  // B, G, R of a pixel, y down from the top.
  std::array<int, 3> At(int x, int y) const {
    // BMP rows are stored from the bottom up: in a picture 1080 high, y 0 is stored row 1079.
    const uint8_t* p = &data[offset + size_t(height - 1 - y) * rowBytes + size_t(x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Reads a little-endian number: the bytes 80 07 00 00 give 0x780, which is 1920. The caller must
// make sure that the bytes exist.
uint32_t WallpaperLE(const std::vector<uint8_t>& d, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint32_t(d[at + i]) << (8 * i);
  return value;
}

sBitmap ReadBitmap(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  sBitmap bmp;
  bmp.data.assign(std::istreambuf_iterator<char>(in), {});
  // The file header (14 bytes) and the info header (40) make 54, so the fields read below lie
  // inside the data.
  if (bmp.data.size() < 54 || bmp.data[0] != 'B' || bmp.data[1] != 'M') return bmp;
  bmp.offset = WallpaperLE(bmp.data, 10, 4);
  bmp.width = int(WallpaperLE(bmp.data, 18, 4));
  bmp.height = int(WallpaperLE(bmp.data, 22, 4));
  bmp.bits = int(WallpaperLE(bmp.data, 28, 2));
  // Rows are padded to a multiple of four bytes: a width of 1023 needs 3069 bytes and takes 3072.
  bmp.rowBytes = (uint32_t(bmp.width) * 3 + 3) & ~3u;
  // The stored file size must match the real one and the pixel rows must fit. Otherwise the size
  // is zeroed, which stops a test at its size check before At reads past the data.
  if (WallpaperLE(bmp.data, 2, 4) != bmp.data.size() || bmp.offset + bmp.rowBytes * bmp.height > bmp.data.size())
    bmp.width = bmp.height = 0;
  return bmp;
}

// Shared by the tests and FixedDesktop, which has no access to the fixture. The value outlives a
// test, so SetUp assigns it again each time.
platform::sDisplayInfo& Desktop() {
  static platform::sDisplayInfo info;
  return info;
}
// A width of 0 counts as failure; a test assigns an empty value to Desktop() to act out a desktop
// whose size can't be found.
bool FixedDesktop(platform::sDisplayInfo& info) {
  info = Desktop();
  return info.screenWidth > 0;
}

class WallpaperManagerTest : public fwtest::FrontWindowTest {
 protected:
  void SetUp() override {
    StartWindows(1920, 1080, {});
    if (HasFatalFailure()) return;
    Desktop() = {1920, 1080, {0, 0, 1920, 1080}};
    WallpaperManager::SetDesktopInfoSource(&FixedDesktop);
    SetConfig("wallpaper_directory", m_folder + "/");
  }
  void TearDown() override {
    // Takes the fixed desktop out again, so that it doesn't stay installed for tests that run
    // later in the same process.
    WallpaperManager::SetDesktopInfoSource(nullptr);
    FrontWindowTest::TearDown();
  }
  // A solid red picture, made by ImageMagick and decoded as the game does.
  std::unique_ptr<cDirectXTexture> RedPicture(int width, int height) {
    // The name holds the width alone, so a second picture of the same width in one test overwrites
    // the first one's file.
    const std::string path = m_folder + "/red_" + std::to_string(width) + ".png";
    const std::string command =
        "convert -size " + std::to_string(width) + "x" + std::to_string(height) + " xc:red '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto texture = std::make_unique<cDirectXTexture>();
    if (!texture->CreateFromImageData(bytes.data(), bytes.size(), cTextureFormat::kA8R8G8B8, true)) return nullptr;
    return texture;
  }
  std::string WallpaperPath() const { return m_folder + "/Droveks Wallpaper.bmp"; }
  static bool Logged(const std::string& line) {
    for (const auto& logged : scenetest::LogCapture::Lines())
      if (logged.second == line) return true;
    return false;
  }
  // The order is B, G, R. A difference of 2 per channel is allowed for rounding in scaling and
  // block compression.
  static bool IsRed(const std::array<int, 3>& bgr) { return bgr[0] <= 2 && bgr[1] <= 2 && bgr[2] >= 253; }
  static bool IsBlack(const std::array<int, 3>& bgr) { return bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 0; }
};

// The height limits the scale: 1080 / 768 = 1.40625 makes the picture 1440 wide. That leaves 480
// columns, 240 on each side, so red runs from column 240 to 1679.
TEST_F(WallpaperManagerTest, LetterboxesAtTheDesktopSizeAndSetsItStretched) {
  std::unique_ptr<cDirectXTexture> picture = RedPicture(1024, 768);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(WallpaperManager::SetWallpaper(picture.get()));
  const sBitmap bmp = ReadBitmap(WallpaperPath());
  ASSERT_EQ(bmp.width, 1920);
  ASSERT_EQ(bmp.height, 1080);
  EXPECT_EQ(bmp.bits, 24);
  EXPECT_TRUE(IsBlack(bmp.At(239, 540)));
  EXPECT_TRUE(IsRed(bmp.At(240, 540)));
  EXPECT_TRUE(IsRed(bmp.At(1679, 540)));
  EXPECT_TRUE(IsBlack(bmp.At(1680, 540)));
  // The blank in the file name has to appear as %20 in the address, while the file on disk keeps
  // it.
  const std::string address = "file://" + m_folder + "/Droveks%20Wallpaper.bmp";
  EXPECT_EQ(Recorded("gsettings"),
            (std::vector<std::string>{"set|org.gnome.desktop.background|picture-options|stretched|",
                                      "set|org.gnome.desktop.background|picture-uri|" + address + "|"}));
}

// Here the width limits the scale. 1920x800 leaves 280 of 1080 rows, 140 above and below, so red
// covers rows 140 to 939. The 64x32 picture grows by 100 / 64 to 100x50 and covers rows 25 to 74.
TEST_F(WallpaperManagerTest, WidePicturesSpanTheWidthAndDxtIsDecoded) {
  std::unique_ptr<cDirectXTexture> wide = RedPicture(1920, 800);
  ASSERT_NE(wide, nullptr);
  EXPECT_TRUE(TextureRepacker::SaveWallpaper(wide.get(), WallpaperPath(), 1920, 1080));
  sBitmap bmp = ReadBitmap(WallpaperPath());
  ASSERT_EQ(bmp.height, 1080);
  EXPECT_TRUE(IsBlack(bmp.At(960, 139)));
  EXPECT_TRUE(IsRed(bmp.At(960, 140)));
  EXPECT_TRUE(IsRed(bmp.At(0, 939)));
  EXPECT_TRUE(IsBlack(bmp.At(960, 940)));

  std::vector<uint8_t> red(64 * 32 * 4);
  // Pixels are B, G, R, A, so bytes 2 and 3 make opaque red.
  for (size_t i = 0; i < red.size(); i += 4) red[i + 2] = red[i + 3] = 255;
  const std::vector<uint8_t> blocks = EncodeDxt3(red.data(), 64, 32, 64 * 4);
  cDirectXTexture dxt;
  // The pitch counts blocks: 64 pixels are 16 blocks of 4, at 16 bytes each for DXT3.
  ASSERT_TRUE(dxt.CreateFromPixels(64, 32, cTextureFormat::kDXT3, blocks.data(), uint32_t(blocks.size()), 16 * 16));
  EXPECT_TRUE(TextureRepacker::SaveWallpaper(&dxt, WallpaperPath(), 100, 100));
  bmp = ReadBitmap(WallpaperPath());
  ASSERT_EQ(bmp.width, 100);
  EXPECT_TRUE(IsBlack(bmp.At(50, 24)));
  EXPECT_TRUE(IsRed(bmp.At(50, 26)));
  EXPECT_TRUE(IsRed(bmp.At(99, 74)));
}

TEST_F(WallpaperManagerTest, FailuresAreReported) {
  std::unique_ptr<cDirectXTexture> picture = RedPicture(1024, 768);
  // Without a desktop size the call still succeeds: the file takes the picture's own width, and
  // the log says why.
  Desktop() = {};
  EXPECT_TRUE(WallpaperManager::SetWallpaper(picture.get()));
  EXPECT_EQ(ReadBitmap(WallpaperPath()).width, 1024);
  EXPECT_TRUE(Logged("Can not determine desktop resolution"));

  // The command's exit status appears in the message; a command that can't be started is reported
  // as -1.
  FailCommand("gsettings", 3);
  EXPECT_FALSE(WallpaperManager::SetWallpaper(picture.get()));
  EXPECT_EQ(scenetest::LogCapture::Lines().back().second, "Set wallpaper failed with error 3");
  WithoutCommand("gsettings", [&] { EXPECT_FALSE(WallpaperManager::SetWallpaper(picture.get())); });
  EXPECT_EQ(scenetest::LogCapture::Lines().back().second, "Set wallpaper failed with error -1");
  EXPECT_FALSE(WallpaperManager::SetWallpaper(nullptr));
  EXPECT_EQ(scenetest::LogCapture::Lines().back().second, "Trying to set non-existing wallpaper");
}

TEST_F(WallpaperManagerTest, ModelVariantsOfTheScreenSizeComeFirst) {
  const std::string path = m_folder + "/variant.gscene";
  ASSERT_TRUE(gscene::WriteGSceneFile(gscene::MakeBoxScene(), path));
  std::vector<std::unique_ptr<cResource>> models;
  for (const char* name : {"mainmenu", "mainmenu_1024x768"}) {
    // Both names load the same file, so only the name can tell which resource was found.
    models.emplace_back(cResourceGScene::Create(name, cResourceSource(path, false)));
    models.back()->Register();
  }
  TextureRepacker* repacker = GetTextureRepacker();
  repacker->SetResolution(1024, 768);
  EXPECT_EQ(repacker->GetSuffix(), "_1024x768");
  cResourceGScene* found = repacker->FindModelVariant("mainmenu");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "mainmenu_1024x768");
  // What FindModelVariant returns has to be given back, here before the next search reuses the
  // pointer.
  cResourceManager::ReleaseResource(found);
  // No model is registered for 800x600, so the search falls back to the plain name.
  repacker->SetResolution(800, 600);
  found = repacker->FindModelVariant("mainmenu");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "mainmenu");
  cResourceManager::ReleaseResource(found);
  EXPECT_EQ(repacker->FindModelVariant("other"), nullptr);
  for (auto& model : models) model->Unregister();
}

}  // namespace
