/*
 * Feeds a paged form with mouse and key input, frame by frame, and checks where its pages end up.
 * The pages hang under one parent and move with it, so page 1 at 400 is in view when the parent
 * stands at -400. Build makes the bench, the form and its pages; PressAndMove or Drag starts a
 * gesture, and ReleaseButton followed by Settle ends it. The form's two callbacks are recorded to
 * show how often a page changed or came to rest.
 */
#include "frontend/cPagedListForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

class RecordingPagedForm : public cPagedListForm {
 public:
  using cPagedListForm::cPagedListForm;
  void OnPageSettled() override { ++settled; }
  // Reads the page inside the callback, so the list also proves that the new page is already
  // current when the form announces it.
  void OnPageChanged() override { changes.push_back(GetCurrentPage()); }
  int settled = 0;
  std::vector<int> changes;
};

constexpr int kLeft = cPagedListForm::kKeyLeft, kRight = cPagedListForm::kKeyRight;
// Screen pixels are scene units under the bench's camera.
constexpr int kStartX = 700, kStartY = 400;

// Three pages 400 units apart under one parent, in a shown form under the
// bench's camera; page 0 is current.
class PagedListFormTest : public ::testing::Test {
 protected:
  void SetUp() override { Build({0.0f, 400.0f, 800.0f}); }

  void Build(const std::vector<float>& positions) {
    // The old bench goes before the new one is made, so two never exist at once; form and parent
    // are then set anew.
    bench.reset();
    m_x = kStartX;
    bench = std::make_unique<testsupport::cGameBench>();
    ASSERT_TRUE(bench->Start());
    bench->Step();
    form = new RecordingPagedForm("paged", nullptr);
    parent = new cGameObject("pages_parent", form);
    std::vector<cGameObject*> pages;
    for (size_t i = 0; i < positions.size(); ++i) {
      pages.push_back(new cGameObject("page_" + std::to_string(i), parent));
      pages.back()->GetTransform().m_local.SetTranslation(positions[i], 0.0f, 0.0f);
    }
    form->SetPages(pages);
    form->SetParent(bench->Scene()->GetDefaultCamera(), false);
    form->Show();
    // Showing the form counts as one settling, which is cleared below so that tests count their
    // own.
    EXPECT_EQ(form->settled, 1);
    bench->Step();
    form->settled = 0;
    // Puts the pointer at the place m_x assumes before a button goes down, so a press brings no
    // jump of its own.
    bench->MoveMouse(kStartX, kStartY);
    bench->Step();
  }

  float ParentX() const { return parent->GetTransform().m_local.GetTranslation().x; }
  float ParentY() const { return parent->GetTransform().m_local.GetTranslation().y; }

  // The button pressed at the pointer, then moved by dx in frames of `step`
  // pixels (left for negative dx); the button stays down.
  void PressAndMove(int dx, int step = 10) {
    bench->Press();
    bench->Step();
    MoveBy(dx, step);
  }
  void MoveBy(int dx, int step = 10) {
    const int sign = dx < 0 ? -1 : 1;
    for (int moved = 0; moved < std::abs(dx);) {
      // The last step is cut to the distance: 25 pixels in steps of 10 stop at 10, 20 and 25.
      moved = std::min(std::abs(dx), moved + step);
      bench->MoveMouse(m_x + sign * moved, kStartY);
      bench->Step();
    }
    m_x += dx;
  }
  // Past the threshold, then the pages dragged by `offset`.
  void Drag(int offset) {
    // The first 20 units only reach the threshold and leave the pages still, so the parent then
    // moves by exactly the offset.
    PressAndMove(offset < 0 ? -20 : 20, 20);
    MoveBy(offset);
  }
  // The mouse reports a release one frame late (presses are latched).
  void ReleaseButton() {
    bench->Release();
    // The limit keeps a form that fails to let go from hanging the test.
    for (int i = 0; i < 5 && form->IsDragging(); ++i) bench->Step();
  }
  // Released; the updates until the animation ended (the release frame's included).
  int ReleaseAndSettle() {
    ReleaseButton();
    int updates = 1;
    while (form->IsAnimating() && updates < 300) {
      bench->Step();
      ++updates;
    }
    return updates;
  }
  void Settle() {
    for (int i = 0; i < 300 && form->IsAnimating(); ++i) bench->Step();
  }

