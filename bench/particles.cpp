// 20 emitters of M particles each (held steady by rate and lifetime), stepped
// and drawn every frame on the offscreen device, for M = 250 ... 16000; then
// the same for 20 psys particle systems. Prints ms per frame, its share of a
// 60 Hz frame and us per particle.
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
#include "particle_writer/PsysWriter.h"
#include "particles/cEmitterData.h"
#include "particles/cEmitterRenderer.h"
#include "particles/cParticleSystem.h"

namespace {

namespace ew = emitterwriter;

constexpr int kEmitters = 20;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// M new particles a second living 1 s (the default lifetime): M alive.
std::unique_ptr<cEmitterData> MakeBenchEmitter(int particles) {
  // The description is serialised and parsed back from memory, so the emitter is built by
  // cEmitterData's own reader without touching the disk. Returns null, after printing the reader's
  // error, when parsing fails.
  ew::sEmitterFile file;
  file.name = "bench";
  file.loop = 1;
  // Both rate keys carry the same value, so the rate stays constant between them.
  const float rate = float(particles);
  file.emitters.push_back({{{ckTime, ppRate, 0, {ew::Scalar(0, rate), ew::Scalar(10, rate)}},
                            {ckTime, ppSpawnArea, 0, {ew::Vector(0, 40, 30, 0)}},
                            {ckTime, ppSize, 0, {ew::Scalar(0, 2)}}},
                           {{ckAgeSeeded, ppVelocity, 0, {ew::Vector(0, -20, -20, 0), ew::Vector(0, 20, 20, 0)}}}});
  const std::vector<uint8_t> bytes = ew::WriteEmitterFile(file);
  cMemoryStream stream;
  stream.Write(bytes.data(), uint32_t(bytes.size()));
  // Writing leaves the position at the end, so the reader needs it moved back to the start.
  stream.Seek(0, cStream::soBegin);
  auto data = std::make_unique<cEmitterData>();
  std::string error;
  if (!data->Read(stream, error)) {
    std::fprintf(stderr, "bench emitter: %s\n", error.c_str());
    return nullptr;
  }
  return data;
}

// These overloads give both particle kinds one interface for the templates below. The step is a
// fixed 1/60 s whatever the real frame time, so the number of live particles depends on the frames
// run and not on the machine's speed.
void StepBenchRunner(cEmitterRenderer& r) { r.Update(1.0f / 60, cColorRGBA()); }
void StepBenchRunner(cParticleSystem& s) { s.Update(1.0f / 60); }
uint32_t BenchParticlesOf(const cEmitterRenderer& r) { return r.GetParticleCount(); }
uint32_t BenchParticlesOf(const cParticleSystem& s) { return uint32_t(s.m_particles.size()); }

template <class Runner>
void RunBenchFrame(cDirectXGraphics* g, cCameraView& view, std::vector<std::unique_ptr<Runner>>& runners) {
  g->BeginFrame();
  view.Apply();
  // Every runner is stepped before the first one is drawn, and both passes count towards the
  // frame's time.
  for (auto& r : runners) StepBenchRunner(*r);
  for (auto& r : runners) r->Draw();
  g->EndFrame();
}

// M particles alive: M / 20 every 0.05 s, living 1 s, in all directions.
cParticleSystemDesc MakeBenchPsys(int particles) {
  cParticleSystemDesc d;
  // Integer division: for M = 250 each burst has 12 particles, so about 240 are alive instead of
  // 250. The printed row uses the measured count, which absorbs this.
  d.m_emitCount = particles / 20;
  d.m_emitInterval = 0.05f;
  d.m_rotationTimeScale = 1;
  d.m_emitLength = 2;
  d.m_lifetime = 1;
  d.m_speed = 2;
  d.m_speedVariance = 0.5f;
  d.m_size = 2;
  d.m_rotationPeriod = 1;
  d.m_polarAngle = 1.5f;
  d.m_polarAngleVariance = 1.5f;
  d.m_azimuthVariance = 3.14f;
  d.m_colorKeys = {{0.2f, 1, 1, 1, 1}, {0.8f, 1, 0.5f, 0, 0.5f}};
  // The name must match the one BenchPsysCount passes to SetMode.
  d.m_modes = {{"play", 2, true}};
  return d;
}

cCameraView MakeBenchView() {
  cCameraView view;
  view.SetOrtho(0, 0, 1024, 768, 1, 2000);
  cMatrix4 camera;
  // The runners sit at z = 0, 1000 units from the camera and about midway in the 1 to 2000 depth
  // range.
  camera.SetTranslation(0, 0, -1000);
  view.SetCameraMatrix(camera);
  return view;
}

// Five columns 200 apart and, for 20 runners, four rows 180 apart. The row uses integer division:
// i = 7 gives column 2, row 1, which is (0, -90).
cVector3 BenchPosition(int i) { return cVector3(float(i % 5) * 200 - 400, float(i / 5) * 180 - 270, 0); }

// Runs to the steady count, then times `frames` frames and prints one row.
template <class Runner>
void TimeBenchRows(const char* kind, cDirectXGraphics* g, std::vector<std::unique_ptr<Runner>>& runners,
                   int particles, int frames) {
  cCameraView view = MakeBenchView();
  // 90 steps of 1/60 s make 1.5 s, longer than the 1 s lifetime, so deaths balance births before
  // the clock starts.
  for (int f = 0; f < 90; ++f) RunBenchFrame(g, view, runners);
  // Summed over all timed frames, hence 64 bits: at 320000 particles a frame, 32 bits would
  // overflow after about 13400 frames.
  uint64_t alive = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    RunBenchFrame(g, view, runners);
    for (auto& r : runners) alive += BenchParticlesOf(*r);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  // The average count really alive, so the cost per particle does not lean on the nominal M. For
  // example, 2 ms for 5000 particles prints 12 % of the frame and 0.4 us per particle.
  const double perFrame = double(alive) / frames;
  std::printf("%s M = %5d: %8.0f particles, %7.3f ms per frame, %5.1f %% of the frame, %6.3f us per particle\n", kind,
              particles, perFrame, ms, 100.0 * ms / kFrameBudgetMs, 1000.0 * ms / perFrame);
}

void BenchPsysCount(cDirectXGraphics* g, int particles, int frames) {
  const cParticleSystemDesc desc = MakeBenchPsys(particles);
  std::vector<std::unique_ptr<cParticleSystem>> systems;
  for (int i = 0; i < kEmitters; ++i) {
    systems.push_back(std::make_unique<cParticleSystem>(desc));
    cMatrix4 place;
    place.SetTranslation(BenchPosition(i));
    systems.back()->SetMatrix(place);
    systems.back()->SetMode("play");
  }
  TimeBenchRows("psys   ", g, systems, particles, frames);
}

void BenchParticleCount(cDirectXGraphics* g, int particles, int frames) {
  // One parsed emitter serves all the renderers. It is declared before them, so it is destroyed
  // after them.
  std::unique_ptr<cEmitterData> data = MakeBenchEmitter(particles);
  if (!data) return;
  std::vector<std::unique_ptr<cEmitterRenderer>> renderers;
  for (int i = 0; i < kEmitters; ++i) {
    renderers.push_back(std::make_unique<cEmitterRenderer>(*data));
    renderers.back()->loop = true;
    renderers.back()->playing = true;
    renderers.back()->position = BenchPosition(i);
  }
  TimeBenchRows("emitter", g, renderers, particles, frames);
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a driver already set in the environment. This has to run before the device
  // is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
  // A fixed seed makes runs repeat the same random sequence.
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
  // M grows fourfold each time, from 5000 to 320000 particles over the 20 runners, so a steady
  // time per particle across the rows means the cost grows linearly.
  for (int particles : {250, 1000, 4000, 16000}) BenchParticleCount(g, particles, frames);
  for (int particles : {250, 1000, 4000, 16000}) BenchPsysCount(g, particles, frames);
  // Each row's runners were destroyed when its function returned, so none outlives the singletons.
  SingletoneBase::DestroyAll();
  return 0;
}
