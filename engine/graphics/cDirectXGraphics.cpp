/*
 * Runs the render device from creation through resets and frames to release. CreateDevice makes a
 * windowed device and ends in Reset, which applies the real mode. Reset lets go of device memory,
 * resets, then has RestoreAfterReset put state and resources back. BeginFrame carries out a
 * pending reset, waits for an earlier frame's marker and clears the screen; EndFrame presents,
 * sets the next marker and passes the screen map to the application. The video settings are bound
 * to the configuration table while this object lives.
 */
#include "graphics/cDirectXGraphics.h"

#include "graphics/cResourceFont.h"
#include "graphics/cResourceGScene.h"
#include "graphics/cPvrImage.h"
#include "graphics/cResourceITexture.h"
#include "graphics/cResourceShader.h"
#include "graphics/cResourceTextureAnimation.h"

#include <cmath>

#include "foundation/Log.h"
#include "foundation/PropertyBinding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cWin32Application.h"
#include "graphics/BgraResample.h"
#include "graphics/ParticleTypeRegistration.h"
#include "graphics/TextureTypes.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cIppInit.h"

using namespace platform;

namespace {

// BindSettings picks keys by position, so the order here must match its indices.
const char* const kVideoKeys[] = {"video.x",      "video.y",      "video.width",     "video.height",
                                  "video.bpp",    "video.window", "video.widescreen", "video.syncinterval"};

// One blocking wait of the frame limit; a frame that takes longer is waited for again.
constexpr uint32_t kFrameWaitMs = 100;

// The resource types of the graphics layer. Textures, fonts, models, shaders
// and texture animations add their registrations here as they are built.
void RegisterResourceTypes() {
  RegisterDdsTextureType();
  RegisterJpgTextureType();
  RegisterJimgTextureType();
  RegisterAlphaTextureType();
  RegisterTextureType();
  cResourceGScene::RegisterType();
  cResourceFont::RegisterType();
  RegisterTextureAnimationType();
  RegisterFxShaderType();
  RegisterGlslShaderType();
  RegisterPs3ShaderType();
  // PVR and GIM pictures come in through the general image path's fallback.
  RegisterPvrGimImageReaders();
  RegisterParticleType();
  RegisterEmitterType();
}

bool IsPortrait(int orientation) { return orientation == 4 || orientation == 8; }

cWin32Application* App() { return cWin32Application::Existing(); }

void* MainWindow() {
  cWin32Application* app = App();
  return app != nullptr ? app->GetWindow().NativeHandle() : nullptr;
}

}  // namespace

cDirectXGraphics* GetGraphics() { return cDirectXGraphics::Instance(); }

// These hooks are static, so they can be set before the device object exists. A null factory or
// display source falls back to the built-in one at each use.
void cDirectXGraphics::SetDeviceFactory(DeviceFactory factory) { s_factory = factory; }
void cDirectXGraphics::SetDisplayInfoSource(DisplayInfoSource source) { s_displayInfo = source; }
void cDirectXGraphics::SetReloadTexturesHook(ReloadTexturesFn hook) { s_reloadTextures = hook; }

cDirectXGraphics::cDirectXGraphics() {
  cIppInit::Instance();
  RegisterResourceTypes();
  // Tests may have installed their own hook before the device exists.
  if (s_reloadTextures == nullptr) s_reloadTextures = &cResourceITexture::ReloadAll;
  BindSettings();
  if (cWin32Application* app = App()) {
    app->AddActivationListener(cApplication::ActivationListener(this, &cDirectXGraphics::OnActivate));
    app->SetOrientationListener(cApplication::OrientationListener(this, &cDirectXGraphics::OnOrientationChanged));
    // OnOrientationChanged compares later orientations with this one.
    m_startOrientation = app->GetOrientation();
    // Remembers that the listeners were added, so the destructor removes them only in that case.
    m_listening = true;
  }
  SetPrimitiveType(ptTriangleList);
  ReadScreen();
  // The DXT formats are taken as supported without asking; CreateDevice queries the device only
  // for YUY2.
  m_formatSupport[kFormatDXT5] = m_formatSupport[kFormatDXT3] = m_formatSupport[kFormatDXT1] = true;
}

