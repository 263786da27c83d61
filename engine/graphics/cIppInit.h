#pragma once
// Start-up of the image-primitives layer the JPEG decoders once needed. The
// JPEG library here needs no set-up; the singleton stays as the marker that
// the graphics device creates it once.

#include "foundation/SingletoneBase.h"

class cIppInit : public cSingleton<cIppInit> {
 public:
  cIppInit() = default;
};
