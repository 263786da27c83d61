#pragma once
// The text renderer service: the one cGraphicsTextBase of the program.

#include "foundation/SingletoneBase.h"
#include "graphics/cDeviceResource.h"
#include "graphics/cGraphicsTextBase.h"

class cTextRenderer : public cSingleton<cTextRenderer>, public cDeviceResource, public cGraphicsTextBase {
 public:
  cTextRenderer();
  ~cTextRenderer() override;
};

cTextRenderer* GetTextRenderer();
