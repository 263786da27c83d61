#pragma once
// How one part of a model is drawn: a blend state, one texture stage per
// layer with its combiner record, an optional effect and the opaque flag.
// Materials are shared between the parts of copied instances.

#include <cstdint>
#include <vector>

#include "foundation/SharedPtr.h"
#include "graphics/cBlendState.h"
#include "graphics/cTextureStage.h"
#include "graphics/cTextureStageState.h"

class cResource;

class cMaterial {
 public:
  enum eFlags : uint32_t { kOpaque = 1 };

  // No stages, no effect, alpha blending.
  cMaterial();
  virtual ~cMaterial();
  cMaterial(const cMaterial& other);
  cMaterial& operator=(const cMaterial&) = delete;

  // One stage for the texture, tinted by the current colour. Takes over the
  // caller's reference.
  static SharedPtr<cMaterial> CreateForTexture(cResource* texture);
  SharedPtr<cMaterial> Clone() const;

  // 0 no blending, 1 alpha blending, 2 additive.
  void SetBlendMode(int mode);
  void SetFilter(int32_t filter);
  void SetTextureOffset(float u, float v);
  // Counted; the effect path is taken only while effects are on.
  void SetEffect(cResource* effect);
  cResource* GetEffect() const { return m_effect; }

  void Begin();
  void End();
  void ApplyFixedFunction();
  void ApplyForEffect();

  // The colour the next draw is tinted with (the stages' texture factor);
  // an opaque material reads its alpha.
  static void SetCurrentColor(float r, float g, float b, float a);
  static float GetCurrentAlpha() { return s_currentAlpha; }

  const cBlendState& GetBlendDescription() const { return m_blend; }
  // The device's interned state for the description; null without a device.
  const cBlendState* GetBlendState() const;

  std::vector<cTextureStage> m_stages;
  std::vector<cTextureStageState> m_stageStates;
  uint32_t m_flags = 0;

 private:
  void ApplyStages(bool withStates);

  static inline float s_currentAlpha = 1.0f;

  // Interned on first use, on the main thread (loaders build materials too).
  cBlendState m_blend;
  mutable const cBlendState* m_blendState = nullptr;
  cResource* m_effect = nullptr;  // counted
};
