#pragma once
// One studio or publisher logo of the start-up chain: a form loaded from the
// logo's scene in front of the camera that plays "working" once and hides,
// or hides early on a click (after a short grace time). When it starts to
// disappear it shows the next object of the chain; when it has finished it
// sets the next object's "logo_end" to "true" and hides the message windows.

#include <atomic>
#include <string>

#include "scene/cGameForm.h"

struct sLogoEntry {
  std::string scene;
  // Empty for every logo of this program: the scene's pictures stay.
  std::string texture;
};

class cGameLogo : public cGameForm {
 public:
  static constexpr float kSkipDelay = 0.3f;

  // Built hidden; its attachment under the camera is posted.
  cGameLogo(const sLogoEntry& entry, cGameForm* next);
  ~cGameLogo() override;

  // The texture by name goes onto the first part of the "logo" object; an
  // empty or unknown name is logged and the scene's pictures stay.
  void SetTexture(const std::string& name);
  bool OnInput() override;
  void Update(float dt) override;
  void SelectState(int state) override;

  cGameForm* GetNext() const { return m_next; }
  // The chain is being torn down: nothing is shown or told any more.
  void ClearNext() { m_next = nullptr; }

  // Logos made and not yet finished (or destroyed), over the whole process:
  // the loading thread reads it instead of flags the main thread writes.
  static int RunningCount() { return s_running.load(); }

 private:
  void StopRunning();

  cGameForm* m_next;
  float m_skipDelay = kSkipDelay;
  bool m_running = true;
  static std::atomic<int> s_running;
};
