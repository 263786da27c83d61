// The graphics device over the recording back end: creation, resets with the
// device-resource list, the frame start and the bound video settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/GraphicsTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "graphics/cDirectXGraphics.h"

using namespace platform;
using gfxtest::Recorder;

namespace {

// Checks the device class by the calls it makes on a recording back end, compared as text, and by
// its log lines. SetUp installs the factory, a fixed screen and the reload hook before GetGraphics
// is first called, and Create then makes the device from the bound settings. Tests steer what
// follows through the recorder's fields, such as cooperativeLevel or queryBusyPolls, and clear its
// call list just before the step they measure. The probes write the order of the reset walk into
// this string.
std::string g_walk;
// Raised by the reload hook. SetUp does not clear it, so a test that reads it sets it to 0 first.
int g_reloads = 0;

// Joins the resource list when constructed and adds L or R and its name to g_walk at each
// callback, so the string tells both which resources were called and in what order.
class cLostDeviceProbe : public cDeviceResource {
 public:
  explicit cLostDeviceProbe(char name) : m_name(name) { cDeviceResourceList::Add(this); }
  void OnLostDevice() override { g_walk += std::string("L") + m_name; }
  void OnResetDevice() override { g_walk += std::string("R") + m_name; }

 private:
  char m_name;
};

class cDirectXGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These values are shared by the whole process, so they are set again for each test. A test
    // that wants another screen or a failure changes them before it creates the device.
    gfxtest::Screen() = sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
    gfxtest::FailNextQuery() = false;
    gfxtest::FailDeviceCreation() = false;
    cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
    cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
    cDirectXGraphics::SetReloadTexturesHook([] { ++g_reloads; });
    g_walk.clear();
  }
  void TearDown() override {
    // The singletons go first, so the device is gone before the factory and hooks it was made with
    // are cleared.
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    cDirectXGraphics::SetReloadTexturesHook(nullptr);
  }

  // Takes the current settings and changes the window flag alone, so the other values still come
  // from the configuration or its defaults.
  cDirectXGraphics* Create(bool window = true) {
    cDirectXGraphics* g = GetGraphics();
    cVideoSettings s = g->GetSettings();
    s.window = window;
    EXPECT_TRUE(g->CreateDevice(s));
    return g;
  }

  static cTextureStageState Modulate() {
    cTextureStageState r;
    r.colorOp = r.alphaOp = cTextureStageState::kModulate;
    return r;
  }
};

TEST_F(cDirectXGraphicsTest, BindsTheEightVideoKeysInOrder) {
  // Set before the first GetGraphics call, so the values are already there when the settings are
  // bound.
  GetApplicationConfig()->SetString("video.width", "800");
  GetApplicationConfig()->SetString("video.window", "true");
  cDirectXGraphics* g = GetGraphics();
  EXPECT_EQ(g->GetSettings().width, 800);
  EXPECT_TRUE(g->GetSettings().window);
  EXPECT_EQ(g->GetSettings().height, 768);
  // Writing the field is enough: the configuration then returns the new number as text, with no
  // call to store it.
  g->GetSettings().bpp = 16;
  EXPECT_EQ(GetApplicationConfig()->GetString("video.bpp"), "16");
  EXPECT_EQ(GetApplicationConfig()->GetString("video.widescreen"), "false");

  const auto& names = GetApplicationConfig()->GetSavedNames();
  const char* keys[] = {"video.x",   "video.y",      "video.width",      "video.height",
                        "video.bpp", "video.window", "video.widescreen", "video.syncinterval"};
  auto at = names.begin();
  for (const char* key : keys) {
    // The search goes on from the last match, so a key that stands too early is not found. After a
    // miss, the position is the end and the remaining keys fail too.
    at = std::find(at, names.end(), key);
    EXPECT_NE(at, names.end()) << key << " missing or out of order";
  }
}

TEST_F(cDirectXGraphicsTest, CreatesWindowedThenAppliesTheMode) {
  gfxtest::sLogCapture log;
  cDirectXGraphics* g = Create(false);
  EXPECT_EQ(log.Count("0:texture memory available: 268435456"), 1);
  EXPECT_EQ(log.Count("0:ycbcr_422: 0"), 1);
  const auto& calls = Recorder()->Calls();
  // The full-screen size arrives through a Reset after creation, which shows that the mode is
  // applied as a second step.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Reset(1920,1080,21,0,0)"), calls.end());
  EXPECT_FALSE(g->IsWindowed());
  EXPECT_EQ(g->GetWidth(), 1920);
  EXPECT_TRUE(g->IsCapSet(13));
  EXPECT_TRUE(g->IsCapSet(15));
  EXPECT_FALSE(g->IsCapSet(12));
  EXPECT_FALSE(g->IsCapSet(2));
  EXPECT_FALSE(g->IsCapSet(40));
  EXPECT_EQ(cDirectXGraphics::GetImageFormat(), 2);
}

