#include "platform/GlContext.h"

#define EGL_NO_X11  // the types only; no X11 macros into this file
#include <EGL/egl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "platform/RenderDevice.h"
#include "platform/SdlWindow.h"
#include "platform/X11Window.h"

namespace platform {

namespace {
// The GL library is loaded once, with the video subsystem, for the whole
// run: a window that is destroyed and made again does not reload it.
bool EnsureVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 || InitVideo(); }
// A library of the GL stack unloaded before exit (the GL and GLX dispatch
// libraries, the driver, its libdrm back ends) leaves its allocations to the
// leak checker without a name to suppress them by. Whatever is mapped once a
// context exists stays mapped: which libraries that is depends on the
// machine's packages, so none is picked by name.
void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name != nullptr && name[0] != '\0') dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

void PrepareGlWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // The offscreen driver's surface is never shown, only read back: it keeps
  // alpha as a target texture does, so the device can draw frames into it.
  // A shown window gets none, so the desktop never shows through it.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, VideoDriverName() == "offscreen" ? 8 : 0);
}

bool GetDisplayInfo(sDisplayInfo& info) {
  if (!EnsureVideo()) return false;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  info.screenWidth = mode.w;
  info.screenHeight = mode.h;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
  info.workArea = sRdRect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
  return true;
}

bool WritePngBgra(const char* path, uint32_t width, uint32_t height, const std::vector<uint8_t>& bgra) {
  if (bgra.size() < size_t(width) * height * 4) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bgra.data()), int(width),
                                                            int(height), 32, int(width * 4), SDL_PIXELFORMAT_BGRA32);
  if (surface == nullptr) return false;
  bool ok = IMG_SavePNG(surface, path) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

cGlContext::~cGlContext() { Destroy(); }

bool cGlContext::Create(void* nativeWindow, int width, int height) {
  Destroy();
  if (!EnsureVideo()) {
    m_error = SDL_GetError();
    return false;
  }
  PrepareGlWindowAttributes();
  m_window = nativeWindow;
  if (m_window == nullptr) {
    m_window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    m_ownsWindow = m_window != nullptr;
  }
  if (m_window != nullptr) m_context = SDL_GL_CreateContext(static_cast<SDL_Window*>(m_window));
  if (m_context == nullptr) {
    m_error = SDL_GetError();
    Destroy();
    return false;
  }
  PinLoadedLibraries();
  FindEglSurface();
  if (!m_gl.Load()) {
    m_error = "missing OpenGL 3.3 entry points";
    Destroy();
    return false;
  }
  return true;
}

void cGlContext::Destroy() {
  if (m_context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  if (m_ownsWindow && m_window != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
  m_context = nullptr;
  m_window = nullptr;
  m_ownsWindow = false;
  m_eglQuery = nullptr;
}

bool cGlContext::HasExtension(const char* name) const {
  GLint count = 0;
  m_gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* ext = reinterpret_cast<const char*>(m_gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext != nullptr && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

void cGlContext::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window)); }

void cGlContext::SetSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

void cGlContext::GetDrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &width, &height);
}

// EGL is asked through the library SDL already loaded, never linked, once the
// context is current: under GLX it is not loaded, or has no current surface,
// and the drawable size stands.
void cGlContext::FindEglSurface() {
  m_eglQuery = nullptr;
  void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (egl == nullptr) return;
  auto getDisplay = reinterpret_cast<PFNEGLGETCURRENTDISPLAYPROC>(dlsym(egl, "eglGetCurrentDisplay"));
  auto getSurface = reinterpret_cast<PFNEGLGETCURRENTSURFACEPROC>(dlsym(egl, "eglGetCurrentSurface"));
  auto query = reinterpret_cast<PFNEGLQUERYSURFACEPROC>(dlsym(egl, "eglQuerySurface"));
  if (getDisplay != nullptr && getSurface != nullptr && query != nullptr) {
    m_eglDisplay = getDisplay();
    m_eglSurface = getSurface(EGL_DRAW);
    if (m_eglDisplay != EGL_NO_DISPLAY && m_eglSurface != EGL_NO_SURFACE) m_eglQuery = reinterpret_cast<void*>(query);
  }
  dlclose(egl);  // pinned with the rest of the GL stack (PinLoadedLibraries)
}

void cGlContext::GetSurfaceSize(int& width, int& height) const {
  if (m_eglQuery == nullptr) {
    if (!GetX11WindowSize(m_window, width, height)) GetDrawableSize(width, height);
    return;
  }
  GetDrawableSize(width, height);
  auto query = reinterpret_cast<PFNEGLQUERYSURFACEPROC>(m_eglQuery);
  EGLint w = 0, h = 0;
  if (query(m_eglDisplay, m_eglSurface, EGL_WIDTH, &w) && query(m_eglDisplay, m_eglSurface, EGL_HEIGHT, &h)) {
    width = w;
    height = h;
  }
}

void cGlContext::PlaceOwnWindow(int width, int height, bool fullScreen) {
  if (!m_ownsWindow) return;
  if (fullScreen)
    PlaceWindowFullScreen(m_window);
  else
    PlaceWindowed(m_window, width, height);
}

}  // namespace platform
