// The picture viewer, the slide show and the movie gallery on the bench with
// tests/fixtures/gallery: picture order, the cross-fade, the buttons, the
// thumbnails and the wallpaper "set".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "frontend/MessageBoxes.h"
#include "frontend/WallpaperManager.h"
#include "gui/cMovieGalleryForm.h"
#include "gui/cMoviePlayerForm.h"
#include "gui/cPicturesForm.h"
#include "gui/cSlideShowForm.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"

namespace {

using testsupport::cGameBench;

testsupport::sBenchOptions GalleryOptions() {
  // No windows folder is asked for; the movie form and gallery folders are added to the bench's
  // own and the shared ones.
  testsupport::sBenchOptions options = formtest::FormBenchOptions("");
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/movie/form");
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/gallery");
  options.movieWorker = false;
  return options;
}

std::vector<std::string> NamesOf(const std::vector<cGameObject*>& objects) {
  std::vector<std::string> names;
  for (cGameObject* object : objects) names.push_back(object->GetName());
  return names;
}

float AlphaOf(cGameObject* object) { return object->GetTransform().m_color.a; }
// Row 3 of the local matrix holds the translation, so this is the object's depth.
float ZOf(cGameObject* object) { return object->GetTransform().m_local.m[3][2]; }

// Loaded textures are the referenced ones: the last release unloads.
bool IsTextureLoaded(const std::string& name) {
  // An entry can stay in the registry with no references left, so finding the name is not enough.
  auto found = GetTextureRegistry().find(name);
  return found != GetTextureRegistry().end() && found->second->GetRefCount() > 0;
}

// Starts one bench per test and builds the forms under the default camera. A test must not go on
// when the bench fails to start, hence the fatal assertion.
class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bench.Start()); }
  cGameObject* Camera() { return bench.Scene()->GetDefaultCamera(); }
  // Setting "pictures" builds the picture list at once: callers read GetPictures without running a
  // frame. The form is not shown yet, so a test can still choose the first picture.
  cPicturesForm* Viewer(const std::string& pictures) {
    auto* viewer = new cPicturesForm("viewer", Camera(), true);
    SetStringPropertyFromString(viewer, "menu", "extracontent_preview");
    SetStringPropertyFromString(viewer, "pictures", pictures);
    return viewer;
  }
  cGameObject* Button(cPicturesForm* viewer, const std::string& name) { return viewer->FindChildRecursive(name); }
  void ClickButton(cGameObject* button) { formtest::ClickButton(bench, button); }

  cGameBench bench{GalleryOptions()};
};

// A single scene's pictures are sorted as text, which puts "pic10" before "pic2". Numbered scenes
// go by number and stop at the first one missing: nums_5 exists, as a later test opens it, yet the
// list ends at nums_3.
TEST_F(GalleryTest, PicturesComeInNameOrderFromOneSceneAndInNumberOrderUpToTheGap) {
  cPicturesForm* single = Viewer("pics_big");
  EXPECT_EQ(NamesOf(single->GetPictures()), (std::vector<std::string>{"pic1", "pic10", "pic2"}));
  cPicturesForm* numbered = Viewer("nums");
  // Each numbered picture is its scene's root, named after the scene.
  EXPECT_EQ(NamesOf(numbered->GetPictures()), (std::vector<std::string>{"nums_1", "nums_2", "nums_3"}));
  for (cPicturesForm* viewer : {single, numbered})
    for (cGameObject* picture : viewer->GetPictures()) EXPECT_EQ(AlphaOf(picture), 0.0f) << picture->GetName();

  // Pictures are built sharing materials, whatever the main setting says.
  EXPECT_TRUE(bench.Scene()->m_perInstanceMaterials);
  // An unknown name gives an empty list, and showing it must still work; the current index stays 0
  // although there is no picture at that index.
  cPicturesForm* empty = Viewer("no_such_pictures");
  EXPECT_TRUE(empty->GetPictures().empty());
  empty->Show();
  bench.Step();
  EXPECT_EQ(empty->GetCurrent(), 0);
}

