#pragma once
// "game_viewport": a form whose children are drawn through a viewport and an
// orthographic camera of its own (the movie form shows its movie in one).
// The parent's renderer sees it as one object; its Draw renders the
// children, then puts the scissor test, the depth test and the camera back.

#include <string>

#include "graphics/cCameraView.h"
#include "platform/RenderDevice.h"
#include "scene/cGameForm.h"
#include "scene/cRenderEntry.h"

class cGameViewport : public cGameForm {
 public:
  cGameViewport(const std::string& name, cGameObject* parent);
  ~cGameViewport() override;

  const char* GetTypeName() const override { return "game_viewport"; }
  void Draw() override;
  void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;

  // Viewport (0, 0, width, height) in the device's depth range (rows from the
  // top); the projection covers left..right by bottom..top between near and
  // far, seen from (0, 0, 200 - far) towards the origin.
  void SetupView(int width, int height, float left, float right, float bottom, float top, float zNear, float zFar);
  // Centred on the origin, with the scene camera's near and far.
  void SetMode(int width, int height);

  const platform::sRdViewport& GetViewport() const { return m_viewport; }
  cCameraView& GetCamera() { return m_camera; }
  const cRenderEntryList& GetEntries() const { return m_entries; }

 private:
  platform::sRdViewport m_viewport{0, 0, 0, 0, 0.0f, 1.0f};
  cCameraView m_camera;
  bool m_drawingChildren = false;
  cRenderEntryList m_entries;
};
