#pragma once
// A form that shows a row of pages side by side under one moved parent (the
// parent of the first page) and flips between them: by dragging with the
// first mouse button (a 20-unit threshold, a flick judged from the last
// 0.2 s of movement, a snap to the nearest page), by the Left and Right keys
// or from code. Page changes move the parent, linearly (mode 0) or slowing
// down towards the end (mode 1). The form knows nothing of what the pages
// hold. Main thread only.

#include <deque>
#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "scene/cGameForm.h"

class cPagedListForm : public cGameForm {
 public:
  static constexpr float kDefaultPageDuration = 0.3f;
  static constexpr float kDefaultDragThreshold = 20.0f;
  static constexpr double kFlickWindow = 0.2;
  static constexpr size_t kMaxDragSamples = 30;
  static constexpr int kKeyLeft = 0xCB, kKeyRight = 0xCD;
  enum eAnimationMode { amLinear = 0, amDecelerating = 1 };

  cPagedListForm(const std::string& name, cGameObject* parent);

  // The pages in order; the moved parent is the first page's parent.
  void SetPages(const std::vector<cGameObject*>& pages);
  // Animated when duration > 0. Ignored for the current page, an index out
  // of range, a missing page and while dragging or animating.
  void GoToPage(int index, float duration);
  // Calls OnPageChanged when the index differs.
  void SetCurrentPage(int index);

  bool OnInput() override;
  void OnEnabledChanged() override;
  void Update(float dt) override;
  void Show() override;

  // After Show, after an instant page change and when an animation ends.
  virtual void OnPageSettled() {}
  virtual void OnPageChanged() {}

  int GetCurrentPage() const { return m_currentPage; }
  const std::vector<cGameObject*>& GetPages() const { return m_pages; }
  cGameObject* GetPagesParent() const { return m_pagesParent; }
  bool IsAnimating() const { return m_animating; }
  bool IsDragging() const { return m_dragging; }
  int GetAnimationMode() const { return m_animationMode; }
  float GetTotalTime() const { return m_totalTime; }
  float GetRemainingTime() const { return m_remainingTime; }
  float GetPageDuration() const { return m_pageDuration; }
  void SetPageDuration(float seconds) { m_pageDuration = seconds; }

 private:
  struct sDragSample {
    cVector3 movement;
    double time = 0;
  };

  void Press(const cVector3& point);
  void Drag(const cVector3& point, bool buttonDown, bool buttonReleased);
  void AddSample();
  void ApplyDrag();
  void EndDrag();
  void Release();
  int NearestPage(const cVector3& position) const;
  void StartAnimation(const cVector3& target, float duration, int mode);
  cVector3 ParentTranslation() const;
  void SetParentTranslation(const cVector3& translation);
  cVector3 PagePosition(int index) const;
  cVector3 OnAxis(const cVector3& v) const { return {v.x * m_axis.x, v.y * m_axis.y, v.z * m_axis.z}; }

  std::vector<cGameObject*> m_pages;
  std::deque<sDragSample> m_samples;
  cGameObject* m_pagesParent = nullptr;
  bool m_animating = false;
  bool m_dragging = false;
  bool m_pressInterruptedAnimation = false;
  bool m_moved = false;
  float m_pageDuration = kDefaultPageDuration;
  float m_remainingTime = 0;
  float m_totalTime = 0;
  float m_dragThreshold = kDefaultDragThreshold;
  int m_animationMode = amLinear;
  cVector3 m_recentMovement;
  cVector3 m_pointer;
  cVector3 m_axis{1, 0, 0};
  int m_currentPage = 0;
  cVector3 m_dragOrigin;
  cVector3 m_lastApplied;
  cVector3 m_animationStart;
  cVector3 m_animationTarget;
  cVector3 m_pressOffset;
};
