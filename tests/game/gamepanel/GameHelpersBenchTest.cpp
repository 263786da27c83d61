// Shared game helpers in a started game: the mouse test against a scaled,
// moved object, and the item-picture models preloaded from the demo's packs.

#include <gtest/gtest.h>

#include <string>

#include "foundation/cBox3.h"
#include "gamepanel/cModelCache.h"
#include "graphics/cDeviceModel.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameCamera.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// Under the scene camera (centred units, y up): a box of 20 x 10 scaled by
// (3, 2) and moved to (200, -100) covers x 170..230, y -110..-90, the
// picture's pixels x 682..742, y 474..494.
TEST(GameHelpersBenchTest, TheMouseIsOverTheBoxOfAScaledMovedObject) {
  cGameBench bench;
  ASSERT_TRUE(bench.Start());
  auto* target = new cGameObject("target", bench.Scene()->GetDefaultCamera());
  cTransform& transform = target->GetTransform();
  transform.m_localBounds = cBox3({-10, -5, -1}, {10, 5, 1});
  transform.m_local.ScaleAxes({3, 2, 1});
  transform.m_local.SetTranslationRow({200, -100, 0});
  transform.m_worldDirty = true;
  const struct {
    int x, y;
    bool over;
  } cases[] = {{712, 484, true}, {740, 476, true}, {746, 484, false}, {712, 497, false}, {300, 300, false}};
  for (const auto& c : cases) {
    bench.MoveMouse(c.x, c.y);
    bench.Step();
    EXPECT_EQ(IsMouseOverObject(target), c.over) << c.x << "," << c.y;
  }
  EXPECT_FALSE(IsMouseOverObject(nullptr));
}

// The demo as the build packed it: start-up preloads both item models with
// no missing-model line, and the key resolves to a drawable picture.
TEST(GameHelpersBenchTest, ThePackedDemoPreloadsTheItemPictures) {
  testsupport::sBenchOptions options;
  options.folder = MV_DEMO_PACKS_DIR;
  cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  for (const std::string& line : bench.LogLines()) EXPECT_EQ(line.find("ModelCache:"), std::string::npos) << line;
  cModelCache* cache = GetModelCache();
  EXPECT_EQ(cache->GetModelCount(), 2);
  const std::string picture = cache->ResolveObjectName("key");
  EXPECT_EQ(picture, "items.key");
  EXPECT_TRUE(cDeviceModel(picture).HasModel());
  EXPECT_EQ(cache->ResolveObjectName("key_b"), "items.key_b");
  EXPECT_TRUE(cache->HasObject("coin"));
}

}  // namespace
