#pragma once
// The application object: frame clock, active state with its listeners, and
// the rules of the frame loop. The platform part (cWin32Application) supplies
// the clock, the activation hook and the loop itself.

#include <atomic>
#include <vector>

#include "foundation/Delegate.h"

class cApplicationClient;

class cApplication {
 public:
  using ActivationListener = cDelegate<void(bool)>;
  using OrientationListener = cDelegate<void(int)>;
  // A replacement clock in seconds, for tests; must be safe to call from any thread.
  using ClockFn = double (*)();

  enum eOrientation {
    ORIENTATION_DISABLED = 0,
    ORIENTATION_LANDSCAPE_LEFT = 1,
    ORIENTATION_LANDSCAPE_RIGHT = 2,
    ORIENTATION_PORTRAIT_BOTTOM = 4,
    ORIENTATION_PORTRAIT_UPSIDE_DOWN = 8,
  };

  cApplication();
  virtual ~cApplication();
  cApplication(const cApplication&) = delete;
  cApplication& operator=(const cApplication&) = delete;

  // Seconds; may be called from any thread.
  virtual double GetTime() = 0;
  // The active state changed.
  virtual void OnActivate() {}
  // Runs the loop and returns its exit value.
  virtual int RunLoop() = 0;

  // Attaches the client for the duration of the loop.
  int Run(cApplicationClient* client);
  // What Run does around its loop, for a driver that ticks frames itself
  // (the game test bench): the client is attached and the application active.
  void Attach(cApplicationClient* client);
  void Detach();
  void Stop();
  bool Quit(int exitCode);
  bool IsActive() const { return m_active.load(); }
  bool IsQuitting() const { return m_quitRequested; }
  bool IsRunning() const { return m_running; }
  int GetExitCode() const { return m_exitCode; }
  bool WantsFrames();
  // The next frame takes its clock value as the new base and gets dt 0.
  void ResetFrameTimer() { m_restartTimer = true; }
  float GetTotalTime() const { return m_totalTime; }

  void AddActivationListener(const ActivationListener& listener);
  void RemoveActivationListener(const ActivationListener& listener);
  int ActivationListenerCount() const { return static_cast<int>(m_listeners.size()); }
  void SetActive(bool active);
  // Stores the state and tells every listener, without any test.
  void BroadcastActive(bool active);

  int GetOrientation() const { return m_orientation; }
  void SetOrientation(int orientation);
  void SetOrientationListener(const OrientationListener& listener) { m_orientationListener = listener; }
  // The log name of an orientation code ("" for codes without one).
  static const char* OrientationName(int orientation);

  // One frame at time t in seconds (0: read the clock). Called by the loop.
  void Tick(double t);
  // One inactive step. Called by the loop.
  void Idle();

  // Null restores the real clock.
  void SetClock(ClockFn clock) { m_clock.store(clock); }
  ClockFn GetClock() const { return m_clock.load(); }

 protected:
  // The injected clock's value, when one is set.
  bool ReadInjectedClock(double& t) const;
  cApplicationClient* Client() const { return m_client; }
  void RequestQuit();

 private:
  cApplicationClient* m_client = nullptr;
  std::vector<ActivationListener> m_listeners;
  std::atomic<bool> m_active{false};
  double m_lastTime = 0;
  double m_carry = 0;
  bool m_quitRequested = false;
  bool m_running = false;
  // Set by the screen loader thread once the first location is built.
  std::atomic<bool> m_restartTimer{true};
  float m_totalTime = 0;
  int m_orientation = 0;
  OrientationListener m_orientationListener;
  int m_exitCode = 0;
  std::atomic<ClockFn> m_clock{nullptr};
};
