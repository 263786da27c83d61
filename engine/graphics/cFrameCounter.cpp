/*
 * Update adds up time, CountFrame folds each frame's share into the running range, and a full
 * window publishes rate and range.
 */
#include "graphics/cFrameCounter.h"

#include <algorithm>

void cFrameCounter::Update(float dt) {
  m_windowTime += dt;
  m_frameTime += dt;
  if (m_windowTime < 1.0f) return;
  m_framesPerSecond = float(m_frames) / m_windowTime;
  m_frames = 0;
  // Carries the excess over: 1.25 leaves 0.25.
  m_windowTime -= 1.0f;
  m_maxFrameTime = m_runningMax;
  m_minFrameTime = m_runningMin;
  m_runningMin = kLargest;
  m_runningMax = kSmallestNormal;
}

void cFrameCounter::CountFrame() {
  ++m_frames;
  m_runningMax = std::max(m_runningMax, m_frameTime);
  m_runningMin = std::min(m_runningMin, m_frameTime);
  m_frameTime = 0.0f;
}