// Everything made by the device is released while it still exists, and SetDevice(nullptr)
// withdraws the pointer before the device itself goes.
cDirectXGraphics::~cDirectXGraphics() {
  if (m_listening && App() != nullptr) {
    App()->RemoveActivationListener(cApplication::ActivationListener(this, &cDirectXGraphics::OnActivate));
    App()->SetOrientationListener(cApplication::OrientationListener());
  }
  UnbindSettings();
  DestroyRenderTargets();
  if (m_device) {
    ReleaseQuery();
    if (m_quadIndexBuffer) m_device->ReleaseIndexBuffer(m_quadIndexBuffer);
  }
  SetDevice(nullptr);
  m_device.reset();
}

// The table's entries refer to fields of m_settings, so UnbindSettings must replace them before
// this object is gone.
void cDirectXGraphics::BindSettings() {
  cApplicationConfig* config = GetApplicationConfig();
  cBindingTable& values = config->GetValues();
  BindIntProperty(values, kVideoKeys[0], m_settings.x);
  BindIntProperty(values, kVideoKeys[1], m_settings.y);
  BindIntProperty(values, kVideoKeys[2], m_settings.width);
  BindIntProperty(values, kVideoKeys[3], m_settings.height);
  BindIntProperty(values, kVideoKeys[4], m_settings.bpp);
  BindBoolProperty(values, kVideoKeys[5], m_settings.window);
  BindBoolProperty(values, kVideoKeys[6], m_settings.widescreen);
  BindIntProperty(values, kVideoKeys[7], m_settings.syncinterval);
  for (const char* key : kVideoKeys) config->AddSavedName(key);
}

// The configuration may outlive the device: its entries get text holders
// that keep the last values.
void cDirectXGraphics::UnbindSettings() {
  if (!cApplicationConfig::IsAlive()) return;
  cBindingTable& values = GetApplicationConfig()->GetValues();
  for (const char* key : kVideoKeys) InstallBinding(values, key, new cTextBinding());
}

void cDirectXGraphics::ReadScreen() {
  sDisplayInfo info;
  DisplayInfoSource source = s_displayInfo ? s_displayInfo : &GetDisplayInfo;
  // On failure the values of the last successful read stay in force.
  if (!source(info)) return;
  m_screenWidth = info.screenWidth;
  m_screenHeight = info.screenHeight;
  m_workArea = info.workArea;
  if (m_screenHeight > 0) m_screenAspect = GetAspectRatioClass(float(m_screenWidth) / float(m_screenHeight));
}

// Takes the windowed flag as a parameter but the stretch flag from the member, so m_stretch must
// be up to date before a mode is computed.
sVideoModeInputs cDirectXGraphics::ModeInputs(bool windowed) const {
  sVideoModeInputs in;
  in.screenWidth = m_screenWidth;
  in.screenHeight = m_screenHeight;
  in.workArea = m_workArea;
  const int32_t* rect = GetGameRect();
  in.gameWidth = rect[2] - rect[0];
  in.gameHeight = rect[3] - rect[1];
  in.orientation = App() != nullptr ? App()->GetOrientation() : 0;
  in.windowed = windowed;
  in.stretch = m_stretch;
  return in;
}

// Computes the mode without applying it, unlike BuildPresentParameters.
sDisplayMode cDirectXGraphics::ComputeDisplayMode(const cVideoSettings& settings) const {
  return ::ComputeDisplayMode(ModeInputs(m_windowed), settings);
}

