/*
 * Keeps a device texture handle in step with the device's life. The constructor creates the
 * texture and joins the resource list, OnLostDevice drops the handle but keeps the size, and
 * OnResetDevice creates it anew from that size or from the back buffer's.
 */
#include "graphics/cRenderTexture.h"

#include "foundation/Log.h"
#include "graphics/cGraphics.h"

cRenderTexture::cRenderTexture(uint32_t width, uint32_t height, bool screenSized)
    : m_width(width), m_height(height), m_screenSized(screenSized) {
  CreateDeviceTexture();
  cDeviceResourceList::Add(this);
}

cRenderTexture::~cRenderTexture() {
  cDeviceResourceList::Remove(this);
  ReleaseDeviceTexture();
}

cRenderTexture* cRenderTexture::NewScreenSized() {
  platform::cRenderDevice* device = cGraphics::Device();
  uint32_t w = device ? device->BackBufferWidth() : 0;
  uint32_t h = device ? device->BackBufferHeight() : 0;
  return new cRenderTexture(w, h, true);
}

void cRenderTexture::CreateDeviceTexture() {
  platform::cRenderDevice* device = cGraphics::Device();
  // Without a device or a size the handle stays 0; a later OnResetDevice tries again.
  if (device == nullptr || m_width == 0 || m_height == 0) return;
  m_handle = device->CreateTexture(m_width, m_height, platform::fmtA8R8G8B8, true);
  if (m_handle == 0) DK_ERROR("Unable to create a %ux%u render texture", m_width, m_height);
}

void cRenderTexture::ReleaseDeviceTexture() {
  platform::cRenderDevice* device = cGraphics::Device();
  if (device != nullptr && m_handle != 0) device->ReleaseTexture(m_handle);
  m_handle = 0;
}

void cRenderTexture::OnLostDevice() {
  // Unbinding comes before the release, so no stage keeps a texture whose handle is gone.
  if (cGraphics* graphics = cGraphics::Current())
    for (int s = 0; s < cGraphics::kStages; ++s)
      if (graphics->GetTexture(s) == this) graphics->SetTexture(s, nullptr);
  ReleaseDeviceTexture();
}

void cRenderTexture::OnResetDevice() {
  platform::cRenderDevice* device = cGraphics::Device();
  if (m_screenSized && device != nullptr) {
    // The size must be refreshed before creation, which reads these members.
    m_width = device->BackBufferWidth();
    m_height = device->BackBufferHeight();
  }
  CreateDeviceTexture();
}
