// The bonus section on the bench (tests/fixtures/bonus): its tabs and pages,
// the unlock rules and locked messages, the tab hints, the minigame gallery
// with its host, and the music page's play, stop and save.

#include "gui/ExtraContentForm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "foundation/FileSystem.h"
#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cFileStream.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cMessageBoxOk.h"
#include "gui/cActivateObject.h"
#include "gui/cMinigameForm.h"
#include "gui/cMovieGalleryForm.h"
#include "gui/cPicturesForm.h"
#include "gui/cSlideShowForm.h"
#include "gui/cPlaylistEntry.h"
#include "minigame/cMinigameBase.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/cGameText.h"
#include "scene/cSceneManager.h"
#include "shell/cGameProfile.h"
#include "sound/cSoundPlayer.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::cGameBench;

// Drives the bonus section through real clicks and frames on a bench and checks what the player
// would see, hear or find on disk. BonusTest prepares the bench, a music folder of its own and the
// texts; Open then builds and shows the form, and the derived fixtures go on to open the minigame
// or the music tab and look up their parts. Fades take time, so the tests run the bench between a
// click and the state they expect. The safe-write hook and the music folder variable are
// process-wide, so TearDown resets both.
const std::string kFixtures = MV_FIXTURES_DIR;

// The variant picks one folder under bonus, and with it which tab buttons and models exist; the
// other folders are the same for all the tests here.
testsupport::sBenchOptions BonusOptions(const std::string& variant) {
  testsupport::sBenchOptions options;
  options.folder = kFixtures + "/bench";
  options.extraFolders = {kFixtures + "/frontend",      kFixtures + "/bonus/shared", kFixtures + "/bonus/" + variant,
                          kFixtures + "/minigames",     kFixtures + "/gallery",      kFixtures + "/forms/shared"};
  options.profileCreator = &CreateGameProfile;
  // Sound time follows the bench's frames, so after Run(2.0) a track stands at about 2 s however
  // fast the test runs.
  options.steppedSound = true;
  return options;
}

// Gives "-" when the window is missing or hidden or has no text part, so a test can tell "no
// message" from a message with an empty text.
std::string OkWindowText() {
  cMessageWindow* ok = GetMessageWindows().ok;
  auto* text = ok && ok->IsVisible() ? dynamic_cast<cGameText*>(ok->Part("text_window")) : nullptr;
  return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
}

// A file that cannot be opened reads as an empty string. Comparing two missing files would
// therefore pass, which is why the saving test first asserts that its source is not empty.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The object's own alpha, without that of its parents.
float Alpha(cGameObject* object) { return object->GetTransform().m_color.a; }

// Keeps the bench, the music folder and the form for one test. The form is not built in SetUp,
// because some checks need it before its first frame.
class BonusTest : public ::testing::Test {
 protected:
  explicit BonusTest(const std::string& variant = "full") : bench(BonusOptions(variant)) {}

  void SetUp() override {
    music = testfolders::MakeProcessFolder("bonus-music");
    ASSERT_FALSE(music.empty());
    // Set before the bench starts, so that saved tracks land in this test's folder and not in the
    // user's own.
    setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    ASSERT_TRUE(bench.Start());
    ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("bonus_texts"), "pc"));
  }
  void TearDown() override {
    // Done here as well as in the test, since a failed ASSERT could leave a test with the hook
    // still set.
    SetSafeWriteHook(nullptr);
    unsetenv("XDG_MUSIC_DIR");
  }

  // Built as the screen loader builds it, then shown and let in.
  void Open() {
    form = new ExtraContentForm(ExtraContentForm::kFormName, nullptr);
    GetSceneManager()->PostDeferred(form, bench.Scene()->GetDefaultCamera(), SharedPtr<cObjectHandler>());
    // The form was only posted to the scene; this step lets the posting take effect before Show.
    bench.Step();
    form->Show();
    bench.Run(0.5);
  }
  // Null when the form has no such page, which the "few" variant relies on.
  cGameObject* Page(const std::string& name) const { return form->FindChild(name); }
  void ClickOn(cGameObject* object) { formtest::ClickButton(bench, object); }
  void ClickOn(const std::string& name) { ClickOn(form->FindChildRecursive(name)); }
  void OpenTab(const std::string& button) {
    ClickOn(button);
    // Longer than the page fade, which is over within 0.25 s.
    bench.Run(0.3);
  }

  cGameBench bench;
  std::string music;
  // Null until Open or the test itself builds the form.
  ExtraContentForm* form = nullptr;
};

// ---- Tabs, unlock, messages, hints --------------------------------------------

