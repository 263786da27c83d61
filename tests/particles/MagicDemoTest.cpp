// The demo's "portal_glow" drawn by the game on the offscreen device, as a
// player sees it, and found mid-effect after leaving and coming back.

#include <gtest/gtest.h>

#include <filesystem>

#include "particles/cMagicEmitterObject.h"
#include "foundation/cMemoryStream.h"
#include "resources/cResourceManager.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// Pixels of the picture rectangle [x0, x1) x [y0, y1) (y down) brighter
// than the black background, every second one.
int PortalLitPixels(cGameBench& bench, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      const testsupport::sRgb p = bench.Pixel(x, y);
      n += p.r + p.g + p.b > 90;
    }
  return n;
}

class MagicDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = testfolders::MakeProcessFolder("magic-demo");
    std::filesystem::copy_file(std::string(MV_FIXTURES_DIR) + "/particles/magic_portal.xml",
                               folder + "/magic_portal.rscene");
    testsupport::sBenchOptions options;
    options.pixels = true;
    m_bench = std::make_unique<cGameBench>(options);
    ASSERT_TRUE(m_bench->Start());
    GetResourceManager()->AddFile(std::string(MV_DEMO_SOURCE_DIR) + "/data/particles");
    GetResourceManager()->AddFile(folder);
    ASSERT_NE(m_bench->LoadScene("magic_portal"), nullptr);
  }
  cMagicEmitterInstance& Fx(const char* name) {
    return dynamic_cast<cMagicEmitterObject&>(*m_bench->Find(name)).GetInstance();
  }

  std::unique_ptr<cGameBench> m_bench;
};

TEST_F(MagicDemoTest, ThePortalGlowsWhereItStandsAndNowhereElse) {
  Fx("portal").Play("main");
  m_bench->Run(1.5);
  EXPECT_FALSE(m_bench->LogHas("magic texture loading failed portal_glow"));
  EXPECT_FALSE(m_bench->LogHas("magic texture loading failed portal_spark"));
  EXPECT_FALSE(m_bench->LogHas("Lock order violated: the resource manager's lock is taken under cMagicLock"));
  // (250, 100) in the centred units is picture pixel (762, 284).
  EXPECT_GT(PortalLitPixels(*m_bench, 692, 214, 832, 354), 200);
  EXPECT_EQ(PortalLitPixels(*m_bench, 0, 64, 512, 768), 0) << "(the cursor stands at the top left)";
  const testsupport::sRgb centre = m_bench->Pixel(762, 284);
  EXPECT_GE(centre.b, centre.r) << "a pale blue glow";
}

TEST_F(MagicDemoTest, ComingBackFindsThePortalMidEffect) {
  cMagicEmitterInstance& portal = Fx("portal");
  portal.Play("main");
  m_bench->Run(1.5);
  cMemoryStream saved;
  dynamic_cast<cMagicEmitterObject&>(*m_bench->Find("portal")).SaveState(saved);
  // Leaving: the portal's run ends with its location.
  portal.Stop();
  m_bench->Step();
  EXPECT_EQ(PortalLitPixels(*m_bench, 692, 214, 832, 354), 0);

  // Coming back: the record goes to the portal of the rebuilt location.
  saved.Seek(0, cStream::soBegin);
  dynamic_cast<cMagicEmitterObject&>(*m_bench->Find("portal_back")).LoadState(saved);
  cMagicEmitterInstance& back = Fx("portal_back");
  EXPECT_TRUE(back.IsAnyPlaying());
  EXPECT_GT(back.GetElapsed(), 1.4f) << "not restarted";
  m_bench->Step();
  EXPECT_GT(PortalLitPixels(*m_bench, 692, 214, 832, 354), 200) << "its particles are there at once";
}

}  // namespace
