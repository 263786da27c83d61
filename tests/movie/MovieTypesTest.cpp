// The colour tables and what RegisterMovieTypes switches on.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/SingletoneBase.h"
#include "movie/MovieColorTables.h"
#include "movie/MovieTypes.h"
#include "movie/cJobManager.h"
#include "movie/cWebmResource.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"

namespace {

// A service made between the scene and the registration: without the move
// it would die between the job manager and the scene.
class cMovieOrderProbe : public cSingleton<cMovieOrderProbe> {
 public:
  // Runs inside SingletoneBase::DestroyAll and notes whether the job manager still exists at that
  // moment.
  ~cMovieOrderProbe() override { s_jobsAliveAtDeath = cJobManager::IsAlive(); }
  // Starts as true, so the check at the end of the registration test also fails when the probe was
  // never destroyed.
  static inline bool s_jobsAliveAtDeath = true;
};

}  // namespace

TEST(MovieColorTablesTest, EntriesFloorAndClamp) {
  FillMovieColorTables();
  const sMovieColorTables& t = GetMovieColorTables();
  EXPECT_EQ(t.luma[0], -19);
  EXPECT_EQ(t.vToRed[0], -205);
  EXPECT_EQ(t.uToBlue[0], -258);
  EXPECT_EQ(t.uToGreen[255], 49);
  EXPECT_EQ(t.vToGreen[128], 0);
  // These pairs fit a stretch of 16..235 onto 0..255 that rounds down: (125 - 16) * 255 / 219 =
  // 126.9 gives 126. Luma above 235 stays at 255.
  const int alpha[][2] = {{0, 0}, {16, 0}, {125, 126}, {235, 255}, {240, 255}};
  for (const auto& [in, out] : alpha) EXPECT_EQ(t.lumaToAlpha[in], out) << in;
  // Covers both ends of the int16_t range, because the conversion sums are cast to int16_t before
  // they are clamped.
  const int clamp[][2] = {{-32768, 0}, {-1, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {300, 255}, {32767, 255}};
  for (const auto& [in, out] : clamp) EXPECT_EQ(t.Clamp(in), out) << in;
}

// The converter computes what the tables hold: every U/V pair, each against
// luma values across the whole range, with and without a kept alpha. Row
// pairs share a chroma row; the pitch leaves a gap that stays untouched.
TEST(MovieColorTablesTest, RgbConversionEqualsTheTables) {
  FillMovieColorTables();
  const sMovieColorTables& t = GetMovieColorTables();
  constexpr int kWidth = 526, kHeight = 512, kPitchWords = kWidth + 3;  // 263 pairs: a tail after whole steps
  std::vector<uint8_t> luma(kWidth * kHeight), blue(kWidth / 2 * kHeight / 2), red(blue.size());
  // The byte wraps. The four pixels that share chroma cell (c, row) get luma 6c + 14row plus 0, 3,
  // 7 and 10, so each U/V pair meets several luma values.
  for (int row = 0; row < kHeight; ++row)
    for (int x = 0; x < kWidth; ++x) luma[size_t(row * kWidth + x)] = uint8_t(x * 3 + row * 7);
  // 256 chroma rows give every V. The 263 columns give every U, with 0..6 repeated after the wrap.
  for (int row = 0; row < kHeight / 2; ++row)
    for (int c = 0; c < kWidth / 2; ++c) {
      blue[size_t(row * kWidth / 2 + c)] = uint8_t(c);
      red[size_t(row * kWidth / 2 + c)] = uint8_t(row);
    }
  sYuvImage image;
  image.planes[0] = luma.data(), image.planes[1] = blue.data(), image.planes[2] = red.data();
  image.strides[0] = kWidth, image.strides[1] = image.strides[2] = kWidth / 2;
  image.width = kWidth, image.height = kHeight;
  for (bool keepAlpha : {false, true}) {
    // The filler has a recognisable alpha byte, 0x5A, which must survive with keepAlpha and become
    // 0xFF without it.
    std::vector<uint32_t> pixels(size_t(kPitchWords) * kHeight, 0x5A123456u);
    ConvertYuvToRgb(image, {reinterpret_cast<uint8_t*>(pixels.data()), kPitchWords * 4, kWidth, kHeight}, keepAlpha);
    for (int row = 0; row < kHeight; ++row)
      for (int x = 0; x < kPitchWords; ++x) {
        uint32_t expected = 0x5A123456u;
        if (x < kWidth) {
          const int y = t.luma[luma[size_t(row * kWidth + x)]];
          // Chroma is halved both ways: row 5, x 7 reads index 2 * 526 / 2 + 3 = 529, the fourth
          // cell of the third chroma row.
          const int u = blue[size_t(row / 2 * kWidth / 2 + x / 2)], v = red[size_t(row / 2 * kWidth / 2 + x / 2)];
          expected = (keepAlpha ? 0x5A000000u : 0xFF000000u) | uint32_t(t.Clamp(int16_t(y + t.vToRed[v]))) << 16 |
                     uint32_t(t.Clamp(int16_t(y - t.uToGreen[u] - t.vToGreen[v]))) << 8 |
                     t.Clamp(int16_t(y + t.uToBlue[u]));
        }
        // Columns from kWidth on expect the filler, so a write past the row's end fails here.
        // ASSERT stops at the first wrong pixel instead of reporting thousands.
        ASSERT_EQ(pixels[size_t(row * kPitchWords + x)], expected) << keepAlpha << " at " << x << "," << row;
      }
  }
}

TEST(MovieTypesTest, RegistrationMakesTheTypesAndOrdersTheShutdown) {
  cSceneManager* scene = GetSceneManager();
  // The order of creation is the point: scene first, then the probe, then the job manager made
  // through the registration.
  cMovieOrderProbe::Instance();
  RegisterMovieTypes("movie_shader", false);

  EXPECT_EQ(GetMovieShaderName(), "movie_shader");
  EXPECT_FALSE(IsMovieShaderActive()) << "effects are off: frames convert on the CPU";
  EXPECT_FALSE(GetJobManager()->IsThreaded());
  cResourceManager* resources = GetResourceManager();
  for (const char* type : {"webm", "mp4"}) {
    EXPECT_EQ(resources->GetTypeByExtension(type), type);
    cResource* resource = resources->CreateResource(type, std::string("clip.") + type, cResourceSource());
    ASSERT_NE(resource, nullptr);
    EXPECT_STREQ(resource->TypeName(), type);
    EXPECT_FALSE(resource->IsCompressible()) << "packs store movies as they are";
    // The resource belongs to the test here and must be deleted before the singletons go.
    delete resource;
  }
  for (const char* type : {"movie_player", "rect_movie_player"}) {
    cGameObject* object = scene->GetFactory().Create(type, type, scene->GetRoot());
    EXPECT_NE(object, nullptr) << type;
  }

  // Starts as false, so a handler that never runs fails the check. The handler captures it by
  // reference, so it has to outlive DestroyAll below.
  bool jobsAliveForScene = false;
  cGameObject* watcher = new cGameObject("watcher", scene->GetRoot());
  watcher->SetEventHandler("on_delete", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject*) {
                             jobsAliveForScene = cJobManager::IsAlive();
                           })));
  SingletoneBase::DestroyAll();
  EXPECT_TRUE(jobsAliveForScene) << "the scene's movies cancel their jobs while the manager lives";
  // Tells which of the two was moved. With the order scene, job manager, probe, the probe sees no
  // job manager. Had the job manager been moved behind the scene instead, the probe would die
  // first and still see it.
  EXPECT_FALSE(cMovieOrderProbe::s_jobsAliveAtDeath) << "the scene dies right before the job manager";
}
