#pragma once
// An effect with the engine's standard parameters: the technique chosen by
// the number of enabled lights, the cached transforms, the stage texture
// matrices and the current colour, and begin / end of its first pass. Only
// reached while the effects switch is on, which nothing in the game does;
// the effect itself sits on cEffectInterface.

#include <memory>

#include "graphics/EffectInterface.h"
#include "graphics/cDirectXShaderVariable.h"

class cGraphics;

class cEffect {
 public:
  static constexpr int kMaxLights = 4;
  static constexpr int kStages = 8;

  // Names the effect's techniques and standard parameters go by.
  static constexpr const char* kDefaultTechnique = "Default";
  static constexpr const char* kPerLightTechnique = "PerLight";
  static const char* LightTechniqueName(int lights);  // "Lights0" .. "Lights4"
  static const char* TextureMatrixName(int stage);    // "g_TextureMatrix0" .. 7

  explicit cEffect(std::unique_ptr<cEffectInterface> effect);
  ~cEffect();
  cEffect(const cEffect&) = delete;
  cEffect& operator=(const cEffect&) = delete;

  cEffectInterface* GetInterface() const { return m_effect.get(); }

  // Standard parameters, then Begin; true when the pass began.
  bool ApplyStandardParameters();
  // Technique choice, effect begin (no state saving) and pass 0.
  bool Begin();
  // Ends the pass and the effect after drawing.
  bool End();
  void SelectTechnique();

  cEffectInterface::Handle GetCurrentTechnique() const { return m_currentTechnique; }

 private:
  // Stage texture coordinates, the enabled stage texture matrices and the
  // current colour, from the state cache.
  void ApplyCachedState(cGraphics& graphics);

  std::unique_ptr<cEffectInterface> m_effect;
  cEffectInterface::Handle m_defaultTechnique = nullptr;
  cEffectInterface::Handle m_perLightTechnique = nullptr;
  cEffectInterface::Handle m_currentTechnique = nullptr;
  cEffectInterface::Handle m_lightTechniques[kMaxLights + 1] = {};
  cDirectXShaderVariable m_lightPositions, m_lightColors;
  cDirectXShaderVariable m_textureMatrices[kStages];
  cDirectXShaderVariable m_world, m_view, m_projection, m_worldViewProjection, m_viewProjection;
  cDirectXShaderVariable m_color;
};
