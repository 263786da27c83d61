/*
 * Binds a character's weight and set to scene properties and swaps in another texture when the
 * device cannot hold its own. Writing the set name reaches JoinSet, which climbs to a location
 * form and hands the character to that form's sets, and this moves it under a set object. From
 * then on the parent pointer is the character's only link to its set, and the destructor uses it
 * to leave.
 */
#include "location/cCharacter.h"

#include "foundation/Log.h"
#include "foundation/PropertyBinding.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cMaterial.h"
#include "graphics/cModelInstance.h"
#include "graphics/cResourceITexture.h"
#include "graphics/cTextureStage.h"
#include "location/cCharacterSet.h"
#include "location/cCharacterSets.h"
#include "location/cLocationForm.h"

cCharacter::cCharacter(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {
  cBindingTable& bindings = GetProperties().GetBindings();
  BindIntProperty(bindings, "prob", m_weight);
  BindStringPropertyMethods(bindings, "set", this, nullptr, &cCharacter::JoinSet);
}

cCharacter::~cCharacter() {
  // A set that is going has already forgotten its characters.
  if (auto* set = dynamic_cast<cCharacterSet*>(GetParent())) set->RemoveCharacter(this);
}

void cCharacter::OnLoaded() { PrepareMaterials(); }

void cCharacter::PrepareMaterials() {
  cGameGeometry::PrepareMaterials();
  UseLowTextureIfTooLarge();
}

// Looks only at the first stage of the first part; a missing model, part, material or stage leaves
// everything as it is.
void cCharacter::UseLowTextureIfTooLarge() {
  cModelInstance* model = m_model.GetModelInstance();
  if (!model || model->GetParts().empty()) return;
  cMaterialController& part = model->GetParts().front();
  if (!part.m_material || part.m_material->m_stages.empty()) return;
  const cTextureStage& stage = part.m_material->m_stages.front();
  const cDirectXTexture* texture = cTextureStage::DeviceTextureOf(stage.GetTexture());
  const uint32_t largest = cDirectXGraphics::GetMaxTextureSize();
  // One side over the limit is enough: with a limit of 2048, a texture of 4096 by 1024 is
  // replaced.
  if (!texture || (texture->GetWidth() <= largest && texture->GetHeight() <= largest)) return;
  const std::string lowName = stage.GetName() + "_low";
  if (!m_lowTexture.SetByName(lowName)) {
    DK_WARNING("character %s: no texture %s, keeping %s", GetName().c_str(), lowName.c_str(),
               stage.GetName().c_str());
    return;
  }
  part.SetStageTexture(0, m_lowTexture.Get());
}

void cCharacter::JoinSet(const std::string& setName) {
  // Characters load with their location, off the tree and before that form is
  // current: the set belongs to the location form above the character.
  for (cGameObject* up = GetParent(); up; up = up->GetParent()) {
    // An object with this type name but another class is passed over, and the climb goes on.
    if (std::string_view(up->GetTypeName()) != "location_form") continue;
    if (auto* form = dynamic_cast<cLocationForm*>(up)) {
      form->GetCharacterSets().AddCharacter(setName, this);
      return;
    }
  }
  DK_WARNING("character %s: no location form for the set %s", GetName().c_str(), setName.c_str());
}
