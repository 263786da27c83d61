#pragma once
// The text renderer service: the one cGraphicsTextBase of the program.

#include "foundation/SingletoneBase.h"
#include "graphics/cDeviceResource.h"
#include "graphics/cGraphicsTextBase.h"

class cResource;

class cTextRenderer : public cSingleton<cTextRenderer>, public cDeviceResource, public cGraphicsTextBase {
 public:
  cTextRenderer();
  ~cTextRenderer() override;

  // The effect of the text material: one reference held, the previous one
  // released; null clears it. With no compiled shaders the game's "default"
  // lookup gives null and text draws through the fixed-function stages.
  void SetShader(cResource* shader);
};

cTextRenderer* GetTextRenderer();
