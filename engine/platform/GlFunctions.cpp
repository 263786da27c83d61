/*
 * Looks up every listed entry point through SDL and tells whether all were found; a missing
 * glClipControl does not count as a failure.
 */
#include "platform/GlFunctions.h"

#include <SDL2/SDL.h>

namespace platform {

bool sGl::Load() {
  bool ok = true;
#define MV_GL_LOAD(type, name)                                           \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));            \
  if (name == nullptr) ok = false;
  MV_GL_FUNCTIONS(MV_GL_LOAD)
#undef MV_GL_LOAD
  glClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
  return ok;
}

}  // namespace platform
