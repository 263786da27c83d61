// The strategy guide on the bench with tests/fixtures/guide: page limits,
// text and picture pages, the chapter buttons and their highlight, and the
// guide as an overlay that pauses the game and a minigame.

#include "gui/cStrategyGuideForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "game/shell/ScreenTestSupport.h"
#include "gui/cFadingForm.h"
#include "gui/cPicturesForm.h"
#include "gui/cSlideShowForm.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "graphics/cModelInstance.h"
#include "scene/cGameComponent.h"

namespace {

using testsupport::cGameBench;

// Appends to the folders already in the options, the variant last. An empty variant adds only the
// three shared folders, so no guide variant is available.
void AddGuideFolders(testsupport::sBenchOptions& options, const std::string& variant) {
  const std::string fixtures = MV_FIXTURES_DIR;
  for (const char* folder : {"/forms/shared", "/gallery", "/guide/common"})
    options.extraFolders.push_back(fixtures + folder);
  if (!variant.empty()) options.extraFolders.push_back(fixtures + "/guide/" + variant);
}

// The texture on stage 0 of the object's first part.
std::string StageTextureOf(cGameObject* object) {
  // Each link may be null, and a model may have no parts. All of these give an empty string, so a
  // missing object fails the texture comparison instead of crashing the test.
  cGameComponent* component = object ? object->GetComponent() : nullptr;
  cModelInstance* model = component ? component->GetModelInstance() : nullptr;
  return model && model->GetPartCount() > 0 ? model->GetStageName(0, 0) : std::string();
}

// A guide over the bench with one "strategy_guide" variant ("" for none).
struct GuideWorld {
  // Options is static because it runs in the initializer list, before the bench exists.
  explicit GuideWorld(const std::string& variant) : bench(Options(variant)) {}
  static testsupport::sBenchOptions Options(const std::string& variant) {
    testsupport::sBenchOptions options = formtest::FormBenchOptions("");
    // Drops the folders that FormBenchOptions put in, so the guide sees only the frontend folder
    // and those from AddGuideFolders.
    options.extraFolders.clear();
    options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/frontend");
    AddGuideFolders(options, variant);
    return options;
  }
  // Must succeed before the other helpers are used, since guide is null until then. The bench
  // starts first, then the texts load, and only then is the form built and shown.
  bool Start() {
    if (!bench.Start() || !GetTextManager()->Load(cXmlResourceRef("guide_texts"), "pc")) return false;
    guide = new cStrategyGuideForm("strategy_guide", bench.Scene()->GetDefaultCamera());
    guide->Show();
    bench.Run(0.3);
    return true;
  }
  cGameObject* Find(const std::string& name) const { return guide->FindChildRecursive(name); }
  cGameObject* Chapter(int i) const { return guide->GetHomePage()->FindChild("chapter_" + std::to_string(i)); }
  // The content built for the page on screen, or null.
  cGameObject* Content() const {
    // Content is looked up by page number under the shown page: after ShowPage(8) it is the child
    // "page8". A page that was not built under that name gives null.
    cGameObject* shown = guide->GetShownPage();
    return shown ? shown->FindChild("page" + std::to_string(guide->GetCurrentPage())) : nullptr;
  }
  // The button must exist, as the result of Find is used without a check.
  bool Enabled(const std::string& button) const { return Find(button)->IsEnabled(); }
  void ClickButton(cGameObject* button) { formtest::ClickButton(bench, button); }

