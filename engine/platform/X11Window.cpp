#include "platform/X11Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>

namespace platform {

namespace {

// libX11 is SDL's, already loaded by its X11 driver; it is never linked here.
struct sXlib {
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XFree) free = nullptr;
  bool loaded = false;
};

const sXlib& Xlib() {
  static const sXlib xlib = [] {
    sXlib x;
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return x;
    x.getWindowAttributes = reinterpret_cast<decltype(x.getWindowAttributes)>(dlsym(library, "XGetWindowAttributes"));
    x.internAtom = reinterpret_cast<decltype(x.internAtom)>(dlsym(library, "XInternAtom"));
    x.getWindowProperty = reinterpret_cast<decltype(x.getWindowProperty)>(dlsym(library, "XGetWindowProperty"));
    x.free = reinterpret_cast<decltype(x.free)>(dlsym(library, "XFree"));
    x.loaded = x.getWindowAttributes && x.internAtom && x.getWindowProperty && x.free;
    dlclose(library);  // SDL keeps it loaded
    return x;
  }();
  return xlib;
}

bool X11Handles(void* sdlWindow, Display*& display, Window& window) {
  if (sdlWindow == nullptr || !Xlib().loaded) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  return display != nullptr && window != 0;
}

}  // namespace

bool GetX11WindowSize(void* sdlWindow, int& width, int& height) {
  Display* display = nullptr;
  Window window = 0;
  if (!X11Handles(sdlWindow, display, window)) return false;
  XWindowAttributes attributes;
  if (!Xlib().getWindowAttributes(display, window, &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

// A manager that follows the common window-manager hints names its own
// window in this property of the root window.
bool HasX11WindowManager(void* sdlWindow, bool& running) {
  Display* display = nullptr;
  Window window = 0;
  if (!X11Handles(sdlWindow, display, window)) return false;
  running = false;
  const Atom check = Xlib().internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (Xlib().getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
    running = *reinterpret_cast<Window*>(data) != 0;
  if (data != nullptr) Xlib().free(data);
  return true;
}

}  // namespace platform
