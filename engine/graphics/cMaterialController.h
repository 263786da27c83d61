#pragma once
// One part of a model instance: an index range of the mesh drawn with a
// shared material built from a subset record of the gscene file.

#include <cstdint>
#include <string>

#include "foundation/SharedPtr.h"
#include "foundation/cVector3.h"
#include "graphics/GSceneFormat.h"
#include "graphics/cMaterial.h"

class cDirectXTexture;
class cGSceneData;
class cResource;

class cMaterialController {
 public:
  cMaterialController() = default;
  // Builds the part from the subset; textures are looked up now only with `loadTextures`.
  cMaterialController(const cGSceneData& scene, const gscene::sSubset& subset, bool loadTextures);
  virtual ~cMaterialController() = default;

  // Fills the stages that still have no device texture.
  void LoadMissingTextures(const cGSceneData& scene, const gscene::sSubset& subset);
  void SetStageTexture(int i, cResource* texture);
  void SetStageDeviceTexture(int i, cDirectXTexture* texture);
  std::string GetStageName(int i) const;
  // Stage 0's translation; zero without material or stages.
  cVector3 GetTextureOffset() const;
  void SetTextureOffset(float u, float v);

  SharedPtr<cMaterial> m_material;
  uint32_t m_firstIndex = 0;
  uint32_t m_primitiveCount = 0;

 private:
  cTextureStage* Stage(int i) const;
  // The texture of that name into the stage, or "texture missing: %s".
  static void LoadStageTexture(cTextureStage& stage, const std::string& name);
};
