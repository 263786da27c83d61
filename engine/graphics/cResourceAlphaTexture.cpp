/*
 * Loads a texture by opening the resource's source into memory and passing the whole stream to the
 * general texture reader.
 */
#include "graphics/cResourceAlphaTexture.h"

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXTexture.h"

cResource* cResourceAlphaTexture::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceAlphaTexture(name, source);
}

bool cResourceAlphaTexture::Load() {
  cMemoryStream stream;
  if (!GetSource().OpenStream(stream)) return false;
  const char* name = GetName().c_str();
  // Only logged; the test after SetTexture decides, and it also catches an object that has no
  // device texture.
  if (stream.GetSize() == 0) DK_ERROR("Texture ['%s' ] empty.\n", name);
  SetTexture(cDirectXTexture::CreateFromFile(stream));
  // The game cannot go on without its alpha images: this level ends it.
  if (m_texture == nullptr || !m_texture->HasDeviceTexture()) DK_FATAL("Texture ['%s' ] empty.\n", name);
  return true;
}
