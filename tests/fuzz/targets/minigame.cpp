// A minigame as the "-minigame ID" switch starts it, over data the input
// gives: the first line is the minigame's id, the lines up to "%%" its scene
// (loose XML, the scene the minigame loads by its id), the rest the
// "logic_settings" table its sounds and parameters come from. The models,
// textures and sounds are those of tests/fixtures/minigames. It runs frames
// with a click, a right click and a drag over each of its objects.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "hardcode/CustomLogicSettings.h"
#include "minigame/cMinigameBase.h"
#include "minigame/cMinigameFactory.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

constexpr const char* kMinigameSettingsMark = "\n%%\n";
// Objects clicked and dragged per input.
constexpr size_t kMinigameObjectsTried = 16;
constexpr double kMinigameRunTime = 1.0;

// The minigame fixtures but their scenes and settings, which the input gives.
void MountMinigameMedia() {
  static bool mounted = false;
  if (mounted) return;
  mounted = true;
  namespace fs = std::filesystem;
  const fs::path media = fs::path(fuzz::ScratchFolder()) / "minigame_media";
  fs::create_directories(media);
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(MV_FIXTURES_DIR) / "minigames")) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file() && path.extension() != ".rscene" && path.extension() != ".xml")
      fs::copy_file(path, media / path.filename(), fs::copy_options::skip_existing);
  }
  GetResourceManager()->AddFile(media.string());
}

}  // namespace

MV_FUZZ_TARGET(minigame) {
  fuzz::Bench();
  MountMinigameMedia();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t lineEnd = text.find('\n');
  const std::string id = text.substr(0, lineEnd);
  if (lineEnd == std::string::npos || GetMinigameFactory()->FindIndex(id) < 0) return;
  const size_t mark = text.find(kMinigameSettingsMark, lineEnd);
  const std::string scene = text.substr(lineEnd + 1, mark == std::string::npos ? std::string::npos : mark - lineEnd - 1);
  const std::string settings = mark == std::string::npos ? std::string() : text.substr(mark + 4);
  fuzz::cInputResource sceneInput("rscene", reinterpret_cast<const uint8_t*>(scene.data()), scene.size(),
                                  fuzz::eSource::kLooseFile, id);
  fuzz::cInputResource settingsInput("xml", reinterpret_cast<const uint8_t*>(settings.data()), settings.size(),
                                     fuzz::eSource::kLooseFile, "logic_settings");
  GetCustomLogicSettings()->Reload();

  testsupport::cGameBench& bench = fuzz::Bench();
  cMinigameBase* minigame = StartMinigameUnderCamera(id);
  if (!minigame) return;
  bench.Step();
  std::vector<cGameObject*> objects;
  minigame->FindAllByNamePrefix(objects, "");
  if (objects.size() > kMinigameObjectsTried) objects.resize(kMinigameObjectsTried);
  std::vector<testsupport::sScreenPoint> points;
  for (cGameObject* object : objects) points.push_back(bench.ScreenPointOf(object));
  // The objects may go while it plays: only their points are kept.
  for (size_t i = 0; i < points.size(); ++i) {
    bench.Click(points[i]);
    bench.RightClick(points[i]);
    bench.MoveMouse(points[i]);
    bench.Press();
    bench.Step();
    bench.MoveMouse(points[(i + 1) % points.size()]);
    bench.Step();
    bench.Release();
    bench.Step();
  }
  bench.Run(kMinigameRunTime);
  // A finished minigame may have deleted itself: only one still under the
  // camera is there to delete.
  const std::vector<cGameObject*>& shown = GetSceneManager()->GetDefaultCamera()->GetChildren();
  if (std::find(shown.begin(), shown.end(), minigame) != shown.end()) minigame->DeleteLater();
  bench.Step();
}
