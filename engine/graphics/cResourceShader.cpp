/*
 * Ties each shader type name and its file extensions to a creator in the resource manager. One
 * class serves the three types, told apart by the name passed to its constructor.
 */
#include "graphics/cResourceShader.h"

#include <initializer_list>

#include "graphics/cEffect.h"
#include "resources/cResourceManager.h"

namespace {

void Register(const char* type, std::initializer_list<const char*> extensions) {
  cResourceManager* manager = GetResourceManager();
  // The lambda and the resources it makes keep this bare pointer, so it must outlive them; the
  // callers pass string literals.
  manager->RegisterType(type, [type](const std::string& name, const cResourceSource& source) -> cResource* {
    return new cResourceShader(name, source, type);
  });
  for (const char* extension : extensions) manager->RegisterExtension(extension, type);
}

}  // namespace

cResourceShader::cResourceShader(const std::string& name, const cResourceSource& source, const char* typeName)
    : cResource(name, source), m_typeName(typeName) {}

cResourceShader::~cResourceShader() = default;

void cResourceShader::SetEffect(std::unique_ptr<cEffect> effect) { m_effect = std::move(effect); }

void RegisterFxShaderType() { Register("fx", {"fx", "fxo"}); }
void RegisterGlslShaderType() { Register("glsl", {"glsl"}); }
void RegisterPs3ShaderType() { Register("ps3shader", {"ps3shader"}); }
