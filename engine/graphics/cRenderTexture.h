#pragma once
// A device render texture of one level, the kind the render-target stack and
// its pool hold. It sits in the device-resource list for its whole life:
// released before a device reset, created again after it. Screen-sized ones
// take the back buffer's size at each re-creation.

#include <cstdint>

#include "graphics/cDeviceResource.h"
#include "platform/RenderDevice.h"

class cRenderTexture : public cDeviceResource {
 public:
  cRenderTexture(uint32_t width, uint32_t height, bool screenSized);
  ~cRenderTexture() override;

  // A new texture of the back buffer's size.
  static cRenderTexture* NewScreenSized();

  void OnLostDevice() override;
  void OnResetDevice() override;

  platform::RdHandle Handle() const { return m_handle; }
  uint32_t GetWidth() const { return m_width; }
  uint32_t GetHeight() const { return m_height; }
  bool IsScreenSized() const { return m_screenSized; }

 private:
  void CreateDeviceTexture();
  void ReleaseDeviceTexture();

  platform::RdHandle m_handle = 0;
  uint32_t m_width;
  uint32_t m_height;
  bool m_screenSized;
};
