// Loads a generated 5000-node XML scene (parse and compile) and the same scene
// from a pack (compiled form, no XML) in the same run, through the resource
// layer both times, and prints the ratio. Then times the collection and the
// sort of 50 000 render entries.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/SingletoneBase.h"
#include "foundation/cFileStream.h"
#include "resources/cResourceFile.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectRenderer.h"
#include "scene/cSceneResource.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 99;  // with the groups: 5000 nodes and the root
constexpr int kLoads = 20;
constexpr int kEntries = 50000;

// Both benchmarks draw from this one sequence, so changing the number of draws in MakeScene also
// changes the objects BenchCollectAndSort builds.
uint32_t g_seed = 12345;
// Advances the 32-bit state, whose overflow simply wraps, and takes 15 bits of it modulo range,
// which must not be zero. From the seed 12345 the state becomes 2644521496, the 15 bits give 7584,
// and Next(800) returns 384. No result exceeds 32767, however large the range.
int Next(int range) {
  g_seed = g_seed * 214013 + 2531011;
  return static_cast<int>((g_seed >> 16) & 0x7fff) % range;
}

std::string MakeScene() {
  std::string xml = "<scene>\n";
  for (int g = 0; g < kGroups; ++g) {
    xml += "<object name=\"group" + std::to_string(g) + "\" sort=\"" + std::to_string(g % 5) + "\">\n";
    xml += "<add_motion name=\"appear\" first=\"0\" last=\"10\" length=\"0.5\"/>\n";
    for (int i = 0; i < kPerGroup; ++i) {
      // Next stays below 32768, so the number after "ff" runs from 100000 to 132767: it always has
      // six digits, and the colour text eight characters.
      xml += "<object name=\"item" + std::to_string(i) + "\" local=\"1 0 0 0 1 0 0 0 1 " +
             std::to_string(Next(800)) + " " + std::to_string(Next(600)) + " " + std::to_string(Next(20)) +
             "\" color=\"ff" + std::to_string(100000 + Next(800000)) + "\" model=\"items.item" +
             std::to_string(i % 40) + "\" hint=\"h" + std::to_string(i % 7) + "\"/>\n";
    }
    xml += "</object>\n";
  }
  return xml + "</scene>\n";
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Returns the mean seconds of kLoads passes. Each pass takes a reference and gives it back, so the
// release is part of the measured time. A failed load is printed but still counts in the mean.
double TimeLoads(cSceneResource* scene) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLoads; ++i) {
    scene->AddRef();
    if (!scene->GetRootNode()) std::printf("load failed\n");
    cResourceManager::ReleaseResource(scene);
  }
  return Seconds(start) / kLoads;
}

void BenchLoad(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "xml");
  // The temporary stream closes at the end of this statement, so the text is written out before
  // AddFile is given the folder.
  std::ofstream(root / "xml" / "big.rscene") << MakeScene();
  cSceneResource::RegisterType();
  GetResourceManager()->AddFile((root / "xml").string());
  cResourceFile* folder = GetResourceManager()->GetFile((root / "xml").string());
  // at(0) throws if the folder yielded no resource; the cast is unchecked and relies on big.rscene
  // being the only file there.
  cSceneResource* loose = static_cast<cSceneResource*>(folder->GetResources().at(0));
  {
    // The block destroys this stream before the manager is given the same path below.
    cFileStream pack((root / "big.pack").string(), 0, 6, 0);
    cResourceFile::Save(pack, 0, folder->GetResources());
  }
  GetResourceManager()->AddFile((root / "big.pack").string());
  cSceneResource* packed =
      static_cast<cSceneResource*>(GetResourceManager()->GetFile((root / "big.pack").string())->GetResources().at(0));

  const double xml = TimeLoads(loose);
  const double compiled = TimeLoads(packed);
  loose->AddRef();
  std::printf("scene of %zu nodes\n", loose->GetTables()->nodes.size());
  cResourceManager::ReleaseResource(loose);
  std::printf("xml compile   %8.3f ms\npacked read   %8.3f ms\nratio         %8.1f\n", xml * 1e3,
              compiled * 1e3, xml / compiled);
}

void BenchCollectAndSort() {
  cGameObject root("root", nullptr);
  for (int g = 0; g < kEntries / 100; ++g) {
    cGameObject* group = new cGameObject("g", &root);
    for (int i = 0; i < 100; ++i) {
      cGameObject* o = new cGameObject("o", group);
      o->GetProperties().SetFlag(ofAlwaysCollect, true);
      // Two opacities, four sort orders and 1000 depths make 8000 combinations for 50000 objects,
      // so many objects share all three.
      o->GetProperties().SetFlag(ofOpaque, Next(2) == 0);
      o->SetSortOrder(Next(4));
      o->GetTransform().m_local.SetTranslation(0, 0, static_cast<float>(Next(1000)));
      o->GetTransform().m_worldDirty = true;
    }
  }
  root.UpdateInheritedFlags(true, true);
  cRenderEntryList entries;
  entries.reserve(cGameObjectRenderer::kReservedEntries);
  const int rounds = 20;
  double collect = 0, sort = 0;
  for (int r = 0; r < rounds; ++r) {
    // Emptied outside the timed part. Collecting anew also gives Sort the collection order each
    // round, not its own earlier result.
    entries.clear();
    auto start = std::chrono::steady_clock::now();
    cCameraView* camera = nullptr;
    root.CollectRenderables(entries, camera);
    collect += Seconds(start);
    start = std::chrono::steady_clock::now();
    cGameObjectRenderer::Sort(entries);
    sort += Seconds(start);
  }
  std::printf("collect %zu    %8.3f ms\nsort %zu       %8.3f ms\n", entries.size(), collect / rounds * 1e3,
              entries.size(), sort / rounds * 1e3);
}

}  // namespace

int main() {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "mv_bench_scene_load";
  // Removes what an interrupted run may have left behind.
  std::filesystem::remove_all(root);
  BenchLoad(root);
  SingletoneBase::DestroyAll();
  BenchCollectAndSort();
  SingletoneBase::DestroyAll();
  std::filesystem::remove_all(root);
  return 0;
}
