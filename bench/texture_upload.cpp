// 64 BGRA 1024 x 1024 textures through cDirectXTexture::CreateFromPixels and
// their first bind, against creating and filling device textures with the
// same bytes straight through the render device in the same run. After an
// untimed warm-up pass of each, the two take turns; each figure is the
// median of its turns, and the ratio (engine over device) is printed last.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"

namespace {

constexpr int kTextures = 64;
constexpr uint32_t kSide = 1024;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Reading one pixel back waits for the device to finish its work.
void Finish(platform::cRenderDevice* device) {
  std::vector<uint8_t> px;
  device->ReadPixels(0, 0, 0, 1, 1, px);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One turn of the device's own create + update + bind; seconds.
double PlainTurn(platform::cRenderDevice* device, const std::vector<uint8_t>& pixels) {
  Clock::time_point start = Clock::now();
  std::vector<platform::RdHandle> plain;
  for (int i = 0; i < kTextures; ++i) {
    platform::RdHandle h = device->CreateTexture(kSide, kSide, platform::fmtA8R8G8B8, false);
    device->UpdateTexture(h, pixels.data(), kSide * 4);
    device->SetTexture(0, h);
    plain.push_back(h);
  }
  Finish(device);
  double seconds = Seconds(start);
  for (platform::RdHandle h : plain) device->ReleaseTexture(h);
  return seconds;
}

// One turn of engine textures made from the pixels and bound once; seconds.
double EngineTurn(platform::cRenderDevice* device, const std::vector<uint8_t>& pixels) {
  Clock::time_point start = Clock::now();
  std::vector<std::unique_ptr<cDirectXTexture>> textures;
  for (int i = 0; i < kTextures; ++i) {
    auto t = std::make_unique<cDirectXTexture>();
    t->CreateFromPixels(kSide, kSide, cTextureFormat::kA8R8G8B8, pixels.data(), uint32_t(pixels.size()), kSide * 4);
    t->Bind(0);
    textures.push_back(std::move(t));
  }
  Finish(device);
  double seconds = Seconds(start);
  cDirectXTexture::UnbindTexture(0);
  return seconds;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  cDirectXGraphics* graphics = GetGraphics();
  cVideoSettings settings = graphics->GetSettings();
  settings.window = true;
  if (!graphics->CreateDevice(settings)) {
    std::fprintf(stderr, "no OpenGL device\n");
    return 1;
  }
  platform::cRenderDevice* device = graphics->GetDevice();
  std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 2654435761u >> 24);

  PlainTurn(device, pixels);  // warm-up, untimed
  EngineTurn(device, pixels);
  const int turns = 5;
  std::vector<double> plainTimes, engineTimes;
  for (int i = 0; i < turns; ++i) {
    plainTimes.push_back(PlainTurn(device, pixels));
    engineTimes.push_back(EngineTurn(device, pixels));
  }
  double plainTime = Median(plainTimes), engineTime = Median(engineTimes);
  std::printf("%d textures of %u x %u, median of %d alternating turns\n", kTextures, kSide, kSide, turns);
  std::printf("device upload: %.3f s, engine textures: %.3f s\n", plainTime, engineTime);
  std::printf("ratio engine/device %.2f\n", engineTime / plainTime);
  SingletoneBase::DestroyAll();
  return 0;
}
