/*
 * Runs a paged book inside one fading parent, so that the frame and the pages appear and leave
 * together. The constructor reads the picture ids of each page from XML, builds the home page and
 * opens it as page 1. Navigation then goes through ShowPage, which reuses the home page but builds
 * any other page anew and swaps it with the shown one. m_chapterTitles maps each chapter's first
 * page to its title and serves both the captions and the highlight on the home page. Show and Hide
 * also pause and resume a running game.
 */
#include "gui/cStrategyGuideForm.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cXmlNode.h"
#include "foundation/XmlUtils.h"
#include "gui/GameFormHelpers.h"
#include "gui/cFadingForm.h"
#include "gui/cPicturesForm.h"
#include "gui/cSlideShowForm.h"
#include "graphics/cResourceITexture.h"
#include "minigame/MinigameSettings.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceXml.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kTextIdPrefix = "ce\\strategy_guide\\strategy_text_";
constexpr const char* kChapterTextPrefix = "ce\\strategy_guide\\chapter";
constexpr const char* kChapterPrefix = "chapter_";
constexpr float kIncomingPageZ = -100.0f;

void SetButtonColor(cGameObject* button, const std::string& color) {
  SetStringPropertyFromString(button, "color", color);
  SetStringPropertyFromString(button, "color_n", color);
}

}  // namespace

// The base gets an empty scene name and so binds nothing; the content goes into m_fadeParent and
// "close" is bound here. ReadPages has to run before ShowPage, which tests the page against the
// limits read from the XML.
cStrategyGuideForm::cStrategyGuideForm(const std::string& name, cGameObject* parent) : cPopupForm(name, parent, "") {
  m_fadeParent = new cFadingForm("fade_parent", this);
  LoadSceneInto(*m_fadeParent, "extracontent_strategy");
  BindChildEvent("next", "on_click", MakeSharedObjectHandler([this](cGameObject*) { OnNextClick(); }));
  BindChildEvent("prev", "on_click", MakeSharedObjectHandler([this](cGameObject*) { OnPrevClick(); }));
  BindChildEvent("home", "on_click", MakeSharedObjectHandler([this](cGameObject*) { OnHomeClick(); }));
  BindChildEvent("close", "on_click", MakeSharedObjectHandler([this](cGameObject* clicked) { OnClose(clicked); }));
  m_nextButton = FindChildRecursive("next");
  m_prevButton = FindChildRecursive("prev");
  ReadPages();
  cMatrix4 local;
  // Depths inside the guide shrink to a hundredth, so the -100 of an incoming page moves it by
  // only 1 around -1600. The matrix is written directly, hence the world transform is marked dirty
  // by hand.
  local.m[2][2] = 0.01f;
  local.SetTranslationRow(cVector3(0.0f, 0.0f, -1600.0f));
  GetTransform().m_local = local;
  GetTransform().m_worldDirty = true;
  m_chapterTitles.clear();
  BuildHomePage();
  ShowPage(1);
}

cStrategyGuideForm::~cStrategyGuideForm() = default;

// Page ids index a vector: negative ones and ids beyond kMaxPageId are
// skipped, so a damaged file cannot grow it without bound.
void cStrategyGuideForm::ReadPages() {
  cXmlResourceRef resource("strategy_guide");
  if (!resource) return;
  const cXmlNode* root = &resource->GetRoot();
  m_picPrefix = XmlGetAttribute(root, "picprefix", kDefaultPicPrefix);
  // A limit of 0 means that none was given; the number of page entries then bounds the book.
  m_pageLimit = ParseInt(XmlGetAttribute(root, "pictures", "0"));
  for (const cXmlNode* page = root->GetFirstChild(); page; page = page->GetNext()) {
    const int id = ParseInt(XmlGetAttribute(page, "id", "0"));
    if (id < 0) continue;
    if (id > kMaxPageId) {
      DK_WARNING("strategy_guide: page id %d is above %d, skipped", id, kMaxPageId);
      continue;
    }
    // Ids may come in any order and leave gaps: ids 2 and 5 alone give six entries, four of them
    // empty. A repeated id adds its pictures to the same entry.
    if (static_cast<size_t>(id) >= m_pages.size()) m_pages.resize(size_t(id) + 1);
    for (const cXmlNode* picture = page->GetFirstChild(); picture; picture = picture->GetNext()) {
      std::string pictureId = XmlGetAttribute(picture, "id", "");
      if (!pictureId.empty()) m_pages[size_t(id)].push_back(std::move(pictureId));
    }
  }
}

