#pragma once
// One spread of the journal: two facing pages, built when the spread is
// first shown. Spread n shows pages 2n and 2n + 1.

#include "gui/cFadingForm.h"

class cJournalBook;

struct JournalSpread {
  static constexpr int kPageCount = 2;

  // A page is appearing or disappearing.
  bool IsBusy() const;
  void ShowAll();
  void HideAll();
  void SelectStateAll(int state);
  // The page's slot is cleared (it is deleted by the scene).
  void DropPage(int slot);

  int count = kPageCount;
  cJournalBook* owner = nullptr;
  cFadingForm* page[kPageCount] = {};
};