TEST_F(BonusTest, PagesFollowTheTableAndASwitchFadesBothPages) {
  // Built by hand instead of through Open, so that the state before any frame can be checked.
  form = new ExtraContentForm(ExtraContentForm::kFormName, nullptr);
  // In table order, each page with its own depth; the depths do not follow the order of the tabs.
  const std::vector<std::pair<std::string, float>> expected = {
      {"wallpapers form", -125.0f}, {"outtakes gallery form", -100.0f}, {"music form", -150.0f},
      {"video form", -175.0f},      {"minigames form", -225.0f},        {"concept-art form", -200.0f}};
  cActivateObject* tabs = form->GetTabControl();
  ASSERT_EQ(tabs->GetTabCount(), expected.size());
  std::vector<cGameObject*> pages;
  // Picks the pages by type, since the form has other children too, and keeps the order in which
  // they stand under it.
  for (cGameObject* child : form->GetChildren())
    if (dynamic_cast<cExtraContentPage*>(child)) pages.push_back(child);
  ASSERT_EQ(pages.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(pages[i]->GetName(), expected[i].first);
    EXPECT_FLOAT_EQ(pages[i]->GetTransform().m_local(3, 2), expected[i].second) << expected[i].first;
    EXPECT_FALSE(tabs->GetTabButton(i)->FindChild("hint")->IsVisible()) << i;
  }
  // The picture pages' viewers share the preview menu; only the wallpapers
  // can be set on the desktop.
  for (size_t i : {0u, 1u, 5u}) {
    auto* gallery = dynamic_cast<cSlideShowForm*>(pages[i]->FindChild("gallery"));
    ASSERT_NE(gallery, nullptr) << i;
    // Only page 0, the wallpapers, shows "set"; pages 1 and 5 use the same menu with the button
    // hidden.
    EXPECT_EQ(gallery->GetViewer()->FindChildRecursive("set")->IsVisible(), i == 0) << i;
    EXPECT_TRUE(gallery->GetViewer()->FindChildRecursive("dark")->IsVisible()) << i;
  }
  EXPECT_NE(dynamic_cast<cMovieGalleryForm*>(pages[3]->FindChild("gallery")), nullptr);
  EXPECT_NE(dynamic_cast<cMinigameForm*>(pages[4]->FindChild("minigames gallery")), nullptr);
  // The first tab is open at once, before any frame.
  auto* first = static_cast<cExtraContentPage*>(pages[0]);
  EXPECT_EQ(first->GetState(), gfsWorking);
  EXPECT_TRUE(first->IsEnabled());
  // A depth scale of 0.01 shrinks the pages' offsets of -100 to -225 to between -1 and -2.25
  // around the form's own -1000, so the pages stay close together in depth.
  EXPECT_FLOAT_EQ(form->GetTransform().m_local(2, 2), 0.01f);
  EXPECT_FLOAT_EQ(form->GetTransform().m_local(3, 2), -1000.0f);
  GetSceneManager()->PostDeferred(form, bench.Scene()->GetDefaultCamera(), SharedPtr<cObjectHandler>());
  bench.Step();
  form->Show();
  bench.Run(0.5);

  ClickOn("outtakes");
  auto* second = static_cast<cExtraContentPage*>(pages[1]);
  // Stops in the middle of the fade, where the old page is still going out and the new one is
  // coming in.
  bench.Run(0.1);
  EXPECT_EQ(first->GetState(), gfsDisappear);
  EXPECT_EQ(second->GetState(), gfsAppear);
  EXPECT_FALSE(second->IsEnabled()) << "no input while it fades in";
  // 0.25 s after the click the new page has finished its fade.
  bench.Run(0.15);
  EXPECT_EQ(second->GetState(), gfsWorking);
  EXPECT_TRUE(second->IsEnabled());
  // Says only that the page has left the working state, not which resting state it ends in.
  EXPECT_NE(first->GetState(), gfsWorking);
  EXPECT_FALSE(first->IsEnabled());
}

// Runs the same form on a model that has just the music and minigames buttons.
class BonusFewTabsTest : public BonusTest {
 protected:
  BonusFewTabsTest() : BonusTest("few") {}
};

