/*
 * Hands out the program's shared text renderer and sets the text material's effect.
 */
#include "graphics/cTextRenderer.h"

cTextRenderer* GetTextRenderer() { return cTextRenderer::Instance(); }

cTextRenderer::cTextRenderer() = default;
cTextRenderer::~cTextRenderer() = default;

void cTextRenderer::SetShader(cResource* shader) { GetTextMaterial().SetEffect(shader); }
