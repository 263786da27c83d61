// Scenes as the game reads them, compiled from a pack entry and XML from a
// loose file: built under the camera, run for a frame and deleted; the
// model files they name come as "gscene" entries.

#include "FuzzTarget.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cResourceGScene.h"
#include "scene/cGameObject.h"
#include "support/cGameBench.h"

namespace {

void BuildAndRunScene(const uint8_t* data, size_t size, fuzz::eSource source) {
  fuzz::cInputResource input("rscene", data, size, source);
  if (!input.Get()) return;
  testsupport::cGameBench& bench = fuzz::Bench();
  cGameObject* root = bench.LoadScene(input.Get()->GetName());
  if (!root) return;
  bench.Step();
  root->DeleteLater();
  bench.Step();
}

}  // namespace

MV_FUZZ_TARGET(scene_compiled) { BuildAndRunScene(data, size, fuzz::eSource::kPackEntry); }

MV_FUZZ_TARGET(scene_xml) { BuildAndRunScene(data, size, fuzz::eSource::kLooseFile); }

MV_FUZZ_TARGET(gscene) {
  fuzz::cInputResource input("gscene", data, size);
  if (auto* model = input.As<cResourceGScene>(); model && model->GetData()) {
    cMemoryStream again;
    model->WriteData(again);
  }
}