TEST_F(cDirectXGraphicsTest, FailedDeviceIsFatal) {
  gfxtest::sLogCapture log;
  // Has to be set before CreateDevice, as the factory is asked for the device there.
  gfxtest::FailDeviceCreation() = true;
  cDirectXGraphics* g = GetGraphics();
  EXPECT_FALSE(g->CreateDevice(g->GetSettings()));
  EXPECT_EQ(log.Count("3:Unable create 3d device. Error: 8876086a"), 1);
  // CheckDevice has to answer false when no device was ever made.
  EXPECT_FALSE(g->CheckDevice());
  g->BeginFrame();  // no device: no frame, no crash
}

TEST_F(cDirectXGraphicsTest, SmallScreensAlwaysRunFullScreen) {
  gfxtest::Screen() = sDisplayInfo{800, 600, {0, 0, 800, 570}};
  // Asks for a window on purpose: the 800 x 600 screen overrides the request, and the back buffer
  // takes the width of the screen.
  cDirectXGraphics* g = Create(true);
  EXPECT_FALSE(g->IsWindowed());
  EXPECT_FALSE(g->IsLargeScreen());
  EXPECT_EQ(Recorder()->Params().backBufferWidth, 800u);
  EXPECT_FALSE(Recorder()->Params().windowed);
}

TEST_F(cDirectXGraphicsTest, UnknownColourDepthFailsTheReset) {
  cDirectXGraphics* g = Create(true);
  gfxtest::sLogCapture log;
  cVideoSettings s = g->GetSettings();
  s.window = false;
  // The reset is refused for this depth and reports it by its result and one log line.
  s.bpp = 15;
  EXPECT_FALSE(g->Reset(s));
  EXPECT_EQ(log.Count("2:Reset error: 8876086c\n"), 1);
  s.bpp = 32;
  // The same device accepts a valid mode afterwards, so a refused reset does not block later ones.
  EXPECT_TRUE(g->Reset(s));
}

TEST_F(cDirectXGraphicsTest, ForcedResetWalksTheListAndRestoresState) {
  cDirectXGraphics* g = Create(true);
  g->SetLighting(false);
  g->SetAmbientColor(0.1f, 0.1f, 0.1f, 0.1f);
  g->BeginFrame();
  // Left without its pop, so the stack is not empty when the reset comes.
  g->PushRenderTarget(nullptr);  // one pooled texture, held by the stack
  g->SetTextureStageState(1, Modulate());
  cLostDeviceProbe a('a'), b('b');
  gfxtest::sLogCapture log;
  // Cleared after the setup, so the counts below cover the reset and the frame start alone.
  Recorder()->ClearCalls();

  g->RequestReset();
  // RequestReset just leaves a request; the reset itself runs here, ahead of the new frame.
  g->BeginFrame();
  EXPECT_EQ(log.Count("0:Resetting DirectX device now..."), 1);
  // All resources hear of the loss before the first one is told of the reset, and both walks go in
  // the order of adding.
  EXPECT_EQ(g_walk, "LaLbRaRb");
  // The push from before the reset is dropped, while its texture stays counted in the pool.
  EXPECT_EQ(g->GetRenderTargetStackDepth(), 0u);
  EXPECT_EQ(g->GetRenderTargetPoolSize(), 1u);
  auto& rec = *Recorder();
  // The pooled texture was released, re-created by its own reset and then
  // replaced by a new one.
  EXPECT_EQ(rec.Count("CreateTexture(1024,768,21,1)"), 2);
  EXPECT_EQ(rec.LiveTextures(), 1);
  EXPECT_TRUE(rec.Has("SetRenderState(137,0)"));
  // The ambient colour is sent again: 0.1 * 255 = 25.5 is cut to 25, or 0x19, and four such bytes
  // give 0x19191919 = 421075225.
  EXPECT_TRUE(rec.Has("SetRenderState(139,421075225)"));
  EXPECT_TRUE(rec.Has("SetRenderState(23,4)"));
  EXPECT_TRUE(rec.Has("SetSamplerState(5,6,1)"));

  rec.ClearCalls();
  g->RequestReset();
  // Does the pending reset without starting a frame, so no other frame work mixes into the calls.
  g->ResetIfNeeded();
  rec.ClearCalls();
  g->SetTextureStageState(1, Modulate());
  // Six calls are an operation and two arguments for colour and the same for alpha. The reset must
  // forget the cached values, or unchanged ones would be left out although the device has lost
  // them.
  EXPECT_EQ(rec.Count("SetTextureStageState(1,"), 6) << "the next combiner is sent whole";
}

