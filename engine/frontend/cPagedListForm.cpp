/*
 * Scrolls a row of pages by moving their common parent, through keys, direct calls or dragging
 * with the mouse. OnInput turns a press, movement and release into Press, Drag and EndDrag;
 * Release then picks a page and starts an animation that Update carries out. Dragging and
 * animating exclude each other: a press stops a running animation, and GoToPage refuses to act
 * during either. The current page changes when a move starts, while OnPageSettled follows when the
 * parent has arrived.
 */
#include "frontend/cPagedListForm.h"

#include <algorithm>
#include <cmath>

#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "scene/cSceneManager.h"

namespace {

// Below this distance two pages count as one place: a release between them
// takes the page duration instead of dividing by their distance.
constexpr float kPagedListSamePlace = 0.0001f;

// Without an application every sample gets time 0, so all of them fall within the flick window.
double PagedListClock() {
  cWin32Application* application = GetWin32Application();
  return application ? application->GetTime() : 0.0;
}

}  // namespace

cPagedListForm::cPagedListForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {}

// The pages must share the first page's parent, since their local positions are compared and only
// that parent moves. An empty list or a null first page leaves the parent null, which turns off
// dragging, GoToPage and animation.
void cPagedListForm::SetPages(const std::vector<cGameObject*>& pages) {
  m_pages = pages;
  m_pagesParent = pages.empty() || !pages.front() ? nullptr : pages.front()->GetParent();
}

void cPagedListForm::SetCurrentPage(int index) {
  if (index == m_currentPage) return;
  m_currentPage = index;
  OnPageChanged();
}

// The index must lie within m_pages and name a non-null page.
cVector3 cPagedListForm::PagePosition(int index) const {
  return m_pages[size_t(index)]->GetTransform().m_local.GetTranslation();
}

cVector3 cPagedListForm::ParentTranslation() const { return m_pagesParent->GetTransform().m_local.GetTranslation(); }

void cPagedListForm::SetParentTranslation(const cVector3& translation) {
  m_pagesParent->GetTransform().m_local.SetTranslationRow(translation);
  m_pagesParent->GetTransform().m_worldDirty = true;
}

void cPagedListForm::GoToPage(int index, float duration) {
  if (index == m_currentPage || m_dragging || m_animating || !m_pagesParent) return;
  if (index < 0 || size_t(index) >= m_pages.size() || !m_pages[size_t(index)]) return;
  // The parent moves opposite to the pages: from a page at x 0 to one at x 800 the shift is -800.
  const cVector3 d = OnAxis(PagePosition(m_currentPage) - PagePosition(index));
  if (duration > 0) {
    StartAnimation(ParentTranslation() + d, duration, amLinear);
    SetCurrentPage(index);
    return;
  }
  SetParentTranslation(ParentTranslation() + d);
  SetCurrentPage(index);
  OnPageSettled();
}

void cPagedListForm::StartAnimation(const cVector3& target, float duration, int mode) {
  m_animationMode = mode;
  m_animationStart = ParentTranslation();
  m_animationTarget = target;
  m_totalTime = m_remainingTime = duration;
  m_animating = true;
}

bool cPagedListForm::OnInput() {
  cInputManager* input = GetInputManager();
  cSceneManager* scene = cSceneManager::Existing();
  if (m_pagesParent && input && scene) {
    const cVector3 point = scene->GetPickRay().origin;
    const cInputDeviceState& mouse = input->GetState(cInputManager::kMouse);
    // Press clears m_animating, so a press that stops an animation enters the drag branch in this
    // same frame.
    if (!m_dragging && mouse.IsPressed(0)) Press(point);
    if (!m_animating && m_dragging) {
      Drag(point, mouse.IsDown(0), mouse.IsReleased(0));
    } else if (!m_animating) {
      const cInputDeviceState& keys = input->GetState(cInputManager::kKeyboard);
      // GoToPage rejects an index outside the list, so the keys do nothing past either end.
      if (keys.IsPressed(kKeyRight)) GoToPage(m_currentPage + 1, m_pageDuration);
      if (keys.IsPressed(kKeyLeft)) GoToPage(m_currentPage - 1, m_pageDuration);
    }
  }
  return cGameForm::OnInput();
}

// A press during an animation stops it where it is and keeps the distance
// left to its target, so the release snaps relative to that target's page.
void cPagedListForm::Press(const cVector3& point) {
  m_samples.clear();
  m_pressOffset = cVector3();
  if (m_animating) {
    m_animating = false;
    // With the parent at -300 on its way to -800 the offset is -500. A release without movement
    // turns this into an offset of 500 from the target page.
    m_pressOffset = OnAxis(m_animationTarget - ParentTranslation());
    m_pressInterruptedAnimation = true;
  }
  m_pointer = m_dragOrigin = m_lastApplied = point;
  m_dragging = true;
  m_moved = false;
  m_recentMovement = cVector3();
}