TEST_F(GalleryTest, ShowJumpsUnfadedAndTheButtonsFollowThePicture) {
  cPicturesForm* viewer = Viewer("pics_big");
  // Chosen before Show, so the viewer must open on index 2 at full alpha without a fade. The page
  // text counts from one and reads "3"; index 2 is the last of three, so only "prev" is enabled.
  viewer->ShowPicture(2, false);
  viewer->Show();
  EXPECT_EQ(bench.Scene()->GetModalTop(), viewer);
  EXPECT_EQ(AlphaOf(viewer->GetPictures()[2]), 1.0f);
  EXPECT_EQ(formtest::TextOf(Button(viewer, "page")), "3");
  EXPECT_TRUE(Button(viewer, "prev")->IsEnabled());
  EXPECT_FALSE(Button(viewer, "next")->IsEnabled());

  viewer->ShowPicture(0, false);
  EXPECT_EQ(formtest::TextOf(Button(viewer, "page")), "1");
  EXPECT_FALSE(Button(viewer, "prev")->IsEnabled());
  EXPECT_TRUE(Button(viewer, "next")->IsEnabled());
  EXPECT_EQ(AlphaOf(viewer->GetPictures()[2]), 0.0f);
  EXPECT_EQ(AlphaOf(viewer->GetPictures()[0]), 1.0f);
  // The nearest indexes outside 0..2. The request is ignored as a whole: the picture stays and no
  // fade starts, even though one was asked for.
  for (int outside : {-1, 3}) {
    viewer->ShowPicture(outside, true);
    EXPECT_EQ(viewer->GetCurrent(), 0) << outside;
    EXPECT_FALSE(viewer->IsCrossFading()) << outside;
  }

  // A lone picture is both first and last, so neither button has anywhere to go.
  cPicturesForm* one = Viewer("nums_5");
  one->Show();
  EXPECT_FALSE(Button(one, "prev")->IsEnabled());
  EXPECT_FALSE(Button(one, "next")->IsEnabled());
}

TEST_F(GalleryTest, NextCrossFadesOnceWithinTheFadeAndLoadsOnlyTheShownTextures) {
  cPicturesForm* viewer = Viewer("pics_big");
  viewer->Show();
  bench.Run(0.3);
  // Only the shown picture holds its texture. In name order the next one is pic10, so after the
  // click that one is loaded while pic2, at index 2, still is not.
  EXPECT_TRUE(IsTextureLoaded("pic1"));
  EXPECT_FALSE(IsTextureLoaded("pic2"));
  EXPECT_FALSE(IsTextureLoaded("pic10"));

  cGameObject* next = Button(viewer, "next");
  bench.MoveMouse(bench.ScreenPointOf(next));
  bench.Step();
  ClickButton(next);  // its last frame starts the fade
  cGameObject* first = viewer->GetPictures()[0];
  cGameObject* second = viewer->GetPictures()[1];
  EXPECT_EQ(viewer->GetCurrent(), 1);
  EXPECT_TRUE(IsTextureLoaded("pic10"));
  EXPECT_FALSE(IsTextureLoaded("pic2"));
  // The two pictures overlap during the fade, so each gets its own depth.
  EXPECT_EQ(ZOf(first), cPicturesForm::kOutgoingZ);
  EXPECT_EQ(ZOf(second), cPicturesForm::kIncomingZ);
  // Nine more frames: 0.15 s into the fade.
  bench.Run(9.0 / 60.0);
  // The fade is linear over 0.3 s: after 0.15 s the outgoing alpha has fallen to 0.5 and the
  // incoming one has risen to 0.5.
  EXPECT_NEAR(AlphaOf(first), 0.5f, 0.01f);
  EXPECT_NEAR(AlphaOf(second), 0.5f, 0.01f);
  ClickButton(next);
  EXPECT_EQ(viewer->GetCurrent(), 1) << "a second next during the fade is ignored";
  // Together with the time already spent this runs past the end of the fade, after which "next" is
  // accepted again.
  bench.Run(0.3);
  EXPECT_EQ(AlphaOf(first), 0.0f);
  EXPECT_EQ(AlphaOf(second), 1.0f);
  ClickButton(next);
  EXPECT_EQ(viewer->GetCurrent(), 2);
}