TEST_F(BonusFewTabsTest, AMissingButtonHasNoPageAndTheTableDecidesTheOrder) {
  Open();
  cActivateObject* tabs = form->GetTabControl();
  // The count covers existing buttons only, so tab 1 here is "minigames" although it is the fifth
  // entry in the full table.
  ASSERT_EQ(tabs->GetTabCount(), 2u);
  EXPECT_EQ(tabs->GetTabButton(0)->GetName(), "music");
  EXPECT_EQ(tabs->GetTabButton(1)->GetName(), "minigames");
  for (const char* absent : {"wallpapers form", "outtakes gallery form", "video form", "concept-art form"})
    EXPECT_EQ(Page(absent), nullptr) << absent;
  // The first tab that exists opens at the start, even though "music" is third in the full table.
  EXPECT_EQ(static_cast<cGameForm*>(Page("music form"))->GetState(), gfsWorking);
}

TEST_F(BonusTest, ActivateRulesFollowTheProfileAtEveryShow) {
  Open();
  auto enabled = [this](const char* name) { return form->FindChild(name)->IsEnabled(); };
  // The rules "" and "x" leave the flag as it was.
  form->FindChild("box_empty")->SetEnabled(false);
  form->FindChild("box_x")->SetEnabled(true);
  struct Row {
    const char* player;  // "": no profile
    const char* ceMode;
    const char* ceFinished;
    bool se, ce;
  };
  // The row without a profile has to come first: once a player is started, the later rows keep
  // that profile. ce_mode alone opens the "se" elements and ce_finished alone opens the "ce" ones.
  const Row rows[] = {{"", "", "", false, false},
                      {"Anna", "false", "false", false, false},
                      {"Anna", "true", "false", true, false},
                      {"Anna", "false", "true", false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.player) + " " + row.ceMode + " " + row.ceFinished);
    // Starts the player at the first row that names one; the rows after it reuse the profile and
    // change only its variables.
    if (*row.player && !GetCurrentGameProfile()) ASSERT_NE(bench.StartGamePlayer(), nullptr);
    if (cGameProfile* profile = GetCurrentGameProfile()) {
      profile->GetVariable("global.ce_mode") = row.ceMode;
      profile->GetVariable("global.ce_finished") = row.ceFinished;
    }
    // The rules are applied by Show, so the form is shown again after the variables change,
    // without being hidden in between.
    form->Show();
    EXPECT_TRUE(enabled("box_always"));
    EXPECT_TRUE(enabled("music"));
    EXPECT_EQ(enabled("box_se"), row.se);
    // A tab button obeys the same rule as a plain box: "video" follows "box_se", and "conceptart"
    // follows "box_ce".
    EXPECT_EQ(enabled("video"), row.se);
    EXPECT_EQ(enabled("box_ce"), row.ce);
    EXPECT_EQ(enabled("conceptart"), row.ce);
    EXPECT_FALSE(enabled("box_empty"));
    EXPECT_TRUE(enabled("box_x"));
  }
}

TEST_F(BonusTest, ALockedElementSaysWhyOnceAndNotWhileTheSectionComesIn) {
  Open();
  // No player has been started, so both the "se" and the "ce" conditions are unmet and each of
  // these elements is locked.
  const std::pair<const char*, const char*> rows[] = {{"box_se", "Finish the story first."},
                                                      {"video", "Finish the story first."},
                                                      {"box_ce", "Finish the bonus chapter first."},
                                                      {"lock_se", "Finish the story first."}};
  for (const auto& [name, text] : rows) {
    SCOPED_TRACE(name);
    ClickOn(name);
    EXPECT_EQ(OkWindowText(), text);
    // The window has to be gone before the next row, or it would still lie over the element to be
    // clicked.
    HideMessageBoxes();
    bench.Run(0.5);
  }
  // "video" was clicked in the second row, yet the first tab is still the current one.
  EXPECT_EQ(form->GetTabControl()->GetCurrent(), 0) << "a locked tab does not open";
  // The counter-check: an element that is open brings up no message.
  ClickOn("box_always");
  EXPECT_EQ(OkWindowText(), "-");

  // Shown again: during its fade-in the form ends the input walk.
  form->Hide();
  // Lets the fade-out finish, so that the next Show starts a full fade-in.
  bench.Run(0.5);
  form->Show();
  ASSERT_EQ(form->GetState(), gfsAppear);
  // The whole press and release falls inside the fade-in asserted above. The same click on
  // "box_se" brought up a message in the first loop.
  bench.MoveMouse(bench.ScreenPointOf(form->FindChild("box_se")));
  bench.Press();
  bench.Step();
  bench.Release();
  bench.Run(0.1);
  EXPECT_EQ(OkWindowText(), "-");
}

