// "psystem" objects drawn by the game on the offscreen device.

#include <gtest/gtest.h>

#include <filesystem>

#include "ParticleTestSupport.h"
#include "gscene_writer/GSceneWriter.h"
#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// Pixels in the picture rectangle [x0, x1) x [y0, y1), y down, that pass.
template <class Test>
int CountPSystemPixels(cGameBench& bench, int x0, int y0, int x1, int y1, Test test) {
  // Looks at every second pixel in both directions, about a quarter of them. The 200 by 200 area
  // of the quad gives 10,000 samples, and the limits in the test are counts of samples, not of
  // pixels.
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) n += test(bench.Pixel(x, y));
  return n;
}

// The gap between the limits leaves room for blending at a dot's edge, while blue pixels of the
// quad stay out.
bool IsPSystemRed(const testsupport::sRgb& p) { return p.r > 150 && p.g < 60 && p.b < 60; }

// Scene units map one to one to pixels, with x moved by 512 and y taken from 384. The quad's
// centre (-200, -100) lands at (312, 484) and "column" at (762, 584).
TEST(PSystemRender, ParticlesShowOverTheirQuadAndAtTheirObject) {
  const std::string folder = testfolders::MakeProcessFolder("psystem-scene");
  ASSERT_TRUE(gscene::WriteGSceneFile(gscene::MakeQuadScene(100), folder + "/psys_quad.gscene"));
  ASSERT_TRUE(psyswriter::WritePsysFileTo(particletest::RedDots(), folder + "/psys_red.psys"));
  std::filesystem::copy_file(std::string(MV_FIXTURES_DIR) + "/particles/psystem_scene.xml",
                             folder + "/psystem_scene.rscene");
  testsupport::sBenchOptions options;
  // Pixel can only read a picture if the bench renders one.
  options.pixels = true;
  cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  GetResourceManager()->AddFile(folder);
  ASSERT_NE(bench.LoadScene("psystem_scene"), nullptr);
  for (const char* name : {"scatter", "column"}) {
    cGameObject* object = bench.Find(name);
    ASSERT_NE(object, nullptr) << name;
    object->GetComponent()->Play("play");
  }
  // Half a second gives roughly ten bursts of ten dots for each system.
  bench.Run(0.5);
  // The quad "board" covers (212, 384) to (412, 584) of the picture.
  const int overQuad = CountPSystemPixels(bench, 212, 384, 412, 584, IsPSystemRed);
  // Blue must exceed red here, so a sample counted as a red dot is never counted as quad too.
  const int quad = CountPSystemPixels(bench, 212, 384, 412, 584,
                                      [](const testsupport::sRgb& p) { return p.b > p.r && p.b > 40; });
  EXPECT_GT(overQuad, 30);
  EXPECT_GT(quad, 1000) << "the quad shows around the dots";
  // This area touches the quad's upper left corner, so dots scattered past that corner would show
  // in it.
  EXPECT_EQ(CountPSystemPixels(bench, 150, 300, 212, 384, IsPSystemRed), 0) << "none outside the quad";
  // "column" keeps its births at (762, 584).
  EXPECT_GT(CountPSystemPixels(bench, 752, 574, 772, 594, IsPSystemRed), 5);
  // A patch up and to the left of "column" stays clear, as its dots have no speed and remain where
  // they are born.
  EXPECT_EQ(CountPSystemPixels(bench, 700, 500, 740, 540, IsPSystemRed), 0);
}

}  // namespace