  cGameBench bench;
  cStrategyGuideForm* guide = nullptr;
};

// The variant has 4 page entries but a limit of 12, so the limit and not the entry count decides
// how far ShowPage goes. Pages 5 to 12 have no entry to draw on and still get their text by page
// number.
TEST(StrategyGuideTest, WithALimitThePagesRunToItAndPagesPastTheEntriesAreTextPages) {
  GuideWorld world("limit12");
  ASSERT_TRUE(world.Start());
  cStrategyGuideForm* guide = world.guide;
  EXPECT_EQ(guide->GetCurrentPage(), 1);
  EXPECT_EQ(guide->GetShownPage(), guide->GetHomePage());
  EXPECT_FALSE(world.Enabled("prev"));
  EXPECT_FALSE(world.Enabled("home"));
  EXPECT_TRUE(world.Enabled("next"));
  EXPECT_EQ(guide->GetPageEntryCount(), 4u);

  for (int page = 4; page <= 12; ++page) {
    guide->ShowPage(page);
    cGameObject* content = world.Content();
    ASSERT_NE(content, nullptr) << page;
    EXPECT_EQ(content->FindChild("pictures"), nullptr) << page;
    EXPECT_EQ(formtest::TextIdOf(content->FindChildRecursive("text")),
              "ce\\strategy_guide\\strategy_text_" + std::to_string(page));
    EXPECT_EQ(formtest::TextOf(world.Find("current_page_num")), std::to_string(page));
    // Only page 8's chapter picture ("guide_007") is a texture.
    cGameObject* picture = content->FindChild("picture_parent");
    EXPECT_EQ(picture != nullptr, page == 8) << page;
    if (picture) {
      EXPECT_EQ(StageTextureOf(picture->FindChild("picture_1")), "guide_007");
      EXPECT_EQ(formtest::TextOf(picture->FindChild("text_chapter")), "Hall");
    }
  }
  EXPECT_TRUE(world.Enabled("prev"));
  EXPECT_TRUE(world.Enabled("home"));
  EXPECT_FALSE(world.Enabled("next"));
  // Page 13 is past the limit of 12. The call is refused and page 12 stays, rather than the guide
  // wrapping round or going blank.
  guide->ShowPage(13);
  EXPECT_EQ(guide->GetCurrentPage(), 12);
  world.bench.Run(0.2);

  // Page 2's pictures: "a" and "b" (the empty id is skipped); only "guide_a"
  // is a texture.
  guide->ShowPage(2);
  auto* slides = dynamic_cast<cSlideShowForm*>(world.Content()->FindChild("pictures"));
  ASSERT_NE(slides, nullptr);
  ASSERT_EQ(slides->GetThumbnails()->GetChildren().size(), 2u);
  EXPECT_EQ(StageTextureOf(slides->GetThumbnails()->GetChildren()[0]), "guide_a");
  // Picture "b" has no texture of its own, so its thumbnail shows "forms_white" and still keeps
  // its place in the list.
  EXPECT_EQ(StageTextureOf(slides->GetThumbnails()->GetChildren()[1]), "forms_white");
  EXPECT_EQ(slides->GetViewer()->GetPictures().size(), 2u);
  EXPECT_NE(slides->GetViewer()->GetMenu(), nullptr) << "strategy_close";
  EXPECT_EQ(formtest::TextIdOf(world.Content()->FindChildRecursive("text")), "ce\\strategy_guide\\strategy_text_2");
}

TEST(StrategyGuideTest, WithoutALimitTheEntriesBoundThePagesAndFivePicturesUseTheFourPictureLayout) {
  GuideWorld world("nolimit");
  ASSERT_TRUE(world.Start());
  cStrategyGuideForm* guide = world.guide;
  guide->ShowPage(6);
  EXPECT_EQ(guide->GetCurrentPage(), 6);
  EXPECT_TRUE(world.Enabled("next")) << "kept: next is on where ShowPage refuses";
  // Page 7 is refused although "next" was enabled on page 6, so the button state alone does not
  // tell whether a further page exists.
  guide->ShowPage(7);
  EXPECT_EQ(guide->GetCurrentPage(), 6);

  guide->ShowPage(3);
  auto* slides = dynamic_cast<cSlideShowForm*>(world.Content()->FindChild("pictures"));
  ASSERT_NE(slides, nullptr);
  const std::vector<cGameObject*>& thumbnails = slides->GetThumbnails()->GetChildren();
  // The layout has four thumbnails, so the fifth picture gets none. The order is kept and gaps are
  // filled: the second and fourth have no texture and show "forms_white".
  ASSERT_EQ(thumbnails.size(), 4u);
  std::vector<std::string> textures;
  for (cGameObject* thumbnail : thumbnails) textures.push_back(StageTextureOf(thumbnail));
  EXPECT_EQ(textures, (std::vector<std::string>{"guide_a", "forms_white", "guide_c", "forms_white"}));
  EXPECT_EQ(StageTextureOf(slides->GetViewer()->GetPictures()[2]), "guide_c");
  // The same missing second picture shows "pic1" in the viewer but "forms_white" as a thumbnail,
  // so the two places fall back differently.
  EXPECT_EQ(StageTextureOf(slides->GetViewer()->GetPictures()[1]), "pic1");

  // Chapter clicks without a limit: page 2 and 5 are on (2p - 3 < 10), 9 is not.
  guide->ShowPage(1);
  // Chapter 3 leads to page 9, and 2 * 9 - 3 = 15 is not below 10, so the click changes nothing.
  // Chapter 2 leads to page 5, where 2 * 5 - 3 = 7 passes.
  guide->OnChapterClick(world.Chapter(3));
  EXPECT_EQ(guide->GetCurrentPage(), 1);
  guide->OnChapterClick(world.Chapter(4));
  EXPECT_EQ(guide->GetCurrentPage(), 1);
  guide->OnChapterClick(world.Chapter(2));
  EXPECT_EQ(guide->GetCurrentPage(), 5);
}

TEST(StrategyGuideTest, OutOfRangeIdsAreSkippedAndPictureNamesTakeThreeDigits) {
  GuideWorld world("badids");
  ASSERT_TRUE(world.Start());
  // The id above 10000 adds no entry and is logged once, while the 4 usable entries are kept.
  EXPECT_EQ(world.guide->GetPageEntryCount(), 4u);
  EXPECT_EQ(world.bench.LogCount("strategy_guide: page id 2147483647 is above 10000, skipped"), 1);
  const std::string prefix = cStrategyGuideForm::kDefaultPicPrefix;
  // The picture number is one less than the argument, padded with zeros to three digits: 1 gives
  // 000, 12 gives 011 and 150 gives 149.
  EXPECT_EQ(world.guide->ChapterPictureName(1), prefix + "000");
  EXPECT_EQ(world.guide->ChapterPictureName(12), prefix + "011");
  EXPECT_EQ(world.guide->ChapterPictureName(150), prefix + "149");

  // With no variant there are no entries and no limit, so the guide still starts, but "next" is
  // off from the first page.
  GuideWorld none("");
  ASSERT_TRUE(none.Start());
  EXPECT_EQ(none.guide->GetPageEntryCount(), 0u);
  EXPECT_FALSE(none.Enabled("next"));
}

TEST(StrategyGuideTest, HomeHighlightsTheChapterOfTheLastPageUntilAChapterIsHovered) {
  GuideWorld world("limit12");
  ASSERT_TRUE(world.Start());
  cStrategyGuideForm* guide = world.guide;
  EXPECT_EQ(guide->GetChapterTitles().size(), 3u);
  // Page 8 lies in chapter 2, which starts at page 5, while chapter 3 starts at page 9. Going home
  // must therefore highlight the second button only.
  guide->ShowPage(8);
  world.ClickButton(world.Find("home"));
  EXPECT_EQ(guide->GetCurrentPage(), 1);
  for (int i = 1; i <= 3; ++i) {
    const std::string expected = i == 2 ? cStrategyGuideForm::kHighlightColor : "";
    EXPECT_EQ(GetStringProperty(world.Chapter(i), "color"), expected) << i;
    EXPECT_EQ(GetStringProperty(world.Chapter(i), "color_n"), expected) << i;
  }
  // Chapter 4 has no title, as only three exist, yet hovering it is enough to forget the last
  // visited chapter and return all four buttons to the normal color.
  world.bench.MoveMouse(world.bench.ScreenPointOf(world.Chapter(4)));
  world.bench.Step();
  world.bench.Step();
  EXPECT_EQ(guide->GetLastVisited(), -1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(GetStringProperty(world.Chapter(i), "color"), cStrategyGuideForm::kNormalColor);

  // With a limit, every page from 0 to it.
  world.ClickButton(world.Chapter(3));
  // Page 9 is within the limit of 12, so the button that was refused without a limit works here.
  EXPECT_EQ(guide->GetCurrentPage(), 9);
}

class GuideOverlayTest : public screentest::ScreenTest {
 protected:
  // OverlayOptions is static because its result is an argument of the base constructor, which runs
  // before this object is ready for use.
  GuideOverlayTest() : ScreenTest(OverlayOptions()) {}
  static testsupport::sBenchOptions OverlayOptions() {
    testsupport::sBenchOptions options = Options();
    AddGuideFolders(options, "limit12");
    return options;
  }
  void SetUp() override {
    ScreenTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this check is needed
    // to stop here as well.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("guide_texts"), "pc"));
    // The creator is registered before the test asks for the guide, so that the manager can build
    // the screen on request.
    forms->SetScreenCreator(FormsManager::kStrategyGuide, MakeFormCreator<cStrategyGuideForm>());
    game = EnterGame("A");
    ASSERT_NE(game, nullptr);
  }
  GameMainForm* game = nullptr;
};

TEST_F(GuideOverlayTest, TheGuidePausesTheGameAndTheMinigameUntilItHasFadedOut) {
  cMinigameBase* minigame = bench.StartMinigame("l1_1_minigame");
  ASSERT_NE(minigame, nullptr);
  bench.Run(0.5);
  forms->ShowStrategyGuide(true);
  bench.Step();
  auto* guide = dynamic_cast<cStrategyGuideForm*>(forms->GetScreen(FormsManager::kStrategyGuide));
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(game->IsPaused());
  ASSERT_NE(objects->parent, nullptr);
  EXPECT_TRUE(objects->parent->IsPaused());
  EXPECT_FALSE(minigame->IsEnabled());
  bench.Run(0.5);
  ASSERT_EQ(guide->GetState(), gfsWorking);
  // Something else may resume the game while the guide is up. One step later it must be paused
  // again, so pausing once on opening is not enough.
  game->SetPaused(false);  // as the panel's end resumes it
  bench.Step();
  EXPECT_TRUE(game->IsPaused());

  // The point is taken once, while the guide is fully shown, and serves both clicks. The second
  // must not cause another done call, which would start a screen switch.
  const auto close = bench.ScreenPointOf(guide->FindChildRecursive("close"));
  bench.Click(close);
  bench.Click(close);
  bench.Step();
  EXPECT_FALSE(forms->IsStrategyGuideOverlay());
  EXPECT_EQ(forms->GetCurrentScreen(), FormsManager::kGame);
  EXPECT_FALSE(forms->IsSwitching()) << "one done call: the second click found the button off";
  // The game, the objects' parent and the minigame resume one step after the clicks, before the
  // loop below waits for the fade to end.
  EXPECT_FALSE(game->IsPaused());
  EXPECT_FALSE(objects->parent->IsPaused());
  EXPECT_TRUE(minigame->IsEnabled());
  // The guide has to stay in gfsDisappear as long as its fade parent does. The cap of 60 frames
  // keeps a fade that never ends from hanging the test.
  for (int i = 0; i < 60 && guide->GetFadeParent()->GetState() == gfsDisappear; ++i) {
    EXPECT_EQ(guide->GetState(), gfsDisappear);
    bench.Step();
  }
  // The guide may need one more update after the fade parent is done before it reports
  // gfsFinished.
  bench.Step();
  EXPECT_EQ(guide->GetState(), gfsFinished);
}

}  // namespace
