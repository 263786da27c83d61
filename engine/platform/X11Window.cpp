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
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XSync) sync = nullptr;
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
    x.setErrorHandler = reinterpret_cast<decltype(x.setErrorHandler)>(dlsym(library, "XSetErrorHandler"));
    x.sync = reinterpret_cast<decltype(x.sync)>(dlsym(library, "XSync"));
    x.loaded = x.getWindowAttributes && x.internAtom && x.getWindowProperty && x.free && x.setErrorHandler && x.sync;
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

// The window a window's _NET_SUPPORTING_WM_CHECK names; 0 when it names none
// or the window is gone (the error of asking a gone window is swallowed).
bool g_xError = false;
int SwallowXError(Display*, XErrorEvent*) {
  g_xError = true;
  return 0;
}

Window CheckWindowOf(Display* display, Window window, Atom check) {
  const sXlib& x = Xlib();
  x.sync(display, False);
  g_xError = false;
  const auto previous = x.setErrorHandler(&SwallowXError);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (x.getWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
    named = *reinterpret_cast<Window*>(data);
  if (data != nullptr) x.free(data);
  x.sync(display, False);
  x.setErrorHandler(previous);
  return g_xError ? 0 : named;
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

// A manager that follows the common window-manager hints names a window of
// its own in this property of the root window, and that window names itself
// in the same property. A manager that has gone leaves the root's property
// behind, naming a window that no longer exists.
bool HasX11WindowManager(void* sdlWindow, bool& running) {
  Display* display = nullptr;
  Window window = 0;
  if (!X11Handles(sdlWindow, display, window)) return false;
  running = false;
  const Atom check = Xlib().internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  const Window manager = CheckWindowOf(display, DefaultRootWindow(display), check);
  running = manager != 0 && CheckWindowOf(display, manager, check) == manager;
  return true;
}

}  // namespace platform
