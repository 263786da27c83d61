#pragma once
// The one graphics device (the name is kept from the original design): owns
// the render device, creates it for a video mode, begins and ends frames with
// at most one frame queued ahead, resets it with the device-resource list
// around the reset, and keeps the eight "video.*" settings bound to the
// configuration. Main thread only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "graphics/GraphicsVideoMode.h"
#include "graphics/cDeviceResource.h"
#include "graphics/cGraphics.h"
#include "platform/RenderDevice.h"

class cDirectXGraphics : public cGraphics, public cDeviceResource, public cSingleton<cDirectXGraphics> {
 public:
  // Engine texture format codes used here.
  enum eImageFormat { kFormatA8R8G8B8 = 2, kFormatYUY2 = 12, kFormatDXT5 = 13, kFormatDXT3 = 14, kFormatDXT1 = 15 };
  static constexpr int kFormatCount = 19;
  static constexpr uint32_t kQuadIndexCount = 180000;

  using DeviceFactory = std::unique_ptr<platform::cRenderDevice> (*)(const platform::sRdPresentParams&, int32_t*);
  using DisplayInfoSource = bool (*)(platform::sDisplayInfo&);
  using ReloadTexturesFn = void (*)();
  // Which back end CreateDevice makes (OpenGL unless set) and where the
  // screen facts come from; tests install a recorder and a fixed screen.
  static void SetDeviceFactory(DeviceFactory factory);
  static void SetDisplayInfoSource(DisplayInfoSource source);
  // Reloads every texture resource after the image format changed.
  static void SetReloadTexturesHook(ReloadTexturesFn hook);
  // The device's largest texture side, read once when the device is made
  // (8192 before that); safe on loader threads.
  static uint32_t GetMaxTextureSize() { return s_maxTextureSize.load(std::memory_order_relaxed); }

  cDirectXGraphics();
  ~cDirectXGraphics() override;

  bool CreateDevice(cVideoSettings settings);
  bool Reset(cVideoSettings mode);
  bool ResetIfNeeded();
  bool CheckDevice();
  void BeginFrame();
  int32_t EndFrame(void* window = nullptr);
  void Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);

  // The game picture as the player sees it, from the frame drawn last: the
  // game viewport of the back buffer scaled to the game rectangle's size, so
  // that pictures of every screen and mode compare. B, G, R, A, top row first.
  bool ReadGamePicture(std::vector<uint8_t>& bgra, uint32_t& width, uint32_t& height);
  // The same as a PNG file.
  bool SaveGamePicture(const std::string& path);
  void SelectTextureFormat(bool highQuality);
  bool IsCapSet(int formatCode) const;
  void LogStats();
  uint32_t GetTextureMemoryAtCreation() const { return m_textureMemoryAtCreation; }
  uint32_t GetAvailableTextureMemory() const;

  void OnActivate(bool active);
  void OnOrientationChanged(int orientation);
  // Asks for the lost-and-reset path at the next frame start.
  void RequestReset() { m_resetRequested = true; }

  cVideoSettings& GetSettings() { return m_settings; }
  const cVideoSettings& GetCurrentMode() const { return m_currentMode; }
  sDisplayMode ComputeDisplayMode(const cVideoSettings& settings) const;
  platform::sRdPresentParams BuildPresentParameters(const cVideoSettings& settings);
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  bool IsLargeScreen() const { return IsLargeScreenSize(m_screenWidth, m_screenHeight); }
  bool HasAspect() const;
  bool IsWindowed() const { return m_windowed; }
  bool IsStretched() const { return m_stretch; }
  const cAspectRatio& GetScreenAspect() const { return m_screenAspect; }

  // The process-wide image format (2 or 14) and the effects switch (off).
  static int GetImageFormat() { return s_imageFormat; }
  static bool IsEffectsEnabled() { return false; }

  // The shared quad index buffer: two triangles per four vertices.
  platform::RdHandle GetQuadIndexBuffer() const { return m_quadIndexBuffer; }
  const std::vector<uint16_t>& GetQuadIndices() const { return m_quadIndices; }
  platform::cRenderDevice* GetDevice() const { return m_device.get(); }
  // The frame-end markers, used in turn (0 when the device has none).
  platform::RdHandle GetEventQuery(int slot) const { return m_queries[slot & 1]; }

 private:
  void BindSettings();
  void UnbindSettings();
  void ReadScreen();
  sVideoModeInputs ModeInputs(bool windowed) const;
  void CreateQuadIndexBuffer();
  void CreateQuery();
  void ReleaseQuery();
  void WaitForPreviousFrame();
  void RestoreAfterReset();
  // The mouse is mapped through where the device put the frame in the window.
  void TellScreenMap();

  static inline DeviceFactory s_factory = nullptr;
  static inline DisplayInfoSource s_displayInfo = nullptr;
  static inline ReloadTexturesFn s_reloadTextures = nullptr;
  static inline int s_imageFormat = kFormatA8R8G8B8;

  cVideoSettings m_settings;
  cVideoSettings m_currentMode;
  int32_t m_screenWidth = 0;
  int32_t m_screenHeight = 0;
  cAspectRatio m_screenAspect;
  platform::sRdRect m_workArea;
  bool m_windowed = false;
  bool m_stretch = true;
  int m_startOrientation = 0;
  bool m_listening = false;

  std::unique_ptr<platform::cRenderDevice> m_device;
  // Set after the present of alternate frames; a frame start waits for the
  // one set two frames back.
  platform::RdHandle m_queries[2] = {};
  int m_querySlot = 0;
  platform::sRdCaps m_caps;
  static inline std::atomic<uint32_t> s_maxTextureSize{8192};
  uint32_t m_textureMemoryAtCreation = 0;
  uint32_t m_textureMemoryThreshold = 0;
  bool m_formatSupport[kFormatCount] = {};
  uint32_t m_resetFilter = platform::filterPoint;
  std::vector<uint16_t> m_quadIndices;
  platform::RdHandle m_quadIndexBuffer = 0;
  bool m_resetRequested = false;
};

cDirectXGraphics* GetGraphics();
