#pragma once
// The application client: what the frame loop runs each pass. It grows with
// the engine: input, scene, cursor, sound and screens, in the frame's order.

#include "foundation/cApplicationClient.h"

class Game : public cApplicationClient {
 public:
  bool WantsFrames() override { return true; }
  bool Update(float dt) override;
  void OnIdle() override;
  void Render() override;
  void Save() override;

  int GetFrameCount() const { return m_frameCount; }

 private:
  int m_frameCount = 0;
};
