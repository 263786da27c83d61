// Frame time of a fading form of 2000 quads half-way through its fade: drawn
// through its render target as one layer, against the same subtree drawn
// plainly (the colour fade), in one run on the offscreen device. The fastest
// of ten alternating batches of each kind counts.
// Run by hand: bench_fading_form [frames]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cResourceGScene.h"
#include "gscene_writer/GSceneWriter.h"
#include "gui/cFadingForm.h"
#include "resources/cResourceManager.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"

namespace {

constexpr int kFadeBenchQuads = 2000;
constexpr int kFadeBenchBatches = 10;

void QuietFadeBenchLog(int, const char*, int, const char*) {}

// 50 x 40 quads of 16 x 16 units over the centred picture.
cFadingForm* MakeFadeBenchForm(cSceneManager* manager) {
  auto* form = new cFadingForm("fading", manager->GetDefaultCamera());
  for (int i = 0; i < kFadeBenchQuads; ++i) {
    cGameObject* quad = manager->GetFactory().Create("geometry", "q" + std::to_string(i), form);
    quad->SetModel("fade_bench.quad");
    cMatrix4& local = quad->GetTransform().m_local;
    local.ScaleAxes({0.16f, -0.16f, 1.0f});
    local.SetTranslationRow({float(i % 50) * 20.0f - 500.0f, float(i / 50) * 19.0f - 370.0f, 0.0f});
    quad->GetTransform().m_worldDirty = true;
  }
  return form;
}

double MillisecondsPerFadeFrame(cDirectXGraphics* graphics, cSceneManager* manager, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    manager->Update(0.0f);  // dt 0 holds the fade where it is
    graphics->BeginFrame();
    manager->Render();
    graphics->EndFrame();
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SetLogSink(&QuietFadeBenchLog);
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  cDirectXGraphics* graphics = GetGraphics();
  graphics->SetGameRect(0, 0, 1024, 768);
  cVideoSettings settings = graphics->GetSettings();
  settings.syncinterval = 0;
  settings.window = true;
  if (!graphics->CreateDevice(settings)) {
    std::fprintf(stderr, "no graphics device\n");
    return 1;
  }
  GetResourceManager();
  cSceneManager* manager = GetSceneManager();
  SetSceneCameraView(manager->GetDefaultCamera()->GetView(), 1024.0f, 768.0f);
  const std::string path = "/tmp/bench_fading_form.gscene";
  gscene::WriteGSceneFile(gscene::MakeFormsScene(), path);
  auto model = std::make_unique<cResourceGScene>("fade_bench", cResourceSource(path, false));
  model->Register();

  cFadingForm* form = MakeFadeBenchForm(manager);
  form->Show();
  manager->Update(0.1f);  // half-way
  // Batches of both kinds alternate and the fastest batch of each counts, so
  // other load on the machine weighs on both alike.
  double layered = 1e30, plain = 1e30;
  for (int batch = 0; batch < kFadeBenchBatches; ++batch) {
    form->SetLayered(true);
    form->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    MillisecondsPerFadeFrame(graphics, manager, 2);
    layered = std::min(layered, MillisecondsPerFadeFrame(graphics, manager, frames / kFadeBenchBatches));
    form->SetLayered(false);
    form->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 0.5f);
    MillisecondsPerFadeFrame(graphics, manager, 2);
    plain = std::min(plain, MillisecondsPerFadeFrame(graphics, manager, frames / kFadeBenchBatches));
  }

  std::printf("%d quads at alpha 0.5, %d frames\n", kFadeBenchQuads, frames);
  std::printf("layered  %.3f ms/frame\n", layered);
  std::printf("plain    %.3f ms/frame\n", plain);
  std::printf("layered/plain %.2fx (at most 1.5x wanted: %s)\n", layered / plain, layered <= 1.5 * plain ? "yes" : "no");

  delete form;
  model->Unregister();
  model.reset();
  SingletoneBase::DestroyAll();
  return 0;
}
