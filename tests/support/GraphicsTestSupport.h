#pragma once
// Shared pieces of the graphics tests: a captured log, the recording device
// behind cDirectXGraphics, and a fixed screen.

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "platform/RecordingDevice.h"

namespace gfxtest {

inline std::vector<std::string>& LogLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void CaptureSink(int level, const char*, int, const char* message) {
  LogLines().push_back(std::to_string(level) + ":" + message);
}

struct sLogCapture {
  sLogCapture() {
    LogLines().clear();
    SetLogSink(&CaptureSink);
  }
  ~sLogCapture() { SetLogSink(nullptr); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : LogLines()) n += l == line ? 1 : 0;
    return n;
  }
};

// The last recording device the factory made; owned by the graphics device.
inline platform::cRecordingDevice*& Recorder() {
  static platform::cRecordingDevice* device = nullptr;
  return device;
}
inline bool& FailNextQuery() {
  static bool fail = false;
  return fail;
}
inline bool& FailDeviceCreation() {
  static bool fail = false;
  return fail;
}

// The largest texture side the next recording devices report.
inline uint32_t& RecordingMaxTextureSize() {
  static uint32_t size = 8192;
  return size;
}

inline std::unique_ptr<platform::cRenderDevice> RecordingFactory(const platform::sRdPresentParams& params,
                                                                 int32_t* error) {
  if (FailDeviceCreation()) {
    *error = platform::rdErrNotAvailable;
    return nullptr;
  }
  auto device = std::make_unique<platform::cRecordingDevice>(params);
  device->failQueryCreation = FailNextQuery();
  device->caps.maxTextureSize = RecordingMaxTextureSize();
  Recorder() = device.get();
  *error = platform::rdOk;
  return device;
}

inline platform::sDisplayInfo& Screen() {
  static platform::sDisplayInfo info{1920, 1080, {0, 0, 1920, 1040}};
  return info;
}
inline bool FixedScreen(platform::sDisplayInfo& info) {
  info = Screen();
  return true;
}

// The graphics device in a window over the recording device and the fixed
// screen; null when it could not be created.
inline cDirectXGraphics* CreateRecordingGraphics() {
  cDirectXGraphics::SetDeviceFactory(&RecordingFactory);
  cDirectXGraphics::SetDisplayInfoSource(&FixedScreen);
  cDirectXGraphics* graphics = GetGraphics();
  cVideoSettings settings = graphics->GetSettings();
  settings.window = true;
  return graphics->CreateDevice(settings) ? graphics : nullptr;
}

// The graphics device in a window over the real (OpenGL) back end on a
// 1920 x 1080 screen; null when it could not be created.
inline cDirectXGraphics* CreateOffscreenGraphics() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  cDirectXGraphics::SetDisplayInfoSource(&FixedScreen);
  Screen() = platform::sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
  cDirectXGraphics* graphics = GetGraphics();
  cVideoSettings settings = graphics->GetSettings();
  settings.window = true;
  return graphics->CreateDevice(settings) ? graphics : nullptr;
}

// A 2D view of the whole 1024 x 768 screen, y up, in pixels, applied.
inline void ApplyScreenView(cCameraView& view) {
  view.SetOrtho(0, 0, 1024, 768, 1, 2000);
  cMatrix4 camera;
  camera.SetTranslation(0, 0, -1000);
  view.SetCameraMatrix(camera);
  view.Apply();
}

}  // namespace gfxtest
