#pragma once
// The strategy guide: a walkthrough book with a home page (the chapter
// buttons "chapter_1" .. "chapter_29" of "strategy_guide_page_home") and
// numbered content pages built from the XML resource "strategy_guide". A
// page shows the text "ce\strategy_guide\strategy_text_<n>" and either up to
// four pictures that open in a viewer or the chapter picture
// "<picprefix><n - 1 in three digits>" with its chapter's title. Back home,
// the chapter of the last page read is highlighted until a chapter button is
// hovered. The screen "strategy_guide", or an overlay that pauses the game
// (and a minigame) while shown. Built on the screen loader thread; pages are
// built on the main thread.

#include <map>
#include <string>
#include <vector>

#include "gui/cPopupForm.h"

class cFadingForm;
struct cVector3;

class cStrategyGuideForm : public cPopupForm {
 public:
  static constexpr int kMaxChapters = 29;
  // Page ids above it are refused: the pages are a vector indexed by id.
  static constexpr int kMaxPageId = 10000;
  static constexpr const char* kDefaultPicPrefix = "morvan-tide-pellacorn-story";
  static constexpr const char* kHighlightColor = "0xfff9bd7c";
  static constexpr const char* kNormalColor = "0xfffffcf3";

  cStrategyGuideForm(const std::string& name, cGameObject* parent);
  ~cStrategyGuideForm() override;

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;
  bool OnDisappear(float dt) override;

  void OnNextClick() { ShowPage(m_currentPage + 1); }
  void OnPrevClick() { ShowPage(m_currentPage - 1); }
  void OnHomeClick() { ShowPage(1); }
  void OnChapterClick(cGameObject* button);
  // Refused below 1 and beyond the last page.
  void ShowPage(int page);

  // The texture name of page n's chapter picture.
  std::string ChapterPictureName(int page) const;

  int GetCurrentPage() const { return m_currentPage; }
  int GetPageLimit() const { return m_pageLimit; }
  int GetLastVisited() const { return m_lastVisited; }
  size_t GetPageEntryCount() const { return m_pages.size(); }
  cGameObject* GetShownPage() const { return m_shownPage.Get(); }
  cGameObject* GetHomePage() const { return m_homePage.Get(); }
  cFadingForm* GetFadeParent() const { return m_fadeParent; }
  const std::map<int, std::u16string>& GetChapterTitles() const { return m_chapterTitles; }

 private:
  void ReadPages();
  void BuildHomePage();
  void BuildPage(int page, cGameObject* pageForm, const cVector3& position);
  void BuildChapterPicture(int page, cGameObject* holder);
  void BuildPictures(int page, cGameObject* holder, const cVector3& position);
  bool HasPictureIds(int page) const;
  void HighlightLastChapter();

  std::vector<std::vector<std::string>> m_pages;
  int m_currentPage = 0;
  int m_pageLimit = 0;
  int m_lastVisited = -1;
  SharedGameObjectPtr m_nextPage;
  SharedGameObjectPtr m_shownPage;
  SharedGameObjectPtr m_homePage;
  cFadingForm* m_fadeParent = nullptr;
  // The home page's buttons named "chapter_...", found once as it is built.
  std::vector<cGameObject*> m_chapterButtons;
  cGameObject* m_nextButton = nullptr;
  cGameObject* m_prevButton = nullptr;
  std::string m_picPrefix = kDefaultPicPrefix;
  std::string m_highlightColor = kHighlightColor;
  std::string m_normalColor = kNormalColor;
  std::map<int, std::u16string> m_chapterTitles;
};
