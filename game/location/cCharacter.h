#pragma once
// "character": a figure with a model of its own whose "idle" motions a
// "character_set" plays. "prob" is its weight in the set's choice (1 when
// unset); setting "set" moves it into the set of that name of the nearest
// location form above it. A device that cannot take the model's texture gets
// the texture named like it plus "_low".

#include <string>

#include "resources/cResourceRef.h"
#include "scene/cGameGeometry.h"

class cCharacter : public cGameGeometry {
 public:
  cCharacter(const std::string& name, cGameObject* parent);
  ~cCharacter() override;

  void OnLoaded() override;
  const char* GetTypeName() const override { return "character"; }
  // Runs on loader threads: reads only the device's largest texture size.
  void PrepareMaterials() override;

  int GetWeight() const { return m_weight; }

 private:
  void JoinSet(const std::string& setName);
  void UseLowTextureIfTooLarge();

  int m_weight = 1;
  cTextureRef m_lowTexture;
};
