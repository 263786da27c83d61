#pragma once
// The game bench with the game object type fixtures (tests/fixtures/gametypes)
// mounted beside its own folder.

#include <string>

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

}  // namespace gametypestest