void cPagedListForm::Drag(const cVector3& point, bool buttonDown, bool buttonReleased) {
  if (!m_moved) {
    const cVector3 e = OnAxis(point - m_dragOrigin);
    const bool differs = point.x != m_dragOrigin.x || point.y != m_dragOrigin.y;
    // The second test matters for a threshold of 0, where a still mouse would otherwise count as
    // moved.
    if (e.x * e.x + e.y * e.y >= m_dragThreshold * m_dragThreshold && differs) {
      m_moved = true;
      AddSample();
      // The origin restarts here, so the distance spent on reaching the threshold does not make
      // the pages jump.
      m_pointer = m_dragOrigin = m_lastApplied = point;
    }
  }
  if (buttonDown) {
    if (m_moved) m_pointer = point;
    // Sampled before ApplyDrag, which sets m_lastApplied to the pointer and would leave a movement
    // of zero to record.
    AddSample();
    ApplyDrag();
  } else if (buttonReleased) {
    EndDrag();
  }
}

void cPagedListForm::AddSample() {
  m_samples.push_back({OnAxis(m_pointer - m_lastApplied), PagedListClock()});
  if (m_samples.size() > kMaxDragSamples) m_samples.pop_front();
}

void cPagedListForm::ApplyDrag() {
  if (!m_dragging || !m_moved) return;
  SetParentTranslation(ParentTranslation() + OnAxis(m_pointer - m_lastApplied));
  m_lastApplied = m_pointer;
}

void cPagedListForm::OnEnabledChanged() {
  cGameForm::OnEnabledChanged();
  // Disabling the form in the middle of a drag ends it like a release, so the pages still snap
  // into place.
  if (!IsEnabled()) EndDrag();
}

void cPagedListForm::EndDrag() {
  if (m_animating || !m_dragging) return;
  // A plain click, with no movement and no animation stopped, leaves the pages where they are.
  if (m_pagesParent && (m_pressInterruptedAnimation || m_moved)) Release();
  m_dragging = false;
  m_pressInterruptedAnimation = false;
}

// Null pages are skipped, the lower index wins a tie, and the current page is returned when there
// is nothing to compare.
int cPagedListForm::NearestPage(const cVector3& position) const {
  int best = m_currentPage;
  float bestDistance = -1;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (!m_pages[i]) continue;
    const float distance = (PagePosition(int(i)) - position).LengthSq();
    if (bestDistance < 0 || distance < bestDistance) {
      best = int(i);
      bestDistance = distance;
    }
  }
  return best;
}

void cPagedListForm::Release() {
  // Gives the list an entry with the time of the release, so back() is valid and movement made
  // before a long pause falls out of the flick window.
  AddSample();
  cVector3 recent;
  const double newest = m_samples.back().time;
  for (auto it = m_samples.rbegin(); it != m_samples.rend() && newest - it->time <= kFlickWindow; ++it)
    recent += it->movement;
  m_recentMovement = recent;
  const float flickLength = m_dragThreshold * 0.5f;
  const bool flick = recent.LengthSq() >= flickLength * flickLength;
  const cVector3 offset = OnAxis(m_pointer - m_dragOrigin) - m_pressOffset;
  // The squared length is compared, so an offset shorter than 0.01 counts as no offset.
  if (offset.LengthSq() < kPagedListSamePlace) return;
  const int last = int(m_pages.size()) - 1;
  // With pages at 0 and 800, page 1 current and an offset of 500, the position is 300, which is
  // nearer to page 0.
  int target = NearestPage(PagePosition(m_currentPage) - offset);
  if (flick) {
    // With the axis (1, 0) a movement of +20 in x gives -20 and so the previous page. The y term
    // has the other sign, so upward movement leads to the next page.
    const int direction = m_axis.y * recent.y - m_axis.x * recent.x < 0 ? -1 : 1;
    target = std::clamp(m_currentPage + direction, 0, std::max(last, 0));
  }
  if (target != m_currentPage && m_pages[size_t(target)]) {
    const cVector3 d = OnAxis(PagePosition(m_currentPage) - PagePosition(target));
    const float distance = d.Length();
    // The time shrinks with the way left: pages 800 apart and an offset of 500 leave 300, which
    // takes 0.375 of the page duration.
    const float duration = distance < kPagedListSamePlace
                               ? m_pageDuration
                               : std::fabs((distance - offset.Length()) * m_pageDuration / distance);
    StartAnimation(ParentTranslation() + d - offset, duration, amLinear);
    SetCurrentPage(target);
    return;
  }
  // The current page stays, so the offset is undone: a parent dragged from -800 to -700 returns to
  // -800.
  StartAnimation(ParentTranslation() - offset, m_pageDuration * 0.5f, amDecelerating);
}

void cPagedListForm::Update(float dt) {
  cGameForm::Update(dt);
  if (!m_pagesParent || !m_animating) return;
  if (m_animationMode == amDecelerating)
    m_remainingTime -= dt * std::max(m_remainingTime / m_totalTime, 0.05f);
  else
    m_remainingTime -= dt;
  if (m_remainingTime > 0 && m_totalTime > 0) {
    SetParentTranslation(m_animationStart +
                         (m_animationTarget - m_animationStart) * (1.0f - m_remainingTime / m_totalTime));
    return;
  }
  // Sets the exact target, so no rounding or overshoot from the last step remains.
  SetParentTranslation(m_animationTarget);
  m_animating = false;
  OnPageSettled();
}

void cPagedListForm::Show() {
  cGameForm::Show();
  // Reported on every showing, even though no page has moved.
  OnPageSettled();
}
