#pragma once
// Frame rate over windows of one second, with the shortest and longest
// frame of the last finished window. Update is fed the game time step;
// CountFrame is called once per drawn frame.

#include <cstdint>

class cFrameCounter {
 public:
  static constexpr float kLargest = 3.4028235e38f;
  static constexpr float kSmallestNormal = 1.1754944e-38f;

  void Update(float dt);
  // One frame drawn: its time joins the running range of the window.
  void CountFrame();

  float GetFramesPerSecond() const { return m_framesPerSecond; }
  float GetMinFrameTime() const { return m_minFrameTime; }
  float GetMaxFrameTime() const { return m_maxFrameTime; }
  float GetWindowTime() const { return m_windowTime; }
  int32_t GetFrames() const { return m_frames; }

 protected:
  int32_t m_frames = 0;
  float m_minFrameTime = kLargest;
  float m_maxFrameTime = kSmallestNormal;
  float m_runningMin = kLargest;
  float m_runningMax = kSmallestNormal;
  float m_frameTime = 0.0f;
  float m_windowTime = 0.0f;
  float m_framesPerSecond = 0.0f;
};