TEST_F(BonusTest, ATabHintShowsUnderTheCursorOnlyWhileTheSectionIsOnTop) {
  Open();
  auto hint = [this](const char* tab) { return form->FindChild(tab)->FindChild("hint")->IsVisible(); };
  bench.MoveMouse(bench.ScreenPointOf(form->FindChild("music")));
  // The cursor stays on the tab from here to the last check, so the changes in between come only
  // from what lies on top of the section.
  bench.Run(0.1);
  EXPECT_TRUE(hint("music"));
  EXPECT_FALSE(hint("wallpapers"));
  // Any visible message window will do; its text plays no part here.
  ShowMessageOkById("", "close");
  bench.Run(0.1);
  EXPECT_FALSE(hint("music")) << "under a message window";
  HideMessageBoxes();
  bench.Run(0.5);
  EXPECT_TRUE(hint("music"));
  // A plain modal form, to show that the hint gives way to other forms as well as to message
  // windows.
  auto* other = new cModalForm("other", bench.Scene()->GetDefaultCamera());
  other->Show();
  bench.Run(0.1);
  EXPECT_FALSE(hint("music")) << "another modal form on top";
  other->Hide();
  bench.Run(0.1);
  EXPECT_TRUE(hint("music"));
  // Moves the cursor off the tab with the section still on top, the other condition for the hint.
  bench.MoveMouse(0, 0);
  bench.Run(0.1);
  EXPECT_FALSE(hint("music"));
}

// ---- Minigame gallery and host -------------------------------------------------

class BonusMinigamesTest : public BonusTest {
 protected:
  using BonusTest::BonusTest;
  void SetUp() override {
    BonusTest::SetUp();
    // An ASSERT that fails in the base SetUp returns only from that function. Without this check
    // Open would go on with a bench that may not have started.
    if (HasFatalFailure()) return;
    Open();
    OpenTab("minigames");
    gallery = dynamic_cast<cMinigameForm*>(form->FindChildRecursive("minigames gallery"));
    ASSERT_NE(gallery, nullptr);
    ASSERT_NE(gallery->GetThumbnails(), nullptr);
    host = gallery->GetHost();
  }
  cGameObject* Thumbnail(const char* name) const { return gallery->GetThumbnails()->FindChild(name); }
  // Needs a host with a panel; in the "few" variant GetPanel is null, so the test there does not
  // call this.
  cGameObject* PanelPart(const char* name) const { return host->GetPanel()->FindChildRecursive(name); }
  // Goes through a real click on the thumbnail. The result is null when the host opened nothing,
  // so callers assert it before use.
  cMinigameBase* OpenMinigame() {
    ClickOn(Thumbnail("l1_1_minigame"));
    return host->GetMinigame();
  }

  // Both pointers are borrowed from the form's tree, and the host comes from the gallery.
  cMinigameForm* gallery = nullptr;
  cMinigamePseudoPanel* host = nullptr;
};

TEST_F(BonusMinigamesTest, ThumbnailsBrightenUnderTheCursorAndOpenTheirMinigameInTheHost) {
  EXPECT_EQ(host->GetName(), "minigame form");
  EXPECT_FLOAT_EQ(host->GetTransform().m_local(3, 2), -200.0f);
  // A thumbnail at rest is dimmed to 0.7 and goes to full brightness under the cursor. The second
  // thumbnail stays at 0.7, so the change belongs to the one pointed at.
  EXPECT_FLOAT_EQ(Thumbnail("nope")->GetTransform().m_color.r, 0.7f);
  bench.MoveMouse(bench.ScreenPointOf(Thumbnail("nope")));
  bench.Step();
  EXPECT_FLOAT_EQ(Thumbnail("nope")->GetTransform().m_color.r, 1.0f);
  EXPECT_FLOAT_EQ(Thumbnail("l1_1_minigame")->GetTransform().m_color.r, 0.7f);

  // Clicked before the valid one, while the host is still idle, so that a host opened by mistake
  // would be noticed.
  ClickOn(Thumbnail("nope"));
  EXPECT_EQ(host->GetMinigame(), nullptr);
  EXPECT_EQ(host->GetState(), gfsIdle) << "an unknown minigame opens nothing";

  cMinigameBase* minigame = OpenMinigame();
  ASSERT_NE(minigame, nullptr);
  EXPECT_EQ(minigame->GetParent(), host);
  EXPECT_EQ(minigame->GetName(), "l1_1_minigame");
  EXPECT_FLOAT_EQ(minigame->GetTransform().m_local(2, 2), 0.1f);
  EXPECT_FLOAT_EQ(minigame->GetTransform().m_local(3, 2), 0.0f);
  // The minigame must not delete itself when it ends, because the host holds a pointer to it and
  // removes it when closing.
  EXPECT_FALSE(minigame->m_deleteWhenFinished);
  EXPECT_EQ(bench.Scene()->GetModalTop(), host);
  EXPECT_EQ(g_activeMinigame, minigame);
  // Without the title table the title is the bonus chapter's.
  EXPECT_EQ(formtest::TextIdOf(PanelPart("minigame")), "ce\\minigames\\l1_1_minigame");
  // The panel's hint button serves as the close button here, and the click further down uses it
  // that way.
  EXPECT_EQ(formtest::TextIdOf(PanelPart("hint")->FindChild("text")), "close");
  for (const char* part : {"diary", "house", "menu", "strategy_guide", "doll_parent", "disappearing_doll_parent",
                           "inv_panel", "ispy_panel", "spirits_panel"})
    EXPECT_FALSE(PanelPart(part)->IsVisible()) << part;

  ClickOn(PanelPart("hint"));
  EXPECT_EQ(host->GetState(), gfsDisappear);
  EXPECT_EQ(minigame->GetState(), gfsDisappear);
  // The host leaves the modal stack as soon as it starts to fade, not when the fade ends.
  EXPECT_NE(bench.Scene()->GetModalTop(), host);
  // Only after the fade is the minigame removed, and the global pointer to it cleared with it.
  bench.Run(0.5);
  EXPECT_EQ(host->GetMinigame(), nullptr);
  EXPECT_EQ(host->FindChild("l1_1_minigame"), nullptr) << "deleted once the host closed";
  EXPECT_EQ(g_activeMinigame, nullptr);
}