  std::unique_ptr<testsupport::cGameBench> bench;
  RecordingPagedForm* form = nullptr;
  cGameObject* parent = nullptr;

 private:
  // Pointer position after the last MoveBy. Direct MoveMouse calls in a test do not update it.
  int m_x = kStartX;
};

TEST_F(PagedListFormTest, APressWithoutTwentyUnitsOfTravelMovesNothing) {
  PressAndMove(-15, 5);
  EXPECT_EQ(ParentX(), 0.0f);
  ReleaseButton();
  EXPECT_FALSE(form->IsAnimating());
  EXPECT_FALSE(form->IsDragging());
  EXPECT_EQ(form->GetCurrentPage(), 0);
  EXPECT_TRUE(form->changes.empty());
  EXPECT_EQ(form->settled, 0);
}

TEST_F(PagedListFormTest, PagesFollowThePointerInXOnlyOnceTheThresholdIsPassed) {
  PressAndMove(-19, 19);
  EXPECT_EQ(ParentX(), 0.0f);
  MoveBy(-1, 1);  // 20 units: the drag starts here
  EXPECT_EQ(ParentX(), 0.0f);
  // The pages move from where the drag began, not from the press: 680 to 650 gives -30, and the 25
  // pixels in y are ignored.
  bench->MoveMouse(kStartX - 20 - 30, kStartY - 25);
  bench->Step();
  EXPECT_EQ(ParentX(), -30.0f);
  EXPECT_EQ(ParentY(), 0.0f);
  EXPECT_TRUE(form->IsDragging());
}

TEST_F(PagedListFormTest, ASlowShortDragReturnsWithTheDeceleratingMove) {
  Drag(-150);
  EXPECT_EQ(ParentX(), -150.0f);
  // Holding still for half a second keeps the release from counting as a quick flick, so distance
  // decides.
  bench->Run(0.5);
  const int updates = ReleaseAndSettle();
  EXPECT_EQ(form->GetAnimationMode(), cPagedListForm::amDecelerating);
  EXPECT_FLOAT_EQ(form->GetTotalTime(), 0.15f);
  // The decelerating move outlasts its total time: 0.15 s would be nine updates at 60 a second.
  EXPECT_NEAR(updates, 35, 1);
  EXPECT_EQ(ParentX(), 0.0f);
  EXPECT_EQ(form->GetCurrentPage(), 0);
  EXPECT_TRUE(form->changes.empty());
  // Coming back to the same page settles the form without announcing a page change.
  EXPECT_EQ(form->settled, 1);
}

TEST_F(PagedListFormTest, ASlowDragPastHalfAPageMovesOnInTheRestOfThePageTime) {
  Drag(-250);
  bench->Run(0.5);
  ReleaseButton();
  EXPECT_EQ(form->GetAnimationMode(), cPagedListForm::amLinear);
  // 150 of 400 units remain, and a whole page takes 0.3 s, so the rest takes 0.1125 s.
  EXPECT_FLOAT_EQ(form->GetTotalTime(), (400.0f - 250.0f) * 0.3f / 400.0f);
  EXPECT_EQ(form->GetCurrentPage(), 1);
  Settle();
  EXPECT_FLOAT_EQ(ParentX(), -400.0f);
  EXPECT_EQ(form->changes, std::vector<int>{1});
  EXPECT_EQ(form->settled, 1);
}

TEST_F(PagedListFormTest, AQuickShortFlickTurnsThePageButNotPastTheLast) {
  // The pages have moved just 20 units here, far less than half a page; the speed alone turns the
  // page.
  PressAndMove(-40, 20);  // 40 units in three frames
  ReleaseAndSettle();
  EXPECT_EQ(form->GetCurrentPage(), 1);
  EXPECT_FLOAT_EQ(ParentX(), -400.0f);

  form->GoToPage(2, 0);
  ASSERT_FLOAT_EQ(ParentX(), -800.0f);
  // There is no page after the last one, so the same flick returns to page 2.
  PressAndMove(-40, 20);
  ReleaseAndSettle();
  EXPECT_EQ(form->GetAnimationMode(), cPagedListForm::amDecelerating);
  EXPECT_EQ(form->GetCurrentPage(), 2);
  EXPECT_FLOAT_EQ(ParentX(), -800.0f);
}

