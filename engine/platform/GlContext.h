#pragma once
// An OpenGL 3.3 core context on an SDL window. The window is either the
// program's main window (passed in as its native handle) or, when none is
// given, a hidden window of the context's own (tests, tools).

#include <string>

#include "platform/GlFunctions.h"

namespace platform {

// Sets the context attributes (3.3 core, depth 24, stencil 8, alpha 8 on the
// offscreen driver). Window code
// calls it before it creates an OpenGL window; the context sets it again.
void PrepareGlWindowAttributes();

class cGlContext {
 public:
  cGlContext() = default;
  ~cGlContext();
  cGlContext(const cGlContext&) = delete;
  cGlContext& operator=(const cGlContext&) = delete;

  // False with Error() set when no context could be made current.
  bool Create(void* nativeWindow, int width, int height);
  void Destroy();
  const std::string& Error() const { return m_error; }

  const sGl& Gl() const { return m_gl; }
  bool HasExtension(const char* name) const;
  void Swap();
  void SetSwapInterval(int interval);
  void GetDrawableSize(int& width, int& height) const;
  // The size of the surface the context really draws into: under EGL the
  // surface's own, which the offscreen driver leaves at the size the window
  // was made with whatever it is resized to; on X11 the window's size on the
  // server; elsewhere the drawable size.
  void GetSurfaceSize(int& width, int& height) const;
  // Places and sizes the window when the context owns it.
  void PlaceOwnWindow(int width, int height, bool fullScreen);

 private:
  void FindEglSurface();

  void* m_window = nullptr;
  void* m_context = nullptr;
  bool m_ownsWindow = false;
  // The context's EGL surface and eglQuerySurface, found once; null query
  // when the context is not EGL's.
  void* m_eglDisplay = nullptr;
  void* m_eglSurface = nullptr;
  void* m_eglQuery = nullptr;
  sGl m_gl;
  std::string m_error;
};

}  // namespace platform
