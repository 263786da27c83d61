#pragma once
// One shared quad over the whole game area (and a unit quad), for render
// targets, post effects and the scene renderer. Textures, blending,
// transforms and the camera are the caller's.

#include "foundation/SingletoneBase.h"
#include "graphics/cDirectXVertexBuffer.h"

class cFullScreenQuad : public cSingleton<cFullScreenQuad> {
 public:
  cFullScreenQuad();
  ~cFullScreenQuad() override;

  // The game quad when true, else the unit quad; depth testing is off for
  // the draw and restored after it.
  void Draw(bool gameQuad);

 private:
  cDirectXVertexBuffer m_gameQuad;
  cDirectXVertexBuffer m_unitQuad;
};

cFullScreenQuad* GetFullScreenQuad();
// Depth to 1 and stencil to 0 on the current target; colour stays.
void ClearDepthBuffer();