// Not a pure calculation: it also stores the game viewport and moves or resizes the application's
// window. Reset relies on this, as RestoreAfterReset applies the viewport stored here.
platform::sRdPresentParams cDirectXGraphics::BuildPresentParameters(const cVideoSettings& settings) {
  sVideoModeInputs in = ModeInputs(m_windowed);
  sDisplayMode mode = ::ComputeDisplayMode(in, settings);
  SetGameViewport(mode.gameViewport, mode.letterboxX, mode.letterboxY);
  sRdPresentParams params = ::BuildPresentParameters(in, settings, mode);
  params.deviceWindow = MainWindow();
  if (cWin32Application* app = App())
    app->SetWindowMode(mode.mode.x, mode.mode.y, mode.mode.width, mode.mode.height, !m_windowed);
  return params;
}

bool cDirectXGraphics::CreateDevice(cVideoSettings settings) {
  m_settings = settings;
  cVideoSettings windowedCopy = settings;
  windowedCopy.window = true;
  bool windowed = m_windowed;
  // BuildPresentParameters reads m_windowed, not only the settings, so the member is switched for
  // the call and put back after it.
  m_windowed = true;  // created windowed; Reset applies the real mode
  sRdPresentParams params = BuildPresentParameters(windowedCopy);
  m_windowed = windowed;
  int32_t error = rdErrNotAvailable;
  DeviceFactory factory = s_factory ? s_factory : &CreateGlRenderDevice;
  m_device = factory(params, &error);
  if (!m_device) {
    DK_FATAL("Unable create 3d device. Error: %x", unsigned(error));
    return false;
  }
  SetDevice(m_device.get());
  CreateQuery();
  // Not fatal: without markers WaitForPreviousFrame returns at once.
  if (m_queries[0] == 0) DK_LOG("querry creation failed");
  m_caps = m_device->GetCaps();
  // Reports no matrix blending in the stored capabilities, whatever the device offers.
  m_caps.maxVertexBlendMatrices = m_caps.maxVertexBlendMatrixIndex = 0;
  s_maxTextureSize.store(m_caps.maxTextureSize, std::memory_order_relaxed);
  m_textureMemoryAtCreation = m_device->GetAvailableTextureMem();
  DK_LOG("texture memory available: %u", m_textureMemoryAtCreation);
  m_formatSupport[kFormatYUY2] = m_device->CheckTextureFormat(fmtYUY2);
  DK_LOG("ycbcr_422: %d", m_formatSupport[kFormatYUY2] ? 1 : 0);
  // Uncompressed textures need strictly more memory than the threshold; an equal amount still
  // gives DXT3.
  int format = m_textureMemoryThreshold < m_textureMemoryAtCreation ? kFormatA8R8G8B8 : kFormatDXT3;
  // The format is static and textures may be loaded already, so they are reloaded, but only when
  // it really changes.
  if (format != s_imageFormat) {
    s_imageFormat = format;
    if (s_reloadTextures) s_reloadTextures();
  }
  const int32_t* rect = GetGameRect();
  // An all-zero rectangle means none was set. It must be filled before Reset, which derives the
  // game size from it.
  if (rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0) SetGameRect(0, 0, settings.width, settings.height);
  CreateQuadIndexBuffer();
  SetAnisotropicFilters(m_caps.anisotropicMin ? filterAnisotropic : filterLinear,
                        m_caps.anisotropicMag ? filterAnisotropic : filterLinear);
  return Reset(settings);
}

// Entry 6q + j is 4q + (0, 1, 2, 2, 3, 0)[j], wrapping at 16 bits like the
// original buffer: quads from 16384 on index from vertex 0 again.
void cDirectXGraphics::CreateQuadIndexBuffer() {
  static const uint16_t kCorners[6] = {0, 1, 2, 2, 3, 0};
  m_quadIndices.resize(kQuadIndexCount);
  for (uint32_t i = 0; i < kQuadIndexCount; ++i)
    m_quadIndices[i] = uint16_t((4 * (i / 6) + kCorners[i % 6]) & 0xffff);
  uint32_t bytes = kQuadIndexCount * sizeof(uint16_t);
  // An existing buffer is kept and only refilled.
  if (m_quadIndexBuffer == 0) m_quadIndexBuffer = m_device->CreateIndexBuffer(bytes, false);
  if (m_quadIndexBuffer != 0) m_device->UpdateIndexBuffer(m_quadIndexBuffer, 0, m_quadIndices.data(), bytes);
}