TEST_F(BonusMinigamesTest, TheOpeningClickDoesNotReachTheMinigame) {
  // As a thumbnail's press does it, inside the input pass.
  host->OpenMinigame("l1_1_minigame");
  host->Show();
  // No frame has passed since Show, so this is the state the rest of the same input pass would
  // meet. An enabled minigame could take the opening press as its own first click.
  cMinigameBase* minigame = host->GetMinigame();
  ASSERT_NE(minigame, nullptr);
  EXPECT_FALSE(minigame->IsEnabled());
  bench.Step();
  EXPECT_TRUE(minigame->IsEnabled()) << "from the host's next update";
}

TEST_F(BonusMinigamesTest, AWonMinigameClosesTheHostAndTheTitleTableGivesTheTitle) {
  // Loaded before the minigame opens. With this table the title loses the "ce\" prefix that the
  // test without it expects.
  ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("minigame_texts"), "pc"));
  cMinigameBase* minigame = OpenMinigame();
  ASSERT_NE(minigame, nullptr);
  EXPECT_EQ(formtest::TextIdOf(PanelPart("minigame")), "minigames\\l1_1_minigame");
  // Lets the host and the minigame finish coming in before the win.
  bench.Run(0.5);
  minigame->Win();
  // The closing has no fixed length here, so the loop waits up to 600 frames and stops early once
  // the host is idle or finished.
  for (int i = 0; i < 600 && host->GetState() != gfsIdle && host->GetState() != gfsFinished; ++i) bench.Step();
  EXPECT_TRUE(host->GetState() == gfsIdle || host->GetState() == gfsFinished);
  EXPECT_EQ(host->GetMinigame(), nullptr);
}

TEST_F(BonusMinigamesTest, OpeningAgainWhileTheHostFadesOutReplacesTheMinigameCleanly) {
  cMinigameBase* first = OpenMinigame();
  ASSERT_NE(first, nullptr);
  bench.Run(0.5);
  ClickOn(PanelPart("hint"));
  // The point of the test depends on this: the second opening has to come while the first minigame
  // is still fading out.
  ASSERT_EQ(host->GetState(), gfsDisappear);
  // Off the modal stack, the thumbnails take the click again.
  cMinigameBase* second = OpenMinigame();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  bench.Run(0.5);
  EXPECT_EQ(host->GetState(), gfsWorking);
  std::vector<cGameObject*> hosted;
  // Both minigames carry the same name, so a leftover first one would make the count 2.
  host->FindChildrenByName(hosted, "l1_1_minigame");
  EXPECT_EQ(hosted.size(), 1u) << "the first one went";
  // Removing the first minigame must not clear the global pointer that now belongs to the second.
  EXPECT_EQ(g_activeMinigame, second);
}

class BonusNoPanelTest : public BonusMinigamesTest {
 protected:
  BonusNoPanelTest() : BonusMinigamesTest("few") {}
};

