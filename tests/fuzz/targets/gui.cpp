// The bonus screens' and the strategy guide's data as the game reads it from
// loose files: the guide's page table "strategy_guide" (every page turned to
// and its pictures opened), a gallery's scene as both its thumbnails and its
// pictures (each picture shown and set as wallpaper, a thumbnail opening the
// viewer, a movie thumbnail playing), and the bonus section's scene as both
// "extracontent_diary" and "extracontent_tracklist" (every tab opened, every
// track line played, saved and stopped). The wallpaper and the saved tracks
// must land in their folder and nowhere else (fuzz::cWriteFence).

#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "foundation/cApplicationConfig.h"
#include "frontend/MessageBoxes.h"
#include "frontend/WallpaperManager.h"
#include "gui/ExtraContentForm.h"
#include "gui/cActivateObject.h"
#include "gui/cMovieGalleryForm.h"
#include "gui/cMoviePlayerForm.h"
#include "gui/cPicturesForm.h"
#include "gui/cPlaylistEntry.h"
#include "gui/cSlideShowForm.h"
#include "gui/cStrategyGuideForm.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

// Pages, pictures and lines tried per input.
constexpr int kGuidePagesTried = 12;
constexpr int kGuidePicturesTried = 4;
constexpr size_t kGalleryPicturesTried = 8;
constexpr size_t kTrackLinesTried = 9;

cGameObject* GuiCamera() { return fuzz::Bench().Scene()->GetDefaultCamera(); }

// A small desktop: the wallpaper is drawn at its size.
bool SmallDesktop(platform::sDisplayInfo& info) {
  info = {32, 24, {0, 0, 32, 24}};
  return true;
}

// The configuration's folder setting points into the fence for one input;
// the desktop's settings command is not found, so nothing runs.
class cFencedFolderSetting {
 public:
  cFencedFolderSetting(const char* setting, fuzz::cWriteFence& fence) : m_setting(setting), m_fence(fence) {
    cApplicationConfig* config = GetApplicationConfig();
    config->GetValues().GetValue(setting, m_old);
    config->SetString(setting, fence.Folder() + "/");
    if (const char* path = std::getenv("PATH")) m_oldPath = path;
    setenv("PATH", fence.Folder().c_str(), 1);
  }
  ~cFencedFolderSetting() {
    GetApplicationConfig()->SetString(m_setting, m_old);
    setenv("PATH", m_oldPath.c_str(), 1);
    m_fence.Check();
  }
  cFencedFolderSetting(const cFencedFolderSetting&) = delete;
  cFencedFolderSetting& operator=(const cFencedFolderSetting&) = delete;

 private:
  const char* m_setting;
  fuzz::cWriteFence& m_fence;
  std::string m_old;
  std::string m_oldPath;
};

void DeleteForm(cGameObject* form) {
  HideMessageBoxes();
  form->DeleteLater();
  fuzz::Bench().Step();
}

}  // namespace

MV_FUZZ_TARGET(guide_pages) {
  fuzz::KeepFixturesMounted({"forms/shared", "gallery", "guide/common"});
  fuzz::cInputResource input("xml", data, size, fuzz::eSource::kLooseFile, "strategy_guide");
  testsupport::cGameBench& bench = fuzz::Bench();
  auto* guide = new cStrategyGuideForm("strategy_guide", GuiCamera());
  guide->Show();
  bench.Step();
  for (int page = 2; page <= kGuidePagesTried && guide->GetCurrentPage() == page - 1; ++page) {
    guide->OnNextClick();
    bench.Step();
    cGameObject* shown = guide->GetShownPage();
    for (int picture = 1; shown && picture <= kGuidePicturesTried; ++picture) {
      if (cGameObject* thumbnail = shown->FindChildRecursive("picture_" + std::to_string(picture))) {
        bench.Click(bench.ScreenPointOf(thumbnail));
        bench.Step();
      }
    }
  }
  guide->OnHomeClick();
  bench.Step();
  guide->Hide();
  DeleteForm(guide);
}

MV_FUZZ_TARGET(gallery) {
  fuzz::KeepFixturesMounted({"forms/shared", "movie/form", "gallery"});
  static fuzz::cWriteFence fence("wallpaper");
  const cFencedFolderSetting folder("wallpaper_directory", fence);
  WallpaperManager::SetDesktopInfoSource(&SmallDesktop);
  fuzz::cInputResource thumbnails("rscene", data, size, fuzz::eSource::kLooseFile, "fuzz_pics_small");
  fuzz::cInputResource pictures("rscene", data, size, fuzz::eSource::kLooseFile, "fuzz_pics_big");
  testsupport::cGameBench& bench = fuzz::Bench();

  auto* show = new cSlideShowForm("gallery", GuiCamera());
  cPicturesForm* viewer = show->GetViewer();
  viewer->SetMenu("extracontent_preview");
  show->SetProperty("pictures", "fuzz_pics");
  viewer->Show();
  for (size_t i = 0; i < viewer->GetPictures().size() && i < kGalleryPicturesTried; ++i) {
    viewer->ShowPicture(static_cast<int>(i), false);
    viewer->SetAsWallpaper();
    HideMessageBoxes();
    bench.Step();
  }
  viewer->Hide();
  bench.Run(cPicturesForm::kCrossFadeTime + 0.05);
  if (cGameObject* shelf = show->GetThumbnails(); shelf && !shelf->GetChildren().empty()) {
    bench.Click(bench.ScreenPointOf(shelf->GetChildren().front()));
    bench.Step();
  }
  DeleteForm(show);

  auto* movies = new cMovieGalleryForm("videos", GuiCamera());
  movies->SetProperty("pictures", "fuzz_pics");
  if (cGameObject* shelf = movies->GetThumbnails(); shelf && !shelf->GetChildren().empty()) {
    bench.Click(bench.ScreenPointOf(shelf->GetChildren().front()));
    bench.Run(0.2);
  }
  movies->GetMovieForm()->Hide();
  DeleteForm(movies);
  WallpaperManager::SetDesktopInfoSource(nullptr);
}

MV_FUZZ_TARGET(bonus) {
  fuzz::KeepFixturesMounted({"bonus/shared"});
  if (!fuzz::GamePlayer()) return;
  static fuzz::cWriteFence fence("music");
  const cFencedFolderSetting folder("mymusic_directory", fence);
  fuzz::cInputResource diary("rscene", data, size, fuzz::eSource::kLooseFile, "extracontent_diary");
  fuzz::cInputResource tracks("rscene", data, size, fuzz::eSource::kLooseFile, "extracontent_tracklist");
  testsupport::cGameBench& bench = fuzz::Bench();

  auto* section = new ExtraContentForm(ExtraContentForm::kFormName, GuiCamera());
  section->Show();
  bench.Step();
  cActivateObject* tabs = section->GetTabControl();
  for (size_t tab = 0; tab < tabs->GetTabCount(); ++tab) {
    tabs->Select(static_cast<int>(tab), false);
    bench.Step();
  }
  std::vector<cGameObject*> objects;
  section->FindAllByNamePrefix(objects, "");
  size_t lines = 0;
  for (cGameObject* object : objects) {
    auto* line = dynamic_cast<cPlaylistEntry*>(object);
    if (!line || ++lines > kTrackLinesTried) continue;
    line->OnPlayClick(nullptr);
    bench.Step();
    line->OnSaveClick(nullptr);
    HideMessageBoxes();
    line->OnStopClick(nullptr);
    bench.Step();
  }
  section->Hide();
  DeleteForm(section);
}