// Both markers or none: frames then run without the wait.
void cDirectXGraphics::CreateQuery() {
  // New markers have not been set yet, so the alternation starts over.
  m_querySlot = 0;
  for (platform::RdHandle& query : m_queries) query = m_device ? m_device->CreateEventQuery() : 0;
  if (m_queries[0] == 0 || m_queries[1] == 0) ReleaseQuery();
}

// Handles are zeroed, so calling this again does nothing. A non-zero handle implies a device,
// which is why m_device is not checked.
void cDirectXGraphics::ReleaseQuery() {
  for (platform::RdHandle& query : m_queries) {
    if (query) m_device->ReleaseQuery(query);
    query = 0;
  }
}

bool cDirectXGraphics::Reset(cVideoSettings mode) {
  if (!m_device) return false;
  // Stored before anything can fail, so that ResetIfNeeded can try the same mode again.
  m_currentMode = mode;
  ReadScreen();
  // A window is granted only on a large enough screen; otherwise the mode becomes full screen even
  // if a window was asked for.
  m_windowed = mode.window && IsLargeScreenSize(m_screenWidth, m_screenHeight);
  m_stretch = !mode.widescreen;
  // Render targets, bound textures, listed resources and markers must all be let go before the
  // device is reset, since a Direct3D-style reset fails while such memory is held.
  ReleaseRenderTargetStack();
  for (int s = 0; s < kStages; ++s) SetTexture(s, nullptr);
  cDeviceResourceList::LostAll();
  ReleaseQuery();
  sRdPresentParams params = BuildPresentParameters(mode);
  int32_t result = m_device->Reset(params);
  if (result != rdOk) {
    DK_ERROR("Reset error: %x\n", unsigned(result));
    // What was released above stays released until a later Reset succeeds.
    return false;
  }
  CreateQuery();
  RestoreAfterReset();
  TellScreenMap();
  return true;
}

void cDirectXGraphics::TellScreenMap() {
  if (cWin32Application* app = App()) app->SetScreenMap(GetScreenMap());
}

// The device has lost its states, so remembered values are dropped before new ones are set;
// otherwise a setter could take a state as already in place. Resources are re-created before the
// render target pool is refilled.
void cDirectXGraphics::RestoreAfterReset() {
  OnDeviceStatesReset();
  m_zEnable = true;
  m_device->SetRenderState(rsZEnable, 1);
  ApplyGameViewport();
  cDeviceResourceList::ResetAll();
  RefillRenderTargetPool();
  InvalidateStageCache();
  SetLighting(m_lighting);
  m_device->SetRenderState(rsAmbient, m_ambient);
  SetRenderTarget(nullptr);
  ForgetSamplers();
  for (uint32_t s = 0; s < uint32_t(kStages); ++s) {
    m_device->SetSamplerState(s, ssMinFilter, m_resetFilter);
    m_device->SetSamplerState(s, ssMagFilter, m_resetFilter);
    m_device->SetSamplerState(s, ssMaxAnisotropy, 4);
  }
  SetIndexedVertexBlend(false);
  m_device->SetRenderState(rsZFunc, cmpLessEqual);
}

// True means that no reset was needed or that it succeeded, not that the device can draw: a device
// that is lost but not yet ready for a reset also gives true.
bool cDirectXGraphics::ResetIfNeeded() {
  if (!m_device) return false;
  if (m_device->TestCooperativeLevel() != rdErrDeviceNotReset && !m_resetRequested) return true;
  DK_LOG("Resetting DirectX device now...");
  bool ok = Reset(m_currentMode);
  m_resetRequested = false;
  return ok;
}