TEST_F(BonusNoPanelTest, WithoutThePanelModelTheMinigameStillRuns) {
  // The "few" folder has no panel model. The host must then work with a null panel, both when
  // opening the minigame and while updating it.
  EXPECT_EQ(host->GetPanel(), nullptr);
  cMinigameBase* minigame = OpenMinigame();
  ASSERT_NE(minigame, nullptr);
  bench.Run(0.5);
  EXPECT_EQ(host->GetState(), gfsWorking);
  EXPECT_EQ(minigame->GetState(), gfsWorking);
}

// ---- Music page --------------------------------------------------------------

class BonusMusicTest : public BonusTest {
 protected:
  void SetUp() override {
    BonusTest::SetUp();
    if (HasFatalFailure()) return;
    Open();
    OpenTab("music");
    for (int i = 0; i < 3; ++i) {
      // The lines are numbered from 1 in the model and from 0 here: lines[0] is "track_1". The
      // third line's track has no sound, which the failure tests use.
      lines[i] = dynamic_cast<cPlaylistEntry*>(form->FindChildRecursive("track_" + std::to_string(i + 1)));
      ASSERT_NE(lines[i], nullptr) << i;
    }
  }
  cGameObject* Part(int line, const char* name) const { return lines[line]->FindChildRecursive(name); }
  void Press(int line, const char* button) {
    ClickOn(Part(line, button));
    // One more frame, so that the buttons and the music have caught up with the click.
    bench.Step();
  }
  // Gives the menu music a known position before a track replaces it: after 2.0 seconds it stands
  // at about 2.0.
  void StartMenuMusic(double seconds) {
    cSoundRef menu;
    ASSERT_TRUE(menu.SetByName(ExtraContentForm::kMenuTrack));
    bench.Sound()->PlayMusic(menu, 0.0f, 1.0f, true);
    bench.Run(seconds);
  }
  // The last music started, "" for none.
  std::string LastMusic() const {
    std::string name;
    // The bench's sound record runs in order, so the last match is the latest start. It says what
    // was started, not what is still playing.
    for (const auto& sound : bench.Sounds())
      if (sound.start && sound.group == "music") name = sound.name;
    return name;
  }
  size_t MusicStarts() const {
    size_t count = 0;
    // Adds 1 for each started sound of the music group and 0 for the others.
    for (const auto& sound : bench.Sounds()) count += sound.start && sound.group == "music";
    return count;
  }
  // A button counts as shown only when it is both opaque and enabled. The checks inside also fail
  // the test if a line shows both buttons or neither, or if its selection mark disagrees with
  // them.
  bool ShowsPlaying(int line) const {
    const bool stop = Alpha(Part(line, "stop")) == 1.0f && Part(line, "stop")->IsEnabled();
    const bool play = Alpha(Part(line, "play")) == 1.0f && Part(line, "play")->IsEnabled();
    EXPECT_NE(stop, play) << "exactly one of play and stop, line " << line + 1;
    EXPECT_EQ(Alpha(Part(line, "selection")), stop ? 1.0f : 0.0f) << line + 1;
    return stop;
  }
  void Save(int line, const std::string& saveName) {
    // The name is set right before the press, so one line can be saved several times under
    // different names.
    lines[line]->SetProperty("save_name", saveName);
    Press(line, "save");
  }
  std::string MusicFile(const std::string& name) const { return music + "/" + name; }

  cPlaylistEntry* lines[3] = {};
};

TEST_F(BonusMusicTest, APlayedTrackReplacesTheMenuMusicWhichComesBackWhereItWas) {
  EXPECT_EQ(formtest::TextIdOf(Part(0, "text")), "track_theme");
  EXPECT_FALSE(ShowsPlaying(0));
  StartMenuMusic(2.0);
  Press(0, "play");
  // The position is taken at the moment the track replaces the menu music.
  EXPECT_NEAR(form->GetMenuMusicPosition(), 2.0f, 0.05f);
  EXPECT_EQ(LastMusic(), "theme");
  EXPECT_TRUE(ShowsPlaying(0));
  EXPECT_EQ(form->GetPlayingEntry(), lines[0]);
  bench.Run(1.0);

  // Switches straight from one track to another. A second of "theme" has passed, but the stored
  // menu position must stay at 2.0 and not become the position in "theme".
  Press(1, "play");
  EXPECT_EQ(LastMusic(), "night");
  EXPECT_FALSE(ShowsPlaying(0));
  EXPECT_TRUE(ShowsPlaying(1));
  EXPECT_NEAR(form->GetMenuMusicPosition(), 2.0f, 0.05f) << "kept from the first play";

  Press(1, "stop");
  EXPECT_FALSE(ShowsPlaying(1));
  EXPECT_EQ(LastMusic(), ExtraContentForm::kMenuTrack);
  EXPECT_EQ(form->GetPlayingEntry(), nullptr);
  EXPECT_NEAR(bench.Sound()->GetMusicPosition(), 2.0f, 0.1f) << "from where it was left";
  // Shows that the menu music really runs on after its return: 2.0 plus one second gives 3.0.
  bench.Run(1.0);
  EXPECT_NEAR(bench.Sound()->GetMusicPosition(), 3.0f, 0.1f);
}

