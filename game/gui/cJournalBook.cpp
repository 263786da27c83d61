/*
 * Presents the profile's list of page models as a book of two-page spreads. A press on an arrow
 * goes from OnInput through TurnPage to GoToSpread, which fills the new spread, hides the old one
 * and shows the new. Show takes the same path for the current spread, without a fade. m_spread is
 * the index on screen and m_spreads keeps the built pages, which Hide trims.
 */
#include "gui/cJournalBook.h"

#include <string>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneResource.h"
#include "shell/cGameProfile.h"
#include "sound/cSoundPlayer.h"

namespace {

void SetJournalNumber(cGameObject* object, int value) {
  if (object) SetStringPropertyFromString(object, "text", std::to_string(value));
}

// SetArrowsFor disables an arrow at either end of the book, so the IsEnabled test keeps the mouse
// from turning past it.
bool IsJournalArrowLive(cGameObject* arrow) { return arrow && arrow->IsEnabled() && IsPickRayOnObjectShape(arrow); }

}  // namespace

cJournalBook::cJournalBook(const std::string& name, cGameObject* parent) : cFadingForm(name, parent) {
  if (!LoadSceneInto(*this, kModelName)) DK_WARNING("Journal: model \"%s\" not found", kModelName);
  m_next = FindChild("next");
  m_prev = FindChild("prev");
  m_pageNumLeft = FindChildRecursive("pagenum_left");
  m_pageNumRight = FindChildRecursive("pagenum_right");
  m_spreadNumber = FindChildByPath("scroll/page");
  m_pageLeftAnchor = FindChild("page_left");
  m_pageRightAnchor = FindChild("page_right");
  m_pageSound.SetByName("paper06");
}

cJournalBook::~cJournalBook() = default;

size_t cJournalBook::GetPageCount() {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile ? profile->GetJournalPages().size() : 0;
}

// With 3 spreads, index 0 enables "next" alone and index 2 "prev" alone; with no pages both go
// off.
void cJournalBook::SetArrowsFor(int index, int spreads) {
  if (m_next) m_next->SetEnabled(index + 1 < spreads);
  if (m_prev) m_prev->SetEnabled(index > 0);
}

// Index 2 gives spread 3 with pages 5 and 6; the right number is set even when that page does not
// exist.
void cJournalBook::SetPageNumbers(int index) {
  SetJournalNumber(m_spreadNumber, index + 1);
  SetJournalNumber(m_pageNumLeft, 2 * index + 1);
  SetJournalNumber(m_pageNumRight, 2 * index + 2);
}

void cJournalBook::GoToSpread(int index, bool fade) {
  const bool onScreen = m_spread >= 0 && m_spread < static_cast<int>(m_spreads.size());
  if (onScreen && m_spreads[size_t(m_spread)].IsBusy()) return;
  const int spreads = CountSpreads(GetPageCount());
  // Set before the range check, so an empty journal still gets its arrows disabled.
  SetArrowsFor(index, spreads);
  if (index < 0 || index >= spreads) return;
  // The story may have added pages since the last call. Resizing must come before `next` is taken,
  // because growth can move the elements.
  m_spreads.resize(size_t(spreads));
  SetPageNumbers(index);
  JournalSpread& next = m_spreads[size_t(index)];
  BuildSpreadPages(next, 2 * index);
  const bool turning = index != m_spread && onScreen;
  if (turning) m_spreads[size_t(m_spread)].HideAll();
  next.ShowAll();
  // Without a fade both spreads are put straight into their end states, idle for the old and
  // working for the new.
  if (!fade) {
    if (turning) m_spreads[size_t(m_spread)].SelectStateAll(gfsIdle);
    next.SelectStateAll(gfsWorking);
  }
  m_spread = index;
}

void cJournalBook::BuildSpreadPages(JournalSpread& spread, int firstPage) {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  const std::vector<std::string>& pages = profile->GetJournalPages();
  cGameObject* anchors[JournalSpread::kPageCount] = {m_pageLeftAnchor, m_pageRightAnchor};
  for (int slot = 0; slot < JournalSpread::kPageCount; ++slot) {
    const size_t entry = size_t(firstPage + slot);
    // Skips slots already built and the missing right page of an odd list: with 5 pages, spread 2
    // asks for entries 4 and 5 and gets only 4.
    if (spread.page[slot] || entry >= pages.size()) continue;
    auto* page = new cFadingForm("page", this);
    if (!LoadSceneInto(*page, pages[entry])) DK_WARNING("Journal: page model \"%s\" not found", pages[entry].c_str());
    cMatrix4 local = anchors[slot] ? anchors[slot]->GetTransform().m_local : cMatrix4();
    // Both pages of a spread get the same shift: the one starting at page 4 moves by 0.04.
    local.m[3][2] -= static_cast<float>(firstPage) * kPageDepthStep;
    page->GetTransform().m_local = local;
    page->GetTransform().m_worldDirty = true;
    spread.page[slot] = page;
    spread.owner = this;
  }
}

// A press while the last turn still fades turns nothing and stays silent.
void cJournalBook::TurnPage(cGameObject* arrow) {
  // GoToSpread reports no result, so a changed m_spread is the sign that the page really turned.
  const int before = m_spread;
  GoToSpread(arrow == m_next ? m_spread + 1 : m_spread - 1, true);
  if (m_spread != before) GetSoundPlayer()->PlaySound(m_pageSound, false, 0.0f, 1.0f);
}

bool cJournalBook::OnInput() {
  cGameObject* hit = nullptr;
  for (cGameObject* arrow : {m_next, m_prev})
    if (IsJournalArrowLive(arrow)) hit = arrow;
  if (hit) {
    if (GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0)) TurnPage(hit);
    if (cCursorSystem* cursor = cCursorSystem::Existing()) cursor->SetCursor("finger");
  }
  return cFadingForm::OnInput();
}

void cJournalBook::Show() {
  // Going to the same index again fills a slot whose page was added while the journal was closed.
  GoToSpread(m_spread, false);
  cFadingForm::Show();
}

// Only the spread on screen keeps its pages.
void cJournalBook::Hide() {
  if (GetState() != gfsAppear && GetState() != gfsWorking) return;
  cGameForm::Hide();
  for (JournalSpread& spread : m_spreads)
    for (int slot = 0; slot < JournalSpread::kPageCount; ++slot)
      if (spread.page[slot] && spread.page[slot]->GetState() != gfsWorking) spread.DropPage(slot);
}
