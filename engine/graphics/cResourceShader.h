#pragma once
// Shader resources: "fx" ("fx", "fxo"), "glsl" and "ps3shader". They register
// so that packs holding shader files load, but nothing compiles them: their
// data stays in the pack and none of them enters the shader registry, so
// every shader lookup by name comes back empty and materials draw through
// the fixed-function stages.

#include <memory>
#include <string>

#include "resources/cResource.h"

class cEffect;

class cResourceShader : public cResource {
 public:
  cResourceShader(const std::string& name, const cResourceSource& source, const char* typeName);
  ~cResourceShader() override;

  bool Load() override { return true; }
  bool Unload() override { return true; }
  void LoadFromXml(cXmlNode&) override {}
  const char* TypeName() const override { return m_typeName; }

  // The compiled effect; always null here, since nothing compiles shaders.
  cEffect* GetEffect() const { return m_effect.get(); }
  // For an effects path (and tests): the resource owns the effect.
  void SetEffect(std::unique_ptr<cEffect> effect);

 private:
  const char* m_typeName;
  std::unique_ptr<cEffect> m_effect;
};

// Register the type with its creator and extensions; the graphics device
// calls them when it is made.
void RegisterFxShaderType();
void RegisterGlslShaderType();
void RegisterPs3ShaderType();
