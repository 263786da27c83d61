#pragma once
// A post effect re-renders a captured picture through a shader into a
// texture. The shader comes by name from the shader registry; without one
// (always, while effects are off) the quad is drawn with the bound textures
// and the shader variables stay empty. Main thread only, inside drawing.

#include "graphics/cDirectXShaderVariable.h"
#include "platform/RenderDevice.h"
#include "resources/cResourceRef.h"

class cEffect;
class cDirectXTexture;

class cPostEffect {
 public:
  explicit cPostEffect(const char* shaderName);
  cPostEffect(const cPostEffect&) = delete;
  cPostEffect& operator=(const cPostEffect&) = delete;

  // Standard parameters, the game quad and the effect's end; the quad alone
  // without a shader.
  virtual void DrawQuad();
  // A new render texture of the size the effect renders at.
  virtual cDirectXTexture* CreateTarget() = 0;
  virtual ~cPostEffect();
  // Renders the source into the target; none means the render target that
  // was current before the capture.
  virtual void Apply(cDirectXTexture* source, cDirectXTexture* target) = 0;

  cEffect* GetEffect() const;

 protected:
  cDirectXShaderVariable Variable(const char* name) const;
  // Selects the target (its viewport comes with it) or, for none, the one
  // under the capture with the game viewport.
  static void SelectTarget(cDirectXTexture* target);
  static void ClampLinear(int stage);
  static void Bind(int stage, cDirectXTexture* texture);
  // An A8R8G8B8 render-target texture of that size.
  static cDirectXTexture* NewTarget(uint32_t width, uint32_t height);
  static void RestoreGameViewport();
  static platform::sRdViewport GameViewport();
  // Right and bottom of the game rectangle.
  static void GameRectSize(float& width, float& height);

 private:
  cShaderRef m_shader;
};
