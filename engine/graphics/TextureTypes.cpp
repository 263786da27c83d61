/*
 * Ties texture type names to their creator functions and file extensions in the resource manager.
 * The public functions differ only in the data they hand to one shared helper.
 */
#include "graphics/TextureTypes.h"

#include <initializer_list>

#include "graphics/cResourceAlphaTexture.h"
#include "graphics/cResourceDDSTexture.h"
#include "graphics/cResourceJIMGTexture.h"
#include "graphics/cResourceJpgTexture.h"
#include "graphics/cResourceTexture.h"
#include "resources/cResourceManager.h"

namespace {

// The manager is used without a null test, so it must exist first. The type is registered before
// the extensions that refer to it by name.
void Register(const char* type, const cResourceManager::Creator& creator,
              std::initializer_list<const char*> extensions) {
  cResourceManager* manager = GetResourceManager();
  manager->RegisterType(type, creator);
  for (const char* extension : extensions) manager->RegisterExtension(extension, type);
}

}  // namespace

void RegisterDdsTextureType() { Register("dds_texture", &cResourceDDSTexture::Create, {"dds"}); }
void RegisterJpgTextureType() { Register("jpg_texture", &cResourceJpgTexture::Create, {"jpg"}); }
void RegisterJimgTextureType() { Register("jimg_texture", &cResourceJIMGTexture::Create, {"jimg"}); }
void RegisterAlphaTextureType() { Register("alpha_texture", &cResourceAlphaTexture::Create, {"aimg"}); }
void RegisterTextureType() {
  Register("texture", &cResourceTexture::Create, {"png", "pvr", "tga", "bmp", "gtf", "gim"});
}
