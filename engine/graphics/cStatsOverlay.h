#pragma once
// Developer overlay: the frame rate with its range over the last second, the
// triangles and draw calls of the frame and the texture memory, printed at
// the top left with its own orthographic camera. The game feeds Update every
// update and calls Draw at the end of the frame while the overlay is on.

#include <string>

#include "foundation/cVector3.h"
#include "graphics/cCameraView.h"
#include "graphics/cFrameCounter.h"
#include "graphics/cTextVertexBuffer.h"

class cStatsOverlay : public cFrameCounter {
 public:
  cStatsOverlay(int32_t width, int32_t height, float zNear, float zFar, const cVector3& position);

  void Draw();
  void Begin();
  void DrawStats();
  void End();

  // The line DrawStats prints.
  std::string FormatStats() const;
  void SetFont(int id) { m_font = id; }
  const sTextRect& GetTextArea() const { return m_textArea; }
  cCameraView& GetCamera() { return m_camera; }

 private:
  cCameraView m_camera;
  cVector3 m_position;
  int32_t m_font = 0;
  sTextRect m_textArea;
  bool m_savedDepthTest = false;
  bool m_savedLighting = false;
  sTextRect m_savedTextArea;
};