// The slide show owns the thumbnails and hands out the viewer it opens. A click finds the picture
// by the thumbnail's name, not by its position.
TEST_F(GalleryTest, ThumbnailsHighlightAndOpenTheViewerOnTheirPicture) {
  auto* show = new cSlideShowForm("gallery", Camera());
  SetStringPropertyFromString(show, "pictures", "pics");
  cPicturesForm* viewer = show->GetViewer();
  SetStringPropertyFromString(viewer, "menu", "extracontent_preview");
  cGameObject* thumbnails = show->GetThumbnails();
  ASSERT_NE(thumbnails, nullptr);
  ASSERT_EQ(viewer->GetPictures().size(), 3u);
  cGameObject* pic2 = thumbnails->FindChild("pic2");
  bench.MoveMouse(bench.ScreenPointOf(pic2));
  bench.Step();
  // Only the thumbnail under the cursor has full colour; the others are dimmed to 0.7.
  for (cGameObject* thumbnail : thumbnails->GetChildren())
    EXPECT_EQ(thumbnail->GetTransform().m_color.r, thumbnail == pic2 ? 1.0f : 0.7f) << thumbnail->GetName();

  bench.Click(bench.ScreenPointOf(pic2));
  // The viewer is already appearing when the click returns, and it is modal from that moment.
  EXPECT_EQ(viewer->GetState(), gfsAppear);
  EXPECT_EQ(viewer->GetPictures()[size_t(viewer->GetCurrent())]->GetName(), "pic2");
  EXPECT_EQ(bench.Scene()->GetModalTop(), viewer);
  bench.Run(0.3);

  // Closing: while the viewer fades out, a thumbnail opens nothing.
  ClickButton(Button(viewer, "close"));
  ASSERT_EQ(viewer->GetState(), gfsDisappear);
  bench.Click(bench.ScreenPointOf(thumbnails->FindChild("pic1")));
  EXPECT_EQ(viewer->GetState(), gfsDisappear);
  bench.Run(0.3);
  ASSERT_EQ(viewer->GetState(), gfsFinished);
  // A thumbnail without a picture of its name opens the last picture.
  bench.Click(bench.ScreenPointOf(thumbnails->FindChild("lonely")));
  EXPECT_EQ(viewer->GetState(), gfsAppear);
  EXPECT_EQ(viewer->GetPictures()[size_t(viewer->GetCurrent())]->GetName(), "pic2");
}

// The click both starts the movie and requests the close, so the form is showing with the close
// pending. It disappears by itself once the clip has ended, within the 1.5 s run here.
TEST_F(GalleryTest, AMovieThumbnailPlaysItsMovieModalAndTheFormClosesAfterIt) {
  auto* gallery = new cMovieGalleryForm("videos", Camera());
  SetStringPropertyFromString(gallery, "pictures", "vids");
  cMoviePlayerForm* form = gallery->GetMovieForm();
  bench.Click(bench.ScreenPointOf(gallery->GetThumbnails()->FindChild("clip")));
  EXPECT_EQ(form->GetMovieName(), "clip");
  EXPECT_TRUE(form->IsShowing());
  EXPECT_TRUE(form->IsCloseRequested());
  EXPECT_EQ(bench.Scene()->GetModalTop(), form);
  // Progress 1 means the skip animation is already at its end when the movie starts, with no
  // frames spent playing it.
  EXPECT_FLOAT_EQ(GetAnimationProgress(form, cMoviePlayerForm::kShowSkipClip), 1.0f);
  bench.Run(1.5);
  EXPECT_FALSE(form->IsShowing());
}

