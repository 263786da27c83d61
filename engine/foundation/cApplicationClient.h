#pragma once
// What the application runs: the game answers whether frames may run, updates
// with the frame's dt, idles while inactive, renders, and saves at exit.

class cApplicationClient {
 public:
  // Whether frames may run now (the game: whether the graphics device is usable).
  virtual bool WantsFrames() = 0;
  virtual ~cApplicationClient() = default;
  // Kept for the order of the operations; the application never calls it.
  virtual void OnReserved(int, int) {}
  // One frame of game time; false asks the loop to end.
  virtual bool Update(float dt) = 0;
  // Instead of frames while the program is inactive.
  virtual void OnIdle() {}
  // Draws and presents one frame.
  virtual void Render() = 0;
  // Kept for the order of the operations; the application never calls it.
  virtual void OnReservedNoArgs() {}
  // The program's state at exit; GameMain calls it, not the application.
  virtual void Save() {}
};

// Stands in for the game until the graphics device gives frames: it always
// wants frames and paces the loop by sleeping in Render.
class cSleepingClient : public cApplicationClient {
 public:
  explicit cSleepingClient(int frameMs = 16) : m_frameMs(frameMs) {}
  bool WantsFrames() override { return true; }
  bool Update(float dt) override;
  void Render() override;
  int FrameCount() const { return m_frames; }

 private:
  int m_frameMs;
  int m_frames = 0;
};
