#pragma once
// The transform state the tests drive: the graphics device's own when the
// device carries it, else a standalone one made for the test.

#include <memory>

#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"

namespace gfxtest {

inline std::unique_ptr<cGraphicsTransforms> TransformsFor(cGraphics* graphics) {
  if (dynamic_cast<cGraphicsTransforms*>(graphics) != nullptr) return nullptr;
  return std::make_unique<cGraphicsTransforms>();
}

}  // namespace gfxtest