// "set" on a 1920 x 1080 desktop with the stand-in settings command.
class WallpaperGalleryTest : public GalleryTest {
 protected:
  // A fixed desktop size makes the expected bitmap size the same on every machine.
  static bool Desktop(platform::sDisplayInfo& info) {
    info = {1920, 1080, {0, 0, 1920, 1080}};
    return true;
  }
  // The base SetUp comes first because the player folder is asked of a started bench. The
  // fixture's bin folder goes in front of PATH, so its command is found before an installed one,
  // and the old PATH is kept for TearDown. The folder ends in a slash because Bitmap() simply
  // appends the file name.
  void SetUp() override {
    GalleryTest::SetUp();
    folder = bench.PlayerFolder() + "/wallpaper/";
    std::filesystem::create_directories(folder);
    GetApplicationConfig()->SetString("wallpaper_directory", folder);
    WallpaperManager::SetDesktopInfoSource(&Desktop);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    UsePath(std::string(MV_FIXTURES_DIR) + "/gallery/bin:" + oldPath);
    viewer = Viewer("pics_big");
    viewer->Show();
    bench.Run(0.3);
  }
  // The environment and the desktop source outlive the test object, so both are put back for the
  // tests that follow.
  void TearDown() override {
    UsePath(oldPath);
    unsetenv("GALLERY_GSETTINGS_STATUS");
    WallpaperManager::SetDesktopInfoSource(nullptr);
  }
  static void UsePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }
  // Returns whether a message box came up, not whether the bitmap was written; tests check the
  // file separately.
  bool Set() {
    ClickButton(Button(viewer, "set"));
    bench.Step();
    return IsMessageBoxVisible();
  }
  std::string Bitmap() const { return folder + WallpaperManager::kFileName; }

  std::string folder, oldPath;
  cPicturesForm* viewer = nullptr;
};

TEST_F(WallpaperGalleryTest, SetWritesTheShownPictureAndTellsOnlyWhenTheDesktopTookIt) {
  EXPECT_TRUE(Set());
  ASSERT_TRUE(std::filesystem::exists(Bitmap()));
  // A 24-bit bitmap: 54 bytes of headers, then 1080 rows of 1920 * 3 = 5760 bytes. That is a
  // multiple of four, so rows need no padding, and the file has 6,220,854 bytes.
  EXPECT_EQ(std::filesystem::file_size(Bitmap()), 54u + 1920u * 3u * 1080u);
}

// The bitmap is written whether or not the command succeeds. A command that exits with 1 is logged
// as error 1, one that cannot be found as error -1.
TEST_F(WallpaperGalleryTest, AFailedOrMissingCommandLeavesTheBitmapAndALogLineButNoMessage) {
  setenv("GALLERY_GSETTINGS_STATUS", "1", 1);
  EXPECT_FALSE(Set());
  EXPECT_TRUE(std::filesystem::exists(Bitmap()));
  EXPECT_TRUE(bench.LogHas("Set wallpaper failed with error 1"));
  // Removed so that the last check proves the second attempt wrote the file anew.
  std::filesystem::remove(Bitmap());
  UsePath(folder);  // no settings command there
  EXPECT_FALSE(Set());
  EXPECT_TRUE(bench.LogHas("Set wallpaper failed with error -1"));
  EXPECT_TRUE(std::filesystem::exists(Bitmap()));
}

// These pictures are named after their scenes, such as "nums_1", and no texture has that name, so
// there is nothing to write.
TEST_F(WallpaperGalleryTest, APictureWithoutATextureOfItsNameSetsNothing) {
  cPicturesForm* numbered = Viewer("nums");
  // The first viewer has to fade out before the numbered one gets the clicks. Set() presses the
  // button of whatever the viewer member points to, hence the reassignment below.
  viewer->Hide();
  numbered->Show();
  bench.Run(0.3);
  viewer = numbered;
  EXPECT_FALSE(Set());
  EXPECT_FALSE(std::filesystem::exists(Bitmap()));
}

}  // namespace
