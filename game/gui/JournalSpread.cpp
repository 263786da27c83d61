/*
 * Passes fade requests on to both page forms of a spread and skips the slots that hold null.
 */
#include "gui/JournalSpread.h"

bool JournalSpread::IsBusy() const {
  for (const cFadingForm* form : page)
    if (form && (form->GetState() == gfsAppear || form->GetState() == gfsDisappear)) return true;
  return false;
}

void JournalSpread::ShowAll() {
  for (cFadingForm* form : page)
    if (form) form->Show();
}

void JournalSpread::HideAll() {
  for (cFadingForm* form : page)
    if (form && (form->GetState() == gfsAppear || form->GetState() == gfsWorking)) form->Hide();
}

void JournalSpread::SelectStateAll(int state) {
  for (cFadingForm* form : page)
    if (form) form->SelectState(state);
}

void JournalSpread::DropPage(int slot) {
  // Out-of-range and empty slots are ignored, so dropping a page twice asks for its deletion only
  // once.
  if (slot < 0 || slot >= kPageCount || !page[slot]) return;
  page[slot]->DeleteLater();
  page[slot] = nullptr;
}
