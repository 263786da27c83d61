#pragma once
// The game bench with the game object type fixtures (tests/fixtures/gametypes)
// mounted beside its own folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace gametypestest {

inline testsupport::sBenchOptions GameTypesBenchOptions(bool pixels = false) {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/gametypes/data"};
  options.pixels = pixels;
  return options;
}

// The picture's pixel of a point in the scene camera's centred units.
inline testsupport::sScreenPoint GameTypesPixelOf(float x, float y) {
  return {512 + int(x), 384 - int(y)};
}

// A started bench with the map fixtures (tests/fixtures/map) beside the game
// types, and a game profile as the current player.
class MapPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench = std::make_unique<testsupport::cGameBench>(testsupport::GamePlayerOptions({"gametypes/data", "map"}));
    ASSERT_TRUE(bench->Start());
    profile = bench->StartGamePlayer();
    ASSERT_NE(profile, nullptr);
  }

  std::unique_ptr<testsupport::cGameBench> bench;
  cGameProfile* profile = nullptr;
};

}  // namespace gametypestest