TEST_F(cDirectXGraphicsTest, ResetOnlyWhenTheDeviceAsksOrWasAskedTo) {
  cDirectXGraphics* g = Create(true);
  gfxtest::sLogCapture log;
  g->BeginFrame();
  EXPECT_EQ(log.Count("0:Resetting DirectX device now..."), 0);
  Recorder()->cooperativeLevel = rdErrDeviceLost;
  EXPECT_FALSE(g->CheckDevice());
  // A lost device cannot be reset yet, so nothing is tried and this counts as success, although
  // CheckDevice refuses to draw.
  EXPECT_TRUE(g->ResetIfNeeded());
  Recorder()->cooperativeLevel = rdErrDeviceNotReset;
  // Now the device asks for a reset but the reset fails. The need for it stays, so both calls
  // below try again and log an error each.
  Recorder()->resetResult = rdErrDeviceLost;
  EXPECT_FALSE(g->ResetIfNeeded());
  EXPECT_FALSE(g->ResetIfNeeded());
  EXPECT_EQ(log.Count("2:Reset error: 88760868\n"), 2) << "tried again at each frame start";
  Recorder()->resetResult = rdOk;
  // The frame start makes the next attempt by itself, and once it succeeds the device can be used
  // again.
  g->BeginFrame();
  EXPECT_TRUE(g->CheckDevice());
  // A code that is neither success nor one of the known errors counts as unusable and is logged as
  // a warning.
  Recorder()->cooperativeLevel = 7;
  EXPECT_FALSE(g->CheckDevice());
  EXPECT_EQ(log.Count("1:Graphics: TestCooperateLevel returned something strange: 7"), 1);
}

// The marker is set after the present; a frame start waits, blocking, for
// the one set two frames back, so the device may still draw the previous
// frame while this one is built.
TEST_F(cDirectXGraphicsTest, FrameStartWaitsForTheFrameBeforeThePrevious) {
  cDirectXGraphics* g = Create(true);
  // The two queries take turns: frames 1 and 3 use a, frames 2 and 4 use b.
  const RdHandle a = g->GetEventQuery(0), b = g->GetEventQuery(1);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ASSERT_NE(a, b);
  const std::string issueA = "IssueEndQuery(" + std::to_string(a) + ")";
  const std::string issueB = "IssueEndQuery(" + std::to_string(b) + ")";
  const std::string waitA = "WaitQuery(" + std::to_string(a) + ")";
  const std::string waitB = "WaitQuery(" + std::to_string(b) + ")";
  // Runs one frame on an emptied call list and returns a copy of it, so the next frame does not
  // change the result.
  auto frame = [&] {
    Recorder()->ClearCalls();
    g->BeginFrame();
    g->EndFrame();
    return Recorder()->Calls();
  };
  // Compares the first occurrence of both calls and is false when either is missing, so it also
  // proves that they were made.
  auto before = [](const std::vector<std::string>& calls, const std::string& first, const std::string& second) {
    auto f = std::find(calls.begin(), calls.end(), first), s = std::find(calls.begin(), calls.end(), second);
    return f != calls.end() && s != calls.end() && f < s;
  };
  std::vector<std::string> calls = frame();  // frame 1 sets a after its present
  EXPECT_TRUE(before(calls, "Present", issueA));
  EXPECT_EQ(Recorder()->Count("IssueEndQuery"), 1);
  Recorder()->queryBusyPolls = 3;
  calls = frame();  // frame 2 waits for b (never set), sets b
  EXPECT_TRUE(before(calls, waitB, "Present"));
  EXPECT_TRUE(before(calls, "Present", issueB));
  EXPECT_EQ(Recorder()->Count(waitA), 0) << "not the previous frame's marker";
  // Of the three busy answers, GetQueryData takes the first and WaitQuery the next two. The third
  // WaitQuery passes, which makes the 3 waits expected below.
  Recorder()->queryBusyPolls = 3;
  calls = frame();  // frame 3 waits for a, set by frame 1
  EXPECT_TRUE(before(calls, "GetQueryData(" + std::to_string(a) + ",1)", waitA));
  EXPECT_EQ(Recorder()->Count(waitA), 3) << "one answer ignored, two busy, then passed";
  EXPECT_EQ(Recorder()->Count(waitB), 0);
  // The wait stands ahead of the clear, so nothing of the new frame is drawn before the older
  // marker is passed.
  EXPECT_TRUE(before(calls, waitA, "Clear(7,ff000000,1,0)"));
  EXPECT_TRUE(before(calls, "BeginScene", "Present"));
  EXPECT_TRUE(before(calls, "Present", issueA));
  calls = frame();  // frame 4 waits for b
  EXPECT_TRUE(before(calls, waitB, "Present"));
  EXPECT_EQ(Recorder()->Count(waitA), 0);
}

