// Engine start-up from the boot fixture's "game_config", the fatal end
// without it, and the choice of the localisation to mount.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <memory>
#include <string>

#include "BootTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cLogger.h"
#include "foundation/cXmlDocument.h"
#include "graphics/cModelInstance.h"
#include "graphics/cResourceFont.h"
#include "graphics/cTextRenderer.h"
#include "resources/cTextManager.h"
#include "scene/cCursorSystem.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameObject.h"
#include "scene/cSceneResource.h"

using namespace boottest;

namespace {

// Starts the boot services around each test, runs InitEngine or a single config section, and reads
// the outcome back from the global text renderer, text manager, language and cursor system. The
// death tests repeat the start-up in a child process, since the expected outcome there is an exit
// with code 3. The demo test and those children call StartServices(false) and add their resource
// folders themselves. The localisation cases have their own fixture, which starts no services and
// works through the current directory and two global settings that it must restore.
class cFrameworkUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServices(); }
  void TearDown() override { StopServices(); }

  // The offset the cursor of that name leaves in force once applied.
  cVector3 OffsetAfter(const std::string& name) {
    // SetCursor only leaves a switch pending; Update carries it out, so the offset has to be read
    // after both calls.
    GetCursorSystem()->SetCursor(name);
    GetCursorSystem()->Update(0.0f);
    return GetCursorSystem()->GetCurrentOffset();
  }
};

TEST_F(cFrameworkUtilsTest, InitEngineAppliesEverySectionOnce) {
  InitEngine("pc");
  // Counting the line instead of just finding it also fails if start-up finishes twice.
  EXPECT_EQ(Count(llInfo, "Engine is initialized."), 1);

  cTextRenderer* text = GetTextRenderer();
  ASSERT_NE(text->GetFont(0), nullptr);
  EXPECT_EQ(text->GetFont(0)->GetName(), "font_small");  // no "id": id 0
  EXPECT_TRUE(text->GetFont(0)->IsFiltered());
  ASSERT_NE(text->GetFont(7), nullptr);
  EXPECT_EQ(text->GetFont(7)->GetName(), "font_boot");
  EXPECT_FALSE(text->GetFont(7)->IsFiltered());
  EXPECT_FALSE(text->GetInvertHorizontal());  // "yes" is not true
  EXPECT_TRUE(text->GetSkipWrap());           // "1" is
  // Nothing in this test calls SetLanguage, so the language comes from start-up.
  EXPECT_EQ(GetLanguage(), "de");
}

TEST_F(cFrameworkUtilsTest, TextsLoadInDocumentOrderPastAMissingOne) {
  InitEngine("pc");
  // A text resource that cannot be loaded costs one error line and does not stop start-up: the
  // phrases below still resolve.
  EXPECT_EQ(Count(llError, "Error loading TextManager from \"missing_texts\""), 1);
  cTextManager* texts = GetTextManager();
  EXPECT_EQ(texts->GetText("boot/start/title"), u"Boot title");
  // The later section's resource replaces the earlier phrase.
  EXPECT_EQ(texts->GetText("boot/start/shared"), u"from pc file");
  EXPECT_EQ(texts->GetText("boot/start/platform"), u"pc only");
}

TEST_F(cFrameworkUtilsTest, CursorsGetTheirModelsAndOffsets) {
  InitEngine("pc");
  cCursorSystem* cursors = GetCursorSystem();
  // The object name is the model name without its first ten characters, so a model
  // "cursors.g_finger" gives "finger".
  EXPECT_EQ(cursors->GetCursorObjectName("cursor"), "cursor");
  EXPECT_EQ(cursors->GetCursorObjectName("finger"), "finger");

  // The order of these calls matters: a cursor without an offset inherits whatever the cursor
  // before it left in force, so "cursor" has to be applied before "finger".
  const cVector3 first = OffsetAfter("cursor");
  EXPECT_EQ(first, cVector3(3, -4, 1));
  ASSERT_NE(cursors->GetCurrentModel(), nullptr);
  EXPECT_NE(cursors->GetCurrentModel()->GetMeshObject(), nullptr);
  EXPECT_EQ(OffsetAfter("finger"), first);  // no "offset": the earlier stays
  // 3, -4, 1 was in force just before, so the zero vector here is set by this cursor and not
  // inherited.
  EXPECT_EQ(OffsetAfter("broken"), cVector3(0, 0, 0));
  EXPECT_EQ(OffsetAfter("half"), cVector3(5, 0, 0));
}