TEST_F(PagedListFormTest, APressStopsAnAnimationAndAStillReleaseSnapsToTheNearerPage) {
  struct sCase {
    float stopBefore;  // the press comes once the parent is left of this
    int page;
    float parentX;
  };
  // A parent just past -250 is nearer to -400, so page 1 wins; just past -50 it is nearer to 0.
  for (const sCase& c : {sCase{-250.0f, 1, -400.0f}, sCase{-50.0f, 0, 0.0f}}) {
    SCOPED_TRACE(c.page);
    Build({0.0f, 400.0f, 800.0f});
    form->GoToPage(1, 0.3f);
    for (int i = 0; i < 60 && ParentX() > c.stopBefore; ++i) bench->Step();
    bench->Press();
    bench->Step();
    EXPECT_FALSE(form->IsAnimating());
    const float stopped = ParentX();
    // One more frame with the button held shows that the stopped animation does not resume.
    bench->Step();
    EXPECT_EQ(ParentX(), stopped);
    ReleaseAndSettle();
    EXPECT_EQ(form->GetCurrentPage(), c.page);
    EXPECT_FLOAT_EQ(ParentX(), c.parentX);
  }
}

TEST_F(PagedListFormTest, ArrowKeysTurnOnePageAtATimeAndOnlyWhenIdle) {
  form->settled = 0;
  bench->Tap(kLeft);
  EXPECT_FALSE(form->IsAnimating());
  // From page 0 the third key finds no further page, so there are two changes and two settlings.
  for (int i = 0; i < 3; ++i) {
    bench->Tap(kRight);
    Settle();
  }
  EXPECT_EQ(form->GetCurrentPage(), 2);
  EXPECT_FLOAT_EQ(ParentX(), -800.0f);
  EXPECT_EQ(form->changes, (std::vector<int>{1, 2}));
  EXPECT_EQ(form->settled, 2);

  bench->Tap(kLeft);  // an animation runs: the next key is ignored
  ASSERT_TRUE(form->IsAnimating());
  bench->Tap(kLeft);
  Settle();
  EXPECT_EQ(form->GetCurrentPage(), 1);

  PressAndMove(-30);  // a drag: keys are ignored
  bench->Tap(kRight);
  EXPECT_EQ(form->GetCurrentPage(), 1);
}

TEST_F(PagedListFormTest, GoToPageIgnoresBadIndexesAndMovesAtOnceWithoutDuration) {
  // Two indexes lie outside 0 to 2 and the third is already current; none may move the parent or
  // call back.
  for (int index : {-1, 3, 0}) form->GoToPage(index, 0);
  EXPECT_EQ(ParentX(), 0.0f);
  EXPECT_TRUE(form->changes.empty());
  EXPECT_EQ(form->settled, 0);
  // Without a duration the jump still makes both callbacks, once each.
  form->GoToPage(2, 0);
  EXPECT_FALSE(form->IsAnimating());
  EXPECT_FLOAT_EQ(ParentX(), -800.0f);
  EXPECT_EQ(form->changes, std::vector<int>{2});
  EXPECT_EQ(form->settled, 1);
  form->SetCurrentPage(2);
  EXPECT_EQ(form->changes.size(), 1u);
}

TEST_F(PagedListFormTest, DisablingTheFormMidDragReleases) {
  Drag(-250);
  bench->Run(0.5);
  // Disabling must end the drag as a release would: 250 units are past half a page, so page 1
  // follows and its animation runs on in the disabled form.
  form->SetEnabled(false);
  EXPECT_FALSE(form->IsDragging());
  EXPECT_TRUE(form->IsAnimating());
  EXPECT_EQ(form->GetCurrentPage(), 1);
  Settle();
  EXPECT_FLOAT_EQ(ParentX(), -400.0f);
}

TEST_F(PagedListFormTest, AFlickBetweenTwoPagesAtOnePlaceEndsInThePageTime) {
  // No distance lies between these pages, so a time or speed divided by it would not be finite.
  Build({0.0f, 0.0f});
  PressAndMove(-40, 20);
  const int updates = ReleaseAndSettle();
  EXPECT_LE(updates, 19);  // 0.3 s at 60 updates a second, and the release frame
  EXPECT_EQ(form->GetCurrentPage(), 1);
  EXPECT_TRUE(std::isfinite(ParentX()));
  EXPECT_TRUE(std::isfinite(form->GetTotalTime()));
}

}  // namespace