TEST_F(cDirectXGraphicsTest, FramesRunWithoutAQuery) {
  // Set before Create, because the queries are made along with the device. One failure is enough
  // for frames to run without any polling.
  gfxtest::FailNextQuery() = true;
  gfxtest::sLogCapture log;
  cDirectXGraphics* g = Create(true);
  EXPECT_EQ(log.Count("0:querry creation failed"), 1);
  for (int i = 0; i < 3; ++i) {
    g->BeginFrame();
    ASSERT_TRUE(g->CheckDevice());
    EXPECT_EQ(g->EndFrame(), rdOk);
  }
  EXPECT_EQ(Recorder()->Count("Present"), 3);
  EXPECT_EQ(Recorder()->Count("GetQueryData"), 0);
}

TEST_F(cDirectXGraphicsTest, QuadIndexBufferWrapsAtSixteenBits) {
  cDirectXGraphics* g = Create(true);
  const auto& idx = g->GetQuadIndices();
  // 30000 quads with 6 indices each.
  ASSERT_EQ(idx.size(), 180000u);
  const uint16_t first[6] = {0, 1, 2, 2, 3, 0};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(idx[size_t(j)], first[j]);
  // Quad n starts at vertex 4n, so quad 16383 starts at 65532 and its fifth index, with offset 3,
  // is 65535, the largest 16-bit value.
  EXPECT_EQ(idx[6 * 16383 + 4], 65535);
  EXPECT_EQ(idx[6 * 16384], 0) << "quad 16384 indexes vertex 0";
  // Quad 16385 would start at 65540, which wraps to 4; its second index adds 1.
  EXPECT_EQ(idx[6 * 16385 + 1], 5);
  const std::vector<uint8_t>* uploaded = Recorder()->IndexData(g->GetQuadIndexBuffer());
  ASSERT_NE(uploaded, nullptr);
  // 180000 indices of 2 bytes. The upload must equal the copy kept in memory, value for value.
  ASSERT_EQ(uploaded->size(), 360000u);
  EXPECT_TRUE(std::equal(idx.begin(), idx.end(), reinterpret_cast<const uint16_t*>(uploaded->data())));
}

TEST_F(cDirectXGraphicsTest, TextureFormatChoiceAndStats) {
  cDirectXGraphics* g = Create(true);
  g_reloads = 0;
  g->SelectTextureFormat(false);
  EXPECT_EQ(cDirectXGraphics::GetImageFormat(), 14);
  // The same choice again must not reload anything: of the three calls, the first and the last
  // change the format, hence 2 reloads.
  g->SelectTextureFormat(false);
  g->SelectTextureFormat(true);
  EXPECT_EQ(cDirectXGraphics::GetImageFormat(), 2);
  EXPECT_EQ(g_reloads, 2);
  gfxtest::sLogCapture log;
  // Changed after creation, so the logged version of 0 shows that LogStats uses the stored caps
  // and does not ask the device again.
  Recorder()->caps.vertexShaderVersion = 0xFFFE0300;
  g->LogStats();
  // The memory that went missing between the two calls appears as used, in the second log alone.
  Recorder()->availableTextureMem -= 4096;
  g->LogStats();
  EXPECT_EQ(log.Count("0:Tex memory used: 4096 bytes\n"), 1);
  EXPECT_EQ(log.Count("0:Vertex shader = 0, Pixel shader = 0\n"), 2) << "caps read at creation";
}

TEST_F(cDirectXGraphicsTest, WindowedModeOnTheOffscreenDesktop) {
  gfxtest::Screen() = sDisplayInfo{1024, 768, {0, 0, 1024, 768}};
  cDirectXGraphics* g = GetGraphics();
  g->SetGameRect(0, 0, 1024, 768);
  cVideoSettings s = g->GetSettings();
  s.window = true;
  ASSERT_TRUE(g->CreateDevice(s));
  EXPECT_TRUE(g->IsWindowed());
  // The window takes three quarters of the screen: 1024 * 3 / 4 = 768 and 768 * 3 / 4 = 576, which
  // keeps the 4:3 shape.
  EXPECT_EQ(g->GetWidth(), 768);
  EXPECT_EQ(g->GetHeight(), 576);
  EXPECT_EQ(Recorder()->Params().backBufferWidth, 768u);
  EXPECT_TRUE(g->HasAspect());
  EXPECT_EQ(g->GetScreenAspect().numerator, 4);
}

TEST_F(cDirectXGraphicsTest, OrientationChangeRequestsAReset) {
  cDirectXGraphics* g = Create(true);
  gfxtest::sLogCapture log;
  // The call itself leaves a request; the log line is expected once the next frame has started.
  g->OnOrientationChanged(4);
  g->BeginFrame();
  EXPECT_EQ(log.Count("0:Resetting DirectX device now..."), 1);
}

}  // namespace
