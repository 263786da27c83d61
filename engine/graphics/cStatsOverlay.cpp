/*
 * Draws one line of frame statistics over the picture through the shared text renderer. Begin
 * counts the frame, applies the overlay's camera and saves the depth test, lighting and text
 * rectangle, which End puts back. There is one set of saved values, so every Begin needs its End
 * before the next Begin.
 */
#include "graphics/cStatsOverlay.h"

#include <cstdio>

#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cTextRenderer.h"

namespace {

constexpr int kPrintFlags = 4;
const float kWhite[4] = {1, 1, 1, 1};

}  // namespace

cStatsOverlay::cStatsOverlay(int32_t width, int32_t height, float zNear, float zFar, const cVector3& position)
    : m_position(position) {
  m_camera.SetOrtho(0, 0, float(width), float(height), zNear, zFar);
  cMatrix4 placement;
  // The eye is moved off the origin before LookAt turns it there, since a direction needs two
  // distinct points.
  placement.SetTranslation(0, 0, -1000);
  placement.LookAt(cVector3(0, 0, 0));
  m_camera.SetCameraMatrix(placement);
  m_textArea = sTextRect{0, 0, width, height};
}

void cStatsOverlay::Draw() {
  Begin();
  DrawStats();
  End();
}

void cStatsOverlay::Begin() {
  CountFrame();
  m_camera.Apply();
  if (cGraphicsTransforms* t = GetGraphicsTransforms()) {
    cMatrix4 world;
    world.SetTranslation(m_position);
    t->SetWorldMatrix(world);
  }
  if (cGraphics* g = cGraphics::Current()) {
    m_savedDepthTest = g->GetZEnable();
    m_savedLighting = g->GetLighting();
    g->SetZEnable(false);
    g->SetLighting(false);
  }
  cTextRenderer* text = GetTextRenderer();
  m_savedTextArea = text->GetLayoutRect();
  text->SetLayoutRect(m_textArea);
  text->SelectFont(m_font);
}

std::string cStatsOverlay::FormatStats() const {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  uint32_t available = g ? g->GetAvailableTextureMemory() : 0;
  uint32_t availableAgain = g ? g->GetAvailableTextureMemory() : 0;
  uint32_t atCreation = g ? g->GetTextureMemoryAtCreation() : 0;
  char line[512];
  // The longest frame time gives the lowest rate: 0.05 becomes 20. Shifting by 20 turns bytes into
  // mebibytes, so 512 at creation and 300 available print as 300 and 212.
  std::snprintf(line, sizeof line, "FPS=%3.2f (%3.2f - %3.2f), tri: %i, dip: %i \n %u \n %u",
                double(m_framesPerSecond), double(1.0f / m_maxFrameTime), double(1.0f / m_minFrameTime),
                cGraphics::GetPrimitiveCount(), cGraphics::GetDrawCallCount(), availableAgain >> 20,
                (atCreation - available) >> 20);
  return line;
}

// The finished line goes in as an argument, so a percent sign in it would not be read as a format.
void cStatsOverlay::DrawStats() { GetTextRenderer()->PrintF(kPrintFlags, kWhite, "%s", FormatStats().c_str()); }

void cStatsOverlay::End() {
  if (cGraphics* g = cGraphics::Current()) {
    g->SetZEnable(m_savedDepthTest);
    g->SetLighting(m_savedLighting);
  }
  GetTextRenderer()->SetLayoutRect(m_savedTextArea);
}