// The home page is built once, hidden, and held by m_homePage, so it outlives the turns to other
// pages and the pointers in m_chapterButtons stay usable.
void cStrategyGuideForm::BuildHomePage() {
  auto* home = new cFadingForm("page", m_fadeParent);
  home->SetVisible(false);
  m_homePage.Reset(home);
  LoadSceneInto(*home, "strategy_guide_page_home");
  home->FindAllByNamePrefix(m_chapterButtons, kChapterPrefix);
  for (int i = 1; i <= kMaxChapters; ++i) {
    cGameObject* button = home->FindChildRecursive(kChapterPrefix + std::to_string(i));
    if (!button) continue;
    button->SetEventHandler("on_click",
                            MakeSharedObjectHandler([this](cGameObject* clicked) { OnChapterClick(clicked); }));
    const int page = ParseInt(GetStringProperty(button, "page"));
    // Text numbers start at 0 while button numbers start at 1, so "chapter_1" takes the text
    // ending in "chapter0". A button whose page is 0 gets no title.
    if (page != 0) m_chapterTitles[page] = GetTextManager()->GetText(kChapterTextPrefix + std::to_string(i - 1));
  }
}

void cStrategyGuideForm::Show() {
  if (GameMainForm* game = GetGameMainForm()) {
    game->SetPaused(true);
    PauseActiveMinigame();
  }
  m_fadeParent->Show();
  cPopupForm::Show();
}

// Undoes what Show paused: the game, its object manager and the active minigame. Without a game
// form there is nothing to resume.
void cStrategyGuideForm::Hide() {
  m_fadeParent->Hide();
  cModalForm::Hide();
  GameMainForm* game = GetGameMainForm();
  if (!game) return;
  game->SetPaused(false);
  if (cObjectsManagerBase* objects = game->GetGameObjectsManager()) objects->SetPaused(false);
  if (g_activeMinigame) g_activeMinigame->SetEnabled(true);
}

// The guide is gone only once its content has faded out.
bool cStrategyGuideForm::OnDisappear(float) { return m_fadeParent->GetState() != gfsDisappear; }

// The game may be resumed behind the guide (the panel hiding for it ends);
// it is paused again unless the panel is still leaving.
void cStrategyGuideForm::Update(float dt) {
  GameMainForm* game = GetGameMainForm();
  cGamePanelBase* panel = game ? game->GetPanel() : nullptr;
  // Only the working state pauses again; doing so while the guide leaves would undo the resume
  // made by Hide.
  if (GetState() == gfsWorking && panel && !game->IsPaused() && !IsAnimationPlaying(panel, "panel_disappear"))
    game->SetPaused(true);
  cPopupForm::Update(dt);
}

// Drops the highlight as soon as any chapter button is hit. Setting m_lastVisited to -1 makes the
// later calls return early and leaves the next visit home without a highlight, until another page
// is read.
bool cStrategyGuideForm::OnInput() {
  if (!m_homePage || !m_homePage->IsVisible() || m_lastVisited == -1) return false;
  if (std::none_of(m_chapterButtons.begin(), m_chapterButtons.end(),
                   [](cGameObject* button) { return button->HitTestRecursive(); }))
    return false;
  for (cGameObject* button : m_chapterButtons) SetButtonColor(button, m_normalColor);
  m_lastVisited = -1;
  return false;
}

// Without a limit a chapter button opens pages from 2 on, so it cannot lead back to the home page.
// With a limit, page 0 passes this test but is refused by ShowPage.
void cStrategyGuideForm::OnChapterClick(cGameObject* button) {
  const int page = ParseInt(GetStringProperty(button, "page"));
  const bool valid = m_pageLimit < 1 ? page >= 2 && 2 * static_cast<long long>(page) - 3 < static_cast<long long>(m_pages.size())
                                     : page >= 0 && page <= m_pageLimit;
  if (valid) ShowPage(page);
}

void cStrategyGuideForm::ShowPage(int page) {
  const long long entries = static_cast<long long>(m_pages.size());
  // Without a limit a page is accepted while 2 * page - 3 is below the entry count: with 10
  // entries page 6 passes (9) and page 7 does not (11). Page 1 gives -1 and passes even when the
  // XML is absent. The 64-bit product cannot overflow for a large page number.
  if (page < 1 || (m_pageLimit > 0 && page > m_pageLimit) || (m_pageLimit == 0 && 2LL * page - 3 >= entries)) return;
  cGameObject* home = FindChildRecursive("home");
  if (page == 1) {
    m_homePage->SetVisible(true);
    m_nextPage.Assign(m_homePage);
    if (home) home->SetEnabled(false);
    HighlightLastChapter();
  } else {
    m_lastVisited = page;
    auto* form = new cFadingForm("page", m_fadeParent);
    // Without the "page_left" anchor the new page stays empty, but it is still shown and can be
    // left again.
    if (cGameObject* anchor = FindChildRecursive("page_left"))
      BuildPage(page, form, anchor->GetTransform().m_local.GetTranslation());
    m_nextPage.Reset(form);
    if (home) home->SetEnabled(true);
  }
  // Nothing is shown yet on the call from the constructor, so the cast gives null and this step is
  // skipped.
  if (auto* shown = dynamic_cast<cGameForm*>(m_shownPage.Get())) {
    SetObjectLocalTranslation(shown, cVector3(0.0f, 0.0f, 0.0f));
    shown->Hide();
    shown->SelectState(gfsFinished);
  }
  m_currentPage = page;
  if (auto* next = dynamic_cast<cGameForm*>(m_nextPage.Get())) {
    SetObjectLocalTranslation(next, cVector3(0.0f, 0.0f, kIncomingPageZ));
    next->Show();
    next->SelectState(gfsWorking);
  }
  // After the swap m_nextPage keeps the outgoing page alive until the next turn puts another one
  // there.
  SharedGameObjectPtr::Swap(m_shownPage, m_nextPage);
  SetStringPropertyFromString(FindChildRecursive("current_page_num"), "text", std::to_string(page));
  if (m_prevButton) m_prevButton->SetEnabled(page > 1);
  if (m_nextButton) m_nextButton->SetEnabled(m_pageLimit > 0 ? page < m_pageLimit : page < entries);
}

