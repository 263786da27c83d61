// 2000 textured quads per frame through the graphics device's state cache,
// against a plain OpenGL loop drawing the same quads in the same run.
// After an untimed warm-up turn of each, the two take turns; each figure is
// the median of its turns, and the ratio (device over raw) is printed last.
// Run on the offscreen driver by default: bench_device_frame [frames [turns]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "platform/GlDevice.h"
#include "platform/GlRawBench.h"

namespace {

constexpr int kQuads = 2000;
const char* g_backBuffer = "";

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct sVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

// A screen large enough for a 1024 x 768 window, as the game's on a desktop:
// the device then draws into a window of the raw loop's size.
bool LargeScreen(platform::sDisplayInfo& info) {
  info = platform::sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
  return true;
}

double DeviceSecondsPerFrame(int frames) {
  cDirectXGraphics::SetDisplayInfoSource(&LargeScreen);
  cDirectXGraphics* g = GetGraphics();
  g->SetGameRect(0, 0, 1024, 768);
  cVideoSettings s = g->GetSettings();
  s.syncinterval = 0;
  s.window = true;
  if (!g->CreateDevice(s)) return -1.0;
  g->SetLighting(false);
  platform::cRenderDevice* d = cGraphics::Device();
  if (d->BackBufferWidth() != 1024 || d->BackBufferHeight() != 768) return -1.0;
  auto* gl = dynamic_cast<platform::cGlDevice*>(d);
  g_backBuffer = gl && gl->DrawsIntoWindow() ? "the window" : "offscreen, copied at the present";
  cDirectXTexture texture;
  texture.CreateEmpty(16, 16, cTextureFormat::kA8R8G8B8, cDirectXTexture::kPoolDefault, true);
  platform::RdHandle vb = d->CreateVertexBuffer(sizeof(sVertex) * 4 * kQuads, true);
  const cSamplerState* sampler = g->GetSamplerState(cSamplerState(1, 1, cSamplerState::kLinear));
  cBlendState normal;
  normal.enable = true;
  const cBlendState* blend = g->GetBlendState(normal);
  cTextureStageState stage;
  stage.colorOp = stage.alphaOp = cTextureStageState::kModulate;
  stage.colorArg2 = stage.alphaArg2 = cTextureStageState::kDiffuse;

  std::vector<sVertex> vertices(size_t(kQuads) * 4);
  auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    g->BeginFrame();
    for (int q = 0; q < kQuads; ++q) {
      float x = float((q * 37) % 1000), y = float((q * 53) % 740);
      sVertex* v = &vertices[size_t(q) * 4];
      v[0] = {x, y, 0.5f, 1, 0x80ffffff, 0, 0};
      v[1] = {x + 24, y, 0.5f, 1, 0x80ffffff, 1, 0};
      v[2] = {x + 24, y + 24, 0.5f, 1, 0x80ffffff, 1, 1};
      v[3] = {x, y + 24, 0.5f, 1, 0x80ffffff, 0, 1};
    }
    d->UpdateVertexBuffer(vb, 0, vertices.data(), uint32_t(vertices.size() * sizeof(sVertex)));
    d->SetFVF(platform::fvfXYZRHW | platform::fvfDiffuse | platform::fvfTex1);
    d->SetStreamSource(vb, sizeof(sVertex));
    d->SetIndices(g->GetQuadIndexBuffer());
    for (int q = 0; q < kQuads; ++q) {
      g->SetTexture(0, &texture);
      g->SetSamplerState(0, sampler);
      g->SetBlendState(blend);
      g->SetTextureStageState(0, stage);
      g->DrawIndexed(4 * q, 4, 0, 2);
    }
    g->EndFrame();
  }
  std::vector<uint8_t> pixel;
  d->ReadPixels(0, 0, 0, 1, 1, pixel);  // waits for the last frame
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  d->ReleaseVertexBuffer(vb);
  return seconds / frames;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  int frames = argc > 1 ? std::atoi(argv[1]) : 60;
  if (frames <= 0) frames = 60;
  int turns = argc > 2 ? std::atoi(argv[2]) : 5;
  if (turns <= 0) turns = 5;
  std::vector<double> raw, device;
  for (int turn = -1; turn < turns; ++turn) {
    const int n = turn < 0 ? 5 : frames;  // the warm-up turn is short and not kept
    double r = platform::RawGlQuadSecondsPerFrame(kQuads, n);
    double d = DeviceSecondsPerFrame(n);
    SingletoneBase::DestroyAll();
    if (r <= 0 || d <= 0) {
      std::fprintf(stderr, "no OpenGL 3.3 context\n");
      return 1;
    }
    if (turn < 0) continue;
    raw.push_back(r);
    device.push_back(d);
  }
  std::printf("%d quads per frame, %d frames, median of %d turns\n", kQuads, frames, turns);
  std::printf("back buffer: %s\n", g_backBuffer);
  std::printf("raw GL:  %8.3f ms/frame\n", Median(raw) * 1000.0);
  std::printf("device:  %8.3f ms/frame\n", Median(device) * 1000.0);
  std::printf("ratio:   %8.2f (device / raw)\n", Median(device) / Median(raw));
  return 0;
}