// Only reports. Lost and not-reset are expected states and pass without a warning.
bool cDirectXGraphics::CheckDevice() {
  if (!m_device) return false;
  int32_t level = m_device->TestCooperativeLevel();
  if (level == rdOk) return true;
  if (level != rdErrDeviceLost && level != rdErrDeviceNotReset)
    DK_WARNING("Graphics: TestCooperateLevel returned something strange: %x", unsigned(level));
  return false;
}

// Waits for the marker set after the present two frames back: the device
// may still draw the previous frame while this one is built, so the
// processor stays at most one frame ahead. The wait blocks (in time-outs,
// so a long frame is waited for again) instead of spinning.
void cDirectXGraphics::WaitForPreviousFrame() {
  const platform::RdHandle query = m_queries[m_querySlot];
  if (query == 0) return;
  m_device->GetQueryData(query, true);
  // Only a time-out repeats the wait; any other result, errors included, ends it, so a failing
  // device cannot hang the loop.
  while (m_device->WaitQuery(query, kFrameWaitMs) == rdFalse) {
  }
}

void cDirectXGraphics::BeginFrame() {
  // After a failed reset nothing of the frame is started.
  if (!ResetIfNeeded()) return;
  m_shaderMode = IsEffectsEnabled();
  WaitForPreviousFrame();
  ResetCounters();
  // Forgetting what was current last frame makes the first use in this one apply afresh.
  cCameraView::ForgetCurrent();
  cDirectXVertexBuffer::ForgetCurrent();
  cDirectXIndexBuffer::ForgetCurrent();
  // Clearing is limited by viewport and scissor, so both are opened to the whole back buffer
  // first. That blackens the bars around the game picture too; the game viewport follows
  // afterwards.
  m_device->SetViewport(sRdViewport{0, 0, m_device->BackBufferWidth(), m_device->BackBufferHeight(), 0.0f, 1.0f});
  SetScissorTest(false);
  Clear(kClearTarget | kClearZBuffer | kClearStencil, 0xff000000, 1.0f, 0);
  ApplyGameViewport();
  m_device->BeginScene();
  m_device->SetTextureStageState(0, tssTextureTransformFlags, kTtffCount2);
  m_device->SetTextureStageState(0, tssTexCoordIndex, 0);
  ResetStateCache();
}

int32_t cDirectXGraphics::EndFrame(void* window) {
  if (!m_device) return rdErrInvalidCall;
  (void)window;  // one window: presenting always goes to the device window
  m_device->EndScene();
  const int32_t result = m_device->Present();
  // Sent every frame, so the mouse mapping follows viewport changes made without a reset.
  TellScreenMap();
  // Set after the present, so it is passed once the frame has been shown.
  if (m_queries[m_querySlot] != 0) m_device->IssueEndQuery(m_queries[m_querySlot]);
  // With two slots taking turns, frame 0 marks slot 0, frame 1 marks slot 1, and frame 2 waits on
  // slot 0, the end of frame 0.
  m_querySlot ^= 1;
  return result;
}

void cDirectXGraphics::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
  if (m_device) m_device->Clear(flags, argb, z, stencil);
}

// Reads the game viewport from the back buffer and scales it to the game's own size: a 1600 by
// 1200 viewport of an 800 by 600 game gives an 800 by 600 picture. The outputs are written only
// once the pixels have been read.
bool cDirectXGraphics::ReadGamePicture(std::vector<uint8_t>& bgra, uint32_t& width, uint32_t& height) {
  if (!m_device) return false;
  const platform::sScreenMap map = GetScreenMap();
  const sRdRect& v = map.gameViewport;
  const sRdRect& game = map.gameRect;
  // Negative or empty rectangles are refused here because the sizes are cast to unsigned below.
  if (v.left < 0 || v.top < 0 || v.right <= v.left || v.bottom <= v.top || game.right <= game.left ||
      game.bottom <= game.top)
    return false;
  const uint32_t vw = uint32_t(v.right - v.left), vh = uint32_t(v.bottom - v.top);
  std::vector<uint8_t> viewport;
  if (!m_device->ReadPixels(0, uint32_t(v.left), uint32_t(v.top), vw, vh, viewport)) return false;
  width = uint32_t(game.right - game.left);
  height = uint32_t(game.bottom - game.top);
  if (width == vw && height == vh) {
    bgra = std::move(viewport);
    return true;
  }
  bgra.assign(size_t(width) * height * 4, 0);
  ResampleBgra(viewport.data(), int(vw), int(vh), bgra.data(), int(width), int(height), size_t(width) * 4, 4);
  return true;
}

