#pragma once
// The diary's journal tab: the book built from the model "journal", whose
// pages are the models the story appended to the profile's journal list,
// two to a spread. "next" and "prev" turn the spreads with a fade; the
// numbers "scroll/page", "pagenum_left" and "pagenum_right" follow. Pages
// are built when their spread is first shown and those off screen are
// dropped whenever the journal hides.

#include <string>
#include <vector>

#include "gui/JournalSpread.h"
#include "gui/cFadingForm.h"
#include "sound/cResourceSound.h"

class cDiary;

class cJournalBook : public cFadingForm {
 public:
  static constexpr const char* kModelName = "journal";
  // Each later page lies this much nearer, so pages never share a depth.
  static constexpr float kPageDepthStep = 0.01f;

  cJournalBook(const std::string& name, cGameObject* parent);
  ~cJournalBook() override;

  bool OnInput() override;
  void Show() override;
  void Hide() override;

  // Ignored while a page of the spread on screen fades; an index outside
  // the spreads only sets the arrows.
  void GoToSpread(int index, bool fade);
  // Builds the missing pages of the spread whose first page is `firstPage`.
  void BuildSpreadPages(JournalSpread& spread, int firstPage);

  // (page count + 1) / 2.
  static int CountSpreads(size_t pageCount) { return static_cast<int>((pageCount + 1) / 2); }
  // The current profile's journal list (none without a profile).
  static size_t GetPageCount();

  void SetDiary(cDiary* diary) { m_diary = diary; }
  int GetSpread() const { return m_spread; }
  const std::vector<JournalSpread>& GetSpreads() const { return m_spreads; }

 private:
  void SetArrowsFor(int index, int spreads);
  void SetPageNumbers(int index);
  void TurnPage(cGameObject* arrow);

  int m_spread = 0;
  std::vector<JournalSpread> m_spreads;
  cGameObject* m_next = nullptr;
  cGameObject* m_prev = nullptr;
  cGameObject* m_pageNumLeft = nullptr;
  cGameObject* m_pageNumRight = nullptr;
  cGameObject* m_spreadNumber = nullptr;
  cGameObject* m_pageLeftAnchor = nullptr;
  cGameObject* m_pageRightAnchor = nullptr;
  cDiary* m_diary = nullptr;
  cSoundRef m_pageSound;
};