TEST_F(cFrameworkUtilsTest, BareConfigClearsSwitchesAndKeepsLanguage) {
  // The state starts with the opposite of what is expected, so a section that leaves the switches
  // alone fails the test.
  SetLanguage("fr");
  GetTextRenderer()->SetInvertHorizontal(true);
  GetTextRenderer()->SetSkipWrap(true);
  cXmlDocument document;
  // One section lacks the attributes altogether and the other has an empty localename; neither may
  // replace "fr", while a missing switch counts as false.
  ASSERT_TRUE(document.ParseText("<game_config><config/><config localename=\"\"/></game_config>"));
  for (cXmlNode* section = document.GetRoot().GetFirstChild(); section; section = section->GetNext())
    cFrameworkUtils::ApplyConfigSection(*section, "pc");
  EXPECT_FALSE(GetTextRenderer()->GetInvertHorizontal());
  EXPECT_FALSE(GetTextRenderer()->GetSkipWrap());
  EXPECT_EQ(GetLanguage(), "fr");
}

// The demo's own data starts the engine the same way.
TEST(cFrameworkUtilsDemo, DemoDataStartsTheEngine) {
  StartServices(false);
  const std::string demo = std::string(MV_FIXTURES_DIR) + "/../../data/demo/";
  GetResourceManager()->AddFile(demo + "data");
  GetResourceManager()->AddFile(demo + "localization");
  InitEngine("pc");
  EXPECT_EQ(Count(llInfo, "Engine is initialized."), 1);
  // Levels compare as numbers: a line at llError or above fails the test and its text is printed.
  for (const auto& line : Lines()) EXPECT_LT(line.first, llError) << line.second;
  // The array index is the font id, so font_main has to be 0, font_small 1 and font_title 2.
  const char* const fonts[] = {"font_main", "font_small", "font_title"};
  for (int id = 0; id < 3; ++id) {
    ASSERT_NE(GetTextRenderer()->GetFont(id), nullptr);
    EXPECT_EQ(GetTextRenderer()->GetFont(id)->GetName(), fonts[id]);
  }
  EXPECT_FALSE(GetTextManager()->GetText("start/main/play").empty());
  const char* const cursors[] = {"cursor", "hot_animation", "light", "down", "hand", "finger", "lens", "ul", "up", "ur"};
  for (const char* name : cursors) {
    GetCursorSystem()->SetCursor(name);
    GetCursorSystem()->Update(0.0f);
    ASSERT_NE(GetCursorSystem()->GetCurrentModel(), nullptr) << name;
    EXPECT_NE(GetCursorSystem()->GetCurrentModel()->GetMeshObject(), nullptr) << name;
  }
  GetCursorSystem()->LoadCursorScene(true);
  ASSERT_NE(GetCursorSystem()->GetSceneRoot(), nullptr);
  EXPECT_NE(GetCursorSystem()->GetSceneRoot()->FindChild("cursor"), nullptr);
  EXPECT_NE(GetCursorSystem()->GetSceneRoot()->FindChild("finger"), nullptr);

  cSceneResource* start = cSceneResource::Find("mainmenu");
  ASSERT_NE(start, nullptr);
  std::unique_ptr<cGameObject> scene(GetSceneManager()->CreateObject(start->GetRootNode(), nullptr));
  // The resource is released as soon as the objects are built from it; the tree is used further
  // without the test holding it.
  cResourceManager::ReleaseResource(start);
  ASSERT_NE(scene, nullptr);
  const std::pair<const char*, const char*> objects[] = {{"title", "text"}, {"hint", "text"}, {"menu/start", "button"}};
  for (const auto& [name, type] : objects) {
    cGameObject* object = scene->FindChildByPath(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_STREQ(object->GetTypeName(), type);
  }
  StopServices();
}

using cFrameworkUtilsDeathTest = cFrameworkUtilsTest;

// The alias gives the suite a name ending in DeathTest, and GoogleTest runs such suites before the
// others.
TEST_F(cFrameworkUtilsDeathTest, MissingGameConfigEndsTheProgram) {
  // In this style the child starts the test program anew and runs this test from SetUp up to the
  // EXPECT_EXIT statement, instead of going on from a fork of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartServices(false);
        SetLogSink(nullptr);  // the line reaches standard error
        GetResourceManager()->AddFile(BootFixture("loc/none"));
        InitEngine("pc");
      },
      ::testing::ExitedWithCode(3), "PROGRAM ABORTING! game_config.xml is missing!");
}