TEST_F(BonusMusicTest, LeavingWithATrackBringsTheMenuMusicBackAndWithoutOneLeavesIt) {
  StartMenuMusic(1.0);
  // Counts starts instead of comparing names, because restarting the same menu track would leave
  // the last name unchanged.
  const size_t before = MusicStarts();
  form->Hide();
  bench.Run(0.5);
  EXPECT_EQ(MusicStarts(), before) << "nothing played: the music stays";
  form->Show();
  bench.Run(0.5);
  Press(0, "play");
  bench.Run(0.5);
  form->Hide();
  // A single frame is enough: the menu music returns when the form begins to leave, not at the end
  // of its fade.
  bench.Step();
  EXPECT_EQ(LastMusic(), ExtraContentForm::kMenuTrack);
  EXPECT_EQ(form->GetPlayingEntry(), nullptr);
}

TEST_F(BonusMusicTest, AMissingTrackStopsTheMusic) {
  StartMenuMusic(0.5);
  Press(2, "play");
  bench.Run(0.2);
  // The menu music does not carry on behind a track that cannot be played, yet the line still
  // shows itself as playing and offers "stop".
  EXPECT_FALSE(bench.Sound()->IsMusicPlaying());
  EXPECT_TRUE(ShowsPlaying(2));
}

TEST_F(BonusMusicTest, SavingCopiesTheTrackIntoTheMusicFolder) {
  const std::string source = ReadBytes(kFixtures + "/bonus/shared/theme.ogg");
  // Guards the comparisons below, since an unreadable source would equal a missing copy.
  ASSERT_FALSE(source.empty());
  Save(0, "");
  EXPECT_EQ(ReadBytes(MusicFile("theme.ogg")), source);
  EXPECT_TRUE(lines[0]->IsSaved());
  EXPECT_TRUE(bench.LogHas("Successfully saved track \"theme\" as \"\""));
  EXPECT_EQ(OkWindowText(), "Saved to your music.");
  HideMessageBoxes();
  bench.Run(0.5);
  // ".ogg" stays, a short name gets it.
  for (const char* name : {"mix.ogg", "abc"}) {
    Save(0, name);
    HideMessageBoxes();
    bench.Run(0.5);
  }
  EXPECT_EQ(ReadBytes(MusicFile("mix.ogg")), source);
  EXPECT_EQ(ReadBytes(MusicFile("abc.ogg")), source);
  // A second save overwrites.
  { std::ofstream(MusicFile("theme.ogg")) << "old"; }
  Save(0, "");
  EXPECT_EQ(ReadBytes(MusicFile("theme.ogg")), source);
  HideMessageBoxes();
  bench.Run(0.5);
  // A missing sound saves nothing.
  Save(2, "");
  EXPECT_FALSE(lines[2]->IsSaved());
  EXPECT_FALSE(fs::exists(MusicFile("missing.ogg")));
  EXPECT_EQ(OkWindowText(), "Could not save.");
}

TEST_F(BonusMusicTest, SavingFromAPackGivesTheStoredBytes) {
  // The fixture folder written as a compressed pack and mounted after it:
  // its entries win.
  const std::string pack = testfolders::MakeProcessFolder("bonus-pack") + "/bonus.dat";
  {
    // The enclosing block closes the stream, so the pack is complete on disk before its size is
    // read and it is mounted.
    cFileStream out(pack, 0, 6, 2);
    GetResourceManager()->SavePack(kFixtures + "/bonus/shared", out, 0);
  }
  ASSERT_GT(fs::file_size(pack), 0u);
  GetResourceManager()->AddFile(pack);
  // The log entry shows that "theme" now exists twice, in the folder and in the pack, so the save
  // below is served from the pack.
  EXPECT_EQ(bench.LogCount("Duplicated:           sound  \"theme\""), 1);
  Save(0, "from_pack");
  // The saved file must hold the unpacked sound, byte for byte the original, and not the
  // compressed form from the pack.
  EXPECT_EQ(ReadBytes(MusicFile("from_pack.ogg")), ReadBytes(kFixtures + "/bonus/shared/theme.ogg"));
}

