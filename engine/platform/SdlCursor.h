#pragma once
// Colour window cursors made from image files (the program's own cursor
// pictures). Freed with FreeCursor and shown with ShowCursor of SdlWindow.h.

#include <string>

#include "platform/SdlWindow.h"

namespace platform {

// A cursor of the picture at `path` with its hotspot in picture pixels; null
// when the file cannot be read or the video layer is not up.
CursorHandle LoadCursorImage(const std::string& path, int hotX, int hotY);

}  // namespace platform
