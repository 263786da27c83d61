/*
 * Keeps two quads: a background that fills the rectangle and a movie quad fitted inside it.
 * SetRect and SetVideoSize may come in either order, since each recomputes the movie quad from the
 * stored rectangle and size. Render draws the background first and the movie over it.
 */
#include "movie/cRectVideoSink.h"

#include <algorithm>

#include "graphics/cDirectXGraphics.h"
#include "graphics/cMaterial.h"

namespace {

constexpr float kMovieQuadZ = -1.0f;

}  // namespace

cRectVideoSink::cRectVideoSink()
    : m_backgroundMaterial(MakeStageMaterial("black")), m_movieMaterial(MakeStageMaterial("")) {
  m_movieBox = cBox3(cVector3(0, 0, kMovieQuadZ), cVector3(0, 0, kMovieQuadZ));
}

cRectVideoSink::~cRectVideoSink() = default;

SharedPtr<cMaterial> cRectVideoSink::GetMaterial() { return m_movieMaterial; }

void cRectVideoSink::SetRect(const cBox3& rect) {
  m_rect = cBox3(cVector3(std::min(rect.min.x, rect.max.x), std::min(rect.min.y, rect.max.y), 0),
                 cVector3(std::max(rect.min.x, rect.max.x), std::max(rect.min.y, rect.max.y), 0));
  FillQuad(m_background, m_rect.min.x, m_rect.min.y, m_rect.max.x, m_rect.max.y, 0);
  UpdateMovieQuad();
}

void cRectVideoSink::SetVideoSize(int width, int height) {
  m_width = width;
  m_height = height;
  UpdateMovieQuad();
}

void cRectVideoSink::UpdateMovieQuad() {
  // Without a size there is no aspect ratio; the old quad stays, and Render skips it by the same
  // test.
  if (m_width <= 0 || m_height <= 0) return;
  const float x0 = m_rect.min.x, y0 = m_rect.min.y;
  const float W = m_rect.max.x - x0, H = m_rect.max.y - y0;
  const float a = float(m_width) / float(m_height);
  float qx0 = x0, qx1 = m_rect.max.x, qy0 = y0, qy1 = m_rect.max.y;
  // A 1920x1080 movie on the 1024x768 rectangle has a = 1.78 against 1.33, so its height is 1024 /
  // a = 576 and y runs from -288 to 288. A rectangle of no height takes the other branch, which
  // avoids dividing by H.
  if (H > 0 && a - W / H > kAspectTolerance) {
    qy0 = y0 + (H - W / a) * 0.5f;  // wider than the rectangle: bars above and below
    qy1 = qy0 + W / a;
  } else {
    qx0 = x0 + (W - H * a) * 0.5f;
    qx1 = qx0 + H * a;
  }
  FillQuad(m_movieQuad, qx0, qy0, qx1, qy1, kMovieQuadZ);
  m_movieBox = cBox3(cVector3(qx0, qy0, kMovieQuadZ), cVector3(qx1, qy1, kMovieQuadZ));
}

void cRectVideoSink::Render(const float colour[4]) {
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  if (!graphics) return;
  // With the depth test off, draw order decides what covers what; the caller's setting is put back
  // at the end.
  const bool depthTest = graphics->GetZEnable();
  graphics->SetZEnable(false);
  cMaterial::SetCurrentColor(colour[0], colour[1], colour[2], colour[3]);
  DrawQuad(m_background, *m_backgroundMaterial);
  if (m_width > 0 && m_height > 0) DrawQuad(m_movieQuad, *m_movieMaterial);
  graphics->SetZEnable(depthTest);
}