TEST_F(BonusMusicTest, ANameThatIsNotOnePlainFileNameWritesNothing) {
  // Covers both kinds of path separator, the two special folder names and control characters, a
  // line break and 0x7f.
  const std::string names[] = {"../x", "a/b", "a\\b", "..", ".", "line\nbreak", std::string("bell\x7f")};
  for (const std::string& name : names) {
    SCOPED_TRACE(Printable(name));
    Save(0, name);
    EXPECT_FALSE(lines[0]->IsSaved());
    EXPECT_EQ(OkWindowText(), "Could not save.");
    // The log carries the name in its printable form, so a line break in a name cannot split the
    // log line.
    EXPECT_TRUE(bench.LogHas("FAILED when saving track \"theme\" as \"" + Printable(name) + "\""));
    HideMessageBoxes();
    bench.Run(0.5);
  }
  EXPECT_TRUE(fs::is_empty(music));
  // "../x" with the extension added would have landed here, beside the music folder, where the
  // emptiness check above does not look.
  EXPECT_FALSE(fs::exists(music + "/../x.ogg"));
  EXPECT_FALSE(fs::exists(music + "/../..ogg"));
}

// Lets the write go on until the data is synced and then reports failure, which is the point where
// a finished temporary file exists but the target has not been replaced.
bool FailAfterSync(eSafeWriteStep step, const std::string&) { return step != eSafeWriteStep::kSynced; }

TEST_F(BonusMusicTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  { std::ofstream(MusicFile("theme.ogg")) << "old"; }
  SetSafeWriteHook(&FailAfterSync);
  Save(0, "");
  // Cleared at once, so that the folder cases below fail because of the folder and not because of
  // the hook.
  SetSafeWriteHook(nullptr);
  EXPECT_FALSE(lines[0]->IsSaved());
  EXPECT_EQ(ReadBytes(MusicFile("theme.ogg")), "old");
  EXPECT_FALSE(fs::exists(MusicFile("theme.ogg.tmp")));
  EXPECT_TRUE(bench.LogHas("FAILED when saving track \"theme\" as \"\""));
  HideMessageBoxes();
  bench.Run(0.5);

  // A folder that cannot be written: a file where the folder should be,
  // and (for a user the permissions bind) a read-only folder.
  const std::string notFolder = MusicFile("plain_file");
  { std::ofstream(notFolder) << "x"; }
  std::vector<std::string> folders = {notFolder + "/"};
  const std::string readOnly = MusicFile("read_only");
  fs::create_directory(readOnly);
  chmod(readOnly.c_str(), 0555);
  // Permission bits do not stop root, for whom the save would succeed, so the read-only case is
  // left out then.
  if (geteuid() != 0) folders.push_back(readOnly + "/");
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    // The configured folder takes the place of the one from the environment, so each round saves
    // to the folder under test.
    GetApplicationConfig()->SetString("mymusic_directory", folder);
    Save(0, "");
    EXPECT_FALSE(lines[0]->IsSaved());
    EXPECT_EQ(OkWindowText(), "Could not save.");
    HideMessageBoxes();
    bench.Run(0.5);
  }
  EXPECT_TRUE(fs::is_empty(readOnly));
  // Gives write access back to the owner, so that no locked folder is left behind.
  chmod(readOnly.c_str(), 0755);
}

TEST_F(BonusMusicTest, ASymlinkAtTheTargetIsReplacedNotWrittenThrough) {
  // The link's target lies outside the music folder and has known contents, so a write through the
  // link would show.
  const std::string elsewhere = testfolders::MakeProcessFolder("bonus-elsewhere") + "/kept";
  { std::ofstream(elsewhere) << "kept"; }
  fs::create_symlink(elsewhere, MusicFile("theme.ogg"));
  // The folder value without a separator still joins with one "/".
  GetApplicationConfig()->SetString("mymusic_directory", music);
  Save(0, "");
  EXPECT_TRUE(lines[0]->IsSaved());
  // The link itself gives way to a regular file. Opening the path for writing would have followed
  // the link and overwritten "kept".
  EXPECT_FALSE(fs::is_symlink(MusicFile("theme.ogg")));
  EXPECT_EQ(ReadBytes(MusicFile("theme.ogg")), ReadBytes(kFixtures + "/bonus/shared/theme.ogg"));
  EXPECT_EQ(ReadBytes(elsewhere), "kept");
}

}  // namespace