bool cDirectXGraphics::SaveGamePicture(const std::string& path) {
  std::vector<uint8_t> bgra;
  uint32_t width = 0, height = 0;
  return ReadGamePicture(bgra, width, height) && platform::WritePngBgra(path.c_str(), width, height, bgra);
}

// High quality is a wish: it is granted only above the memory threshold, as in CreateDevice. An
// unchanged format returns early, sparing a reload of the textures.
void cDirectXGraphics::SelectTextureFormat(bool highQuality) {
  int format = kFormatDXT3;
  if (highQuality && m_textureMemoryThreshold < m_textureMemoryAtCreation) format = kFormatA8R8G8B8;
  if (format == s_imageFormat) return;
  s_imageFormat = format;
  if (s_reloadTextures) s_reloadTextures();
}

bool cDirectXGraphics::IsCapSet(int formatCode) const {
  return formatCode >= 0 && formatCode < kFormatCount && m_formatSupport[formatCode];
}

uint32_t cDirectXGraphics::GetAvailableTextureMemory() const {
  return m_device ? m_device->GetAvailableTextureMem() : 0;
}

void cDirectXGraphics::LogStats() {
  // The low 16 bits hold the version and the high ones the shader type: 0xfffe0300 prints as 300.
  DK_LOG("Vertex shader = %x, Pixel shader = %x\n", m_caps.vertexShaderVersion & 0xffff,
         m_caps.pixelShaderVersion & 0xffff);
  // Usage is the drop in free memory since creation. The cast to int lets it show as negative if
  // more is free now.
  DK_LOG("Tex memory used: %i bytes\n", int(m_textureMemoryAtCreation - GetAvailableTextureMemory()));
}

void cDirectXGraphics::OnActivate(bool active) {
  // The device may have been lost while the application was inactive; ResetIfNeeded acts only if
  // it can be reset by now.
  if (active && !CheckDevice()) ResetIfNeeded();
}

void cDirectXGraphics::OnOrientationChanged(int orientation) {
  // Only a request: the reset itself waits for the next ResetIfNeeded, normally at the start of a
  // frame.
  m_resetRequested = true;
  if (m_windowed) return;
  // In full screen a turn from 4 to 8 stays portrait and only resets, while one from 1 to 4
  // changes sides and quits.
  if (IsPortrait(orientation) != IsPortrait(m_startOrientation)) {
    DK_ERROR("Screen orientation changed in fullscreen mode. Quiting.");
    if (cWin32Application* app = App()) app->Quit(1);
  }
}

// In a window the size is that of the game viewport; in full screen it is the whole screen, bars
// included.
int32_t cDirectXGraphics::GetWidth() const {
  return m_windowed ? int32_t(GetGameViewport().width) : m_screenWidth;
}

int32_t cDirectXGraphics::GetHeight() const {
  return m_windowed ? int32_t(GetGameViewport().height) : m_screenHeight;
}

// Tells whether the current mode has the screen's aspect class. A mode of 1024 by 768 gives
// 1.3333, which matches a stored ratio of 4/3 but not 1.25. A zero height is refused before the
// division.
bool cDirectXGraphics::HasAspect() const {
  if (m_currentMode.height == 0) return false;
  float r = float(m_currentMode.width) / float(m_currentMode.height);
  return std::fabs(r - m_screenAspect.ratio) < 0.0001f;
}