// As the game runs it: the logger writes the fatal line and its footer to
// the log file, and the exit code is not 0.
TEST_F(cFrameworkUtilsDeathTest, MissingGameConfigIsLoggedWithTheFooter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path folder = std::filesystem::path(MV_BINARY_DIR) / "boot-fatal";
  // A log left by an earlier run would satisfy the search below. The child runs this line too, but
  // before it opens its log, so nothing it writes is lost.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Only the child changes directory, so the parent stays where it was. A failed chdir exits with
  // 1, which cannot be mistaken for the expected 3.
  EXPECT_EXIT(
      {
        StartServices(false);
        if (chdir(folder.c_str()) != 0) std::exit(1);
        GetApplicationConfig()->SetString("short_name", "BootFatal");
        GetLogger()->Open(true, false, false);
        GetResourceManager()->AddFile(BootFixture("loc/none"));
        InitEngine("pc");
      },
      ::testing::ExitedWithCode(3), "");
  std::string log;
  // The files are joined whatever their names, so the test does not depend on how the logger names
  // its file.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t line = log.find("PROGRAM ABORTING! game_config.xml is missing!");
  ASSERT_NE(line, std::string::npos) << log;
  // The search starts at the fatal line, so the footer counts only when it comes after it.
  EXPECT_NE(log.find("Log end", line), std::string::npos) << log;
}

struct sLocalizationCase {
  const char* folder;
  const char* language;  // "" for no request
  const char* prefix;
  const char* expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const sLocalizationCase& c, std::ostream* out) {
  *out << c.folder << " language \"" << c.language << "\" prefix \"" << c.prefix << "\"";
}

// Runs each case from inside its own fixture folder, because SelectLocalization is given only a
// prefix and looks relative to the current directory.
class cSelectLocalizationTest : public ::testing::TestWithParam<sLocalizationCase> {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(m_saved, sizeof m_saved), nullptr);
    ASSERT_EQ(chdir(BootFixture("loc/" + std::string(GetParam().folder)).c_str()), 0);
    // The language is global; a request left by an earlier test would otherwise decide the cases
    // that make none.
    ResetLanguage();
  }
  void TearDown() override {
    ResetLanguage();
    SetSelectedLocalization("");
    // Tests that run later in this process rely on relative paths too, so the directory must be
    // put back.
    EXPECT_EQ(chdir(m_saved), 0);
  }
  char m_saved[4096] = {};
};

// The requested language wins, then English, then the plain name: "de" gives localization.de where
// that exists, localization.en in "en_only" and localization in "none". The prefix belongs to both
// the search and the result, so "prefixed" yields sub/localization.de with "sub/" and
// localization.en without it.
TEST_P(cSelectLocalizationTest, ChoosesAndRecords) {
  const sLocalizationCase& c = GetParam();
  if (*c.language) SetLanguage(c.language);
  EXPECT_EQ(SelectLocalization(c.prefix), c.expected);
  EXPECT_EQ(GetSelectedLocalization(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, cSelectLocalizationTest,
    ::testing::Values(sLocalizationCase{"de_and_en", "de", "", "localization.de"},
                      sLocalizationCase{"en_only", "de", "", "localization.en"},
                      sLocalizationCase{"none", "de", "", "localization"},
                      sLocalizationCase{"none", "", "", "localization"},
                      sLocalizationCase{"prefixed", "de", "sub/", "sub/localization.de"},
                      sLocalizationCase{"prefixed", "de", "", "localization.en"},
                      // Codes that are not plain names are not used.
                      sLocalizationCase{"de_and_en", "d*", "", "localization.en"}));

}  // namespace
