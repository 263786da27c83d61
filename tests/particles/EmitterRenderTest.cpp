// Emitter objects drawn by the game on the offscreen device.

#include <gtest/gtest.h>

#include <filesystem>

#include "particle_writer/EmitterWriter.h"
#include "resources/cResourceManager.h"
#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"

namespace {

namespace ew = emitterwriter;
using testsupport::cGameBench;

// A red glitter that stays where it is born, in a box of 60 x 40 half sizes.
ew::sEmitterFile RedBox() {
  ew::sEmitterFile file;
  file.name = "red_box";
  file.texture = "particle_dot";
  file.loop = 1;
  // The rate is constant, and a lifetime of 5 outlasts the one-second run, so no particle dies
  // before the pixels are counted. There is no velocity track, hence the particles stay put.
  file.emitters.push_back({{{ckTime, ppRate, 0, {ew::Scalar(0, 1500), ew::Scalar(4, 1500)}},
                            {ckTime, ppSpawnArea, 0, {ew::Vector(0, 60, 40, 0)}},
                            {ckTime, ppLifetime, 0, {ew::Scalar(0, 5)}},
                            {ckTime, ppSize, 0, {ew::Scalar(0, 6)}},
                            {ckTime, ppColor, 0, {ew::Colour(0, 1, 0, 0, 1)}}},
                           {}});
  return file;
}

// Red pixels in the picture rectangle [x0, x1) x [y0, y1), y down.
int RedPixels(cGameBench& bench, int x0, int y0, int x1, int y1) {
  // Counts samples, not pixels: with every second column and row read, a rectangle yields about a
  // quarter of its area.
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      const testsupport::sRgb p = bench.Pixel(x, y);
      n += p.r > 120 && p.g < 60 && p.b < 60;
    }
  return n;
}

// The box of an emitter at world (wx, wy) in picture pixels, and the ring
// 12 to 40 pixels around it.
struct sBoxCheck {
  int inside = 0, around = 0;
};
sBoxCheck CheckBox(cGameBench& bench, int wx, int wy) {
  // The world origin is the picture's centre (512, 384) and world y points up, so (250, 200)
  // becomes pixel (762, 184).
  const int x = 512 + wx, y = 384 - wy;
  sBoxCheck c;
  // Stays 3 pixels inside the 60 x 40 half sizes, which gives at most 57 * 37 = 2109 samples.
  c.inside = RedPixels(bench, x - 57, y - 37, x + 57, y + 37);
  // Four strips that do not overlap. They start 12 pixels outside the box, since a particle of
  // size 6 born at the edge sticks out past it.
  c.around = RedPixels(bench, x - 100, y - 80, x + 100, y - 52) + RedPixels(bench, x - 100, y + 52, x + 100, y + 80) +
             RedPixels(bench, x - 100, y - 52, x - 72, y + 52) + RedPixels(bench, x + 72, y - 52, x + 100, y + 52);
  return c;
}

TEST(EmitterRender, ParticlesShowInTheirBoxAndFollowTheirParent) {
  const std::string folder = testfolders::MakeProcessFolder("emitter-scene");
  ASSERT_TRUE(ew::WriteEmitterFileTo(RedBox(), folder + "/red_box.emitter"));
  // LoadScene finds the fixture by its new name. Without an overwrite option copy_file throws if
  // the target exists, so the folder must be fresh.
  std::filesystem::copy_file(std::string(MV_FIXTURES_DIR) + "/particles/emitter_scene.xml",
                             folder + "/emitter_scene.rscene");
  testsupport::sBenchOptions options;
  options.pixels = true;
  cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  GetResourceManager()->AddFile(std::string(MV_DEMO_SOURCE_DIR) + "/data/particles");
  GetResourceManager()->AddFile(folder);
  ASSERT_NE(bench.LoadScene("emitter_scene"), nullptr);
  for (const char* name : {"sparkle", "box", "follower"}) {
    cGameObject* object = bench.Find(name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_NE(object->GetComponent(), nullptr) << name;
    object->GetComponent()->Play(name == std::string("sparkle") ? "menu_sparkle" : "red_box");
  }
  bench.Run(1.0);
  const sBoxCheck box = CheckBox(bench, 250, 200);
  EXPECT_GT(box.inside, 50);
  EXPECT_EQ(box.around, 0);
  // The follower is seen at its carrier's place before the move, which gives the checks below
  // their starting point.
  EXPECT_GT(CheckBox(bench, -250, -150).inside, 50);

  cGameObject* carrier = bench.Find("carrier");
  carrier->GetTransform().m_local.m[3][0] = 0;
  // The matrix was written directly, so the flag has to be set by hand for the world matrix to be
  // worked out again.
  carrier->GetTransform().m_worldDirty = true;
  bench.Step();
  EXPECT_GT(CheckBox(bench, 0, -150).inside, 50);
  EXPECT_EQ(CheckBox(bench, 0, -150).around, 0);
  // One step after the move the old place is empty: particles already born go along with the
  // parent, not just the new ones.
  EXPECT_EQ(CheckBox(bench, -250, -150).inside, 0);
}

}  // namespace
