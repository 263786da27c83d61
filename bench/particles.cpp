// 20 emitters of M particles each (held steady by rate and lifetime), stepped
// and drawn every frame on the offscreen device, for M = 250 ... 16000.
// Prints ms per frame, its share of a 60 Hz frame and us per particle.
// Run by hand: bench_particles [frames]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/MathUtils.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "particle_writer/EmitterWriter.h"
#include "particles/cEmitterData.h"
#include "particles/cEmitterRenderer.h"

namespace {

namespace ew = emitterwriter;

constexpr int kEmitters = 20;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// M new particles a second living 1 s (the default lifetime): M alive.
std::unique_ptr<cEmitterData> MakeBenchEmitter(int particles) {
  ew::sEmitterFile file;
  file.name = "bench";
  file.loop = 1;
  const float rate = float(particles);
  file.emitters.push_back({{{ckTime, ppRate, 0, {ew::Scalar(0, rate), ew::Scalar(10, rate)}},
                            {ckTime, ppSpawnArea, 0, {ew::Vector(0, 40, 30, 0)}},
                            {ckTime, ppSize, 0, {ew::Scalar(0, 2)}}},
                           {{ckAgeSeeded, ppVelocity, 0, {ew::Vector(0, -20, -20, 0), ew::Vector(0, 20, 20, 0)}}}});
  const std::vector<uint8_t> bytes = ew::WriteEmitterFile(file);
  cMemoryStream stream;
  stream.Write(bytes.data(), uint32_t(bytes.size()));
  stream.Seek(0, cStream::soBegin);
  auto data = std::make_unique<cEmitterData>();
  std::string error;
  if (!data->Read(stream, error)) {
    std::fprintf(stderr, "bench emitter: %s\n", error.c_str());
    return nullptr;
  }
  return data;
}

void RunBenchFrame(cDirectXGraphics* g, cCameraView& view, std::vector<std::unique_ptr<cEmitterRenderer>>& renderers) {
  g->BeginFrame();
  view.Apply();
  for (auto& r : renderers) r->Update(1.0f / 60, cColorRGBA());
  for (auto& r : renderers) r->Draw();
  g->EndFrame();
}

void BenchParticleCount(cDirectXGraphics* g, int particles, int frames) {
  std::unique_ptr<cEmitterData> data = MakeBenchEmitter(particles);
  if (!data) return;
  cCameraView view;
  view.SetOrtho(0, 0, 1024, 768, 1, 2000);
  cMatrix4 camera;
  camera.SetTranslation(0, 0, -1000);
  view.SetCameraMatrix(camera);
  std::vector<std::unique_ptr<cEmitterRenderer>> renderers;
  for (int i = 0; i < kEmitters; ++i) {
    renderers.push_back(std::make_unique<cEmitterRenderer>(*data));
    renderers.back()->loop = true;
    renderers.back()->playing = true;
    renderers.back()->position = cVector3(float(i % 5) * 200 - 400, float(i / 5) * 180 - 270, 0);
  }
  for (int f = 0; f < 90; ++f) RunBenchFrame(g, view, renderers);  // to the steady count
  uint64_t alive = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    RunBenchFrame(g, view, renderers);
    for (auto& r : renderers) alive += r->GetParticleCount();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  const double perFrame = double(alive) / frames;
  std::printf("M = %5d: %8.0f particles, %7.3f ms per frame, %5.1f %% of the frame, %6.3f us per particle\n", particles,
              perFrame, ms, 100.0 * ms / kFrameBudgetMs, 1000.0 * ms / perFrame);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
  SeedRandom(1);
  cDirectXGraphics* g = GetGraphics();
  g->SetGameRect(0, 0, 1024, 768);
  cVideoSettings s = g->GetSettings();
  s.syncinterval = 0;
  s.window = true;
  if (!g->CreateDevice(s)) {
    std::fprintf(stderr, "no graphics device\n");
    return 1;
  }
  g->SetLighting(false);
  for (int particles : {250, 1000, 4000, 16000}) BenchParticleCount(g, particles, frames);
  SingletoneBase::DestroyAll();
  return 0;
}