// The chapter of a page is the last one starting at or before it. With chapters at 2, 6 and 11 and
// page 8 read last, upper_bound finds 11, the step back gives 6, and the button whose "page" is 6
// is coloured. A page before the first chapter, or -1, highlights nothing.
void cStrategyGuideForm::HighlightLastChapter() {
  auto after = m_chapterTitles.upper_bound(m_lastVisited);
  if (after == m_chapterTitles.begin()) return;
  const int first = std::prev(after)->first;
  SetButtonColor(m_homePage->FindByPropertyRecursive("page", std::to_string(first)), m_highlightColor);
}

bool cStrategyGuideForm::HasPictureIds(int page) const {
  return page >= 0 && static_cast<size_t>(page) < m_pages.size() && !m_pages[size_t(page)].empty();
}

// Page 8 gives the prefix followed by "007". Three digits are a minimum, so page 1001 gives
// "1000".
std::string cStrategyGuideForm::ChapterPictureName(int page) const {
  char number[16];
  std::snprintf(number, sizeof(number), "%03d", page - 1);
  return m_picPrefix + number;
}

// A page past the entries of the XML (the limit may reach beyond them) is a
// text page with its chapter picture.
void cStrategyGuideForm::BuildPage(int page, cGameObject* pageForm, const cVector3& position) {
  cGameObject* holder = new cGameObject("page" + std::to_string(page), pageForm);
  // ShowPage can let such a page through: with 2 entries page 2 passes there, yet the entries are
  // only 0 and 1. The page then consists of an empty holder.
  if ((m_pageLimit == 0 && static_cast<size_t>(page) >= m_pages.size()) || (m_pageLimit > 0 && page > m_pageLimit))
    return;
  const bool pictures = HasPictureIds(page);
  if (cGameObject* text = CreateSceneObject(pictures ? "strategy_guide_page_text" : "strategy_guide_page_text_0", holder)) {
    SetObjectLocalTranslation(text, position);
    SetStringPropertyFromString(text->FindChildRecursive("text"), "text_id", kTextIdPrefix + std::to_string(page));
  }
  if (pictures)
    BuildPictures(page, holder, position);
  else
    BuildChapterPicture(page, holder);
}

void cStrategyGuideForm::BuildChapterPicture(int page, cGameObject* holder) {
  cTextureRef texture;
  // Checked before the scene is created, so a page without a chapter texture shows its text alone,
  // with no empty frame.
  if (!texture.SetByName(ChapterPictureName(page))) return;
  cGameObject* parent = CreateSceneObject("strategy_guide_page_picture_1_small", holder, "picture_parent");
  if (!parent) return;
  SetFirstStageTexture(parent->FindChildRecursive("picture_1"), texture.Get());
  // The same lookup as for the highlight; a page before the first chapter gets an empty title.
  auto after = m_chapterTitles.upper_bound(page);
  const std::u16string title = after == m_chapterTitles.begin() ? std::u16string() : std::prev(after)->second;
  SetWideStringProperty(parent->FindChildRecursive("text_chapter"), "text", title);
}

// Called only for a page with picture ids, so the index is valid. The count picks one of four
// layouts: six ids use the scene for 4, and the textures at index 4 and 5 are then ignored as out
// of range.
void cStrategyGuideForm::BuildPictures(int page, cGameObject* holder, const cVector3& position) {
  const std::vector<std::string>& ids = m_pages[size_t(page)];
  const int count = std::clamp(static_cast<int>(ids.size()), 1, 4);
  auto* slides = new cSlideShowForm("pictures", holder);
  // Setting this property builds the thumbnails, so it must come before they are moved and given
  // textures.
  SetStringPropertyFromString(slides, "pictures", "strategy_guide_page_picture_" + std::to_string(count));
  SetStringPropertyFromString(slides->GetViewer(), "menu", "strategy_close");
  if (cGameObject* thumbnails = slides->GetThumbnails()) SetObjectLocalTranslation(thumbnails, position);
  slides->PrepareMaterials();
  for (size_t i = 0; i < ids.size(); ++i) {
    cTextureRef texture;
    if (texture.SetByName(m_picPrefix + ids[i])) slides->SetPictureTexture(static_cast<int>(i), texture.Get());
  }
}
