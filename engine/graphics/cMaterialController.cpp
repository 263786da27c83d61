/*
 * Turns a subset record of the scene into a material: one stage per texture name, then address
 * modes, then a combiner record for each stage. Textures may be left out at construction and
 * filled in later by LoadMissingTextures, which relies on stage k still belonging to the subset's
 * k-th name. The remaining methods reach a stage through Stage, so a missing material or a bad
 * index does nothing or gives an empty result. The material is shared, so a change made here shows
 * in every part that uses it.
 */
#include "graphics/cMaterialController.h"

#include <algorithm>

#include "foundation/Log.h"
#include "graphics/cGSceneData.h"
#include "resources/cResourceManager.h"

cMaterialController::cMaterialController(const cGSceneData& scene, const gscene::sSubset& subset, bool loadTextures)
    : m_material(new cMaterial()), m_firstIndex(subset.firstIndex), m_primitiveCount(subset.primitiveCount) {
  cMaterial& m = *m_material;
  m.m_stages.clear();
  m.m_stages.reserve(subset.textureNames.Count());
  for (uint32_t k = subset.textureNames.first; k < subset.textureNames.end; ++k) {
    // The stage is added even when the name is empty or loading is off, which keeps stage numbers
    // equal to name positions.
    m.m_stages.emplace_back();
    cTextureStage& stage = m.m_stages.back();
    stage.GetMatrix().SetTranslationRow(cVector3(0, 0, 0));
    std::string name = scene.GetString(scene.m_textureNames[k]);
    if (!name.empty() && loadTextures) LoadStageTexture(stage, name);
  }
  // The two lists may differ in length; stages beyond the address modes keep their default.
  const uint32_t modes = std::min<uint32_t>(uint32_t(m.m_stages.size()), subset.addressModes.Count());
  for (uint32_t k = 0; k < modes; ++k) {
    const gscene::sAddressMode& a = scene.m_addressModes[subset.addressModes.first + k];
    // Only CLAMP is kept; every other value means WRAP.
    m.m_stages[k].SetAddressMode(a.u == 3 ? 3 : 1, a.v == 3 ? 3 : 1);
  }
  if (!m.m_stages.empty()) {
    m.m_stageStates.resize(m.m_stages.size());
    for (size_t k = 0; k < m.m_stageStates.size(); ++k) {
      cTextureStageState& s = m.m_stageStates[k];
      // Alpha is multiplied from layer to layer: a tint alpha of 1 and two layers of 0.5 give 1 *
      // 0.5 * 0.5 = 0.25.
      s.alphaOp = cTextureStageState::kModulate;
      s.alphaArg1 = cTextureStageState::kTexture;
      if (k == 0) {
        // The first texture is tinted by the colour the instance is drawn with.
        s.colorOp = cTextureStageState::kModulate;
        s.colorArg1 = cTextureStageState::kTexture;
        s.colorArg2 = s.alphaArg2 = cTextureStageState::kTFactor;
      } else {
        // Further layers only mask the alpha.
        s.colorOp = cTextureStageState::kSelectArg1;
        // Passes on the colour of the stage before, so this layer's own colour is not seen.
        s.colorArg1 = cTextureStageState::kCurrent;
        s.alphaArg2 = cTextureStageState::kCurrent;
      }
    }
  }
  m.SetBlendMode(1);
}

void cMaterialController::LoadStageTexture(cTextureStage& stage, const std::string& name) {
  cResource* texture = cResourceManager::FindTexture(name);
  if (texture) {
    stage.SetTexture(texture);
    // Gives back the reference from the lookup, once the stage has been given the texture.
    cResourceManager::ReleaseResource(texture);
  } else {
    LogLine(llError, "cMaterialController", 0, "texture missing: %s", name.c_str());
  }
}

void cMaterialController::LoadMissingTextures(const cGSceneData& scene, const gscene::sSubset& subset) {
  if (!m_material) return;
  auto& stages = m_material->m_stages;
  // Bounded by both counts, because the stage list is public and may have changed since
  // construction. Stages that already have a device texture are left alone, so repeated calls are
  // harmless.
  for (uint32_t k = 0; k < subset.textureNames.Count() && k < stages.size(); ++k) {
    std::string name = scene.GetString(scene.m_textureNames[subset.textureNames.first + k]);
    if (!stages[k].GetDeviceTexture() && !name.empty()) LoadStageTexture(stages[k], name);
  }
}

cTextureStage* cMaterialController::Stage(int i) const {
  if (!m_material || i < 0 || size_t(i) >= m_material->m_stages.size()) return nullptr;
  return &m_material->m_stages[size_t(i)];
}

void cMaterialController::SetStageTexture(int i, cResource* texture) {
  if (cTextureStage* s = Stage(i)) s->SetTexture(texture);
}

void cMaterialController::SetStageDeviceTexture(int i, cDirectXTexture* texture) {
  if (cTextureStage* s = Stage(i)) s->SetDeviceTexture(texture);
}

std::string cMaterialController::GetStageName(int i) const {
  cTextureStage* s = Stage(i);
  return s ? s->GetName() : std::string();
}

cVector3 cMaterialController::GetTextureOffset() const {
  // Stage 0 can speak for the others as long as offsets are set through SetTextureOffset, which
  // writes the same one to each stage.
  cTextureStage* s = Stage(0);
  return s ? s->GetMatrix().GetTranslation() : cVector3();
}

void cMaterialController::SetTextureOffset(float u, float v) {
  if (m_material) m_material->SetTextureOffset(u, v);
}
