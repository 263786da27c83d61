/*
 * Drives a client through frames: Run attaches it, enters the loop that a derived class supplies,
 * then detaches it and returns the loop's result. Tick turns clock readings into bounded steps for
 * the client, and Idle serves it while inactive. Quitting sets a flag and empties the listener
 * list; the loop itself is not interrupted here. Activation changes and other threads ask for a
 * new time base through an atomic flag that the next Tick consumes.
 */
#include "foundation/cApplication.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/cApplicationClient.h"

cApplication::cApplication() = default;
cApplication::~cApplication() = default;

int cApplication::Run(cApplicationClient* client) {
  Attach(client);
  int result = RunLoop();
  Detach();
  return result;
}

void cApplication::Attach(cApplicationClient* client) {
  m_running = true;
  m_active = true;
  m_client = client;
}

void cApplication::Detach() {
  m_listeners.clear();
  m_client = nullptr;
  m_running = false;
}

void cApplication::RequestQuit() {
  m_quitRequested = true;
  // No listener may run during teardown.
  m_listeners.clear();
}

void cApplication::Stop() { RequestQuit(); }

bool cApplication::Quit(int exitCode) {
  m_exitCode = exitCode;
  RequestQuit();
  return true;
}

bool cApplication::WantsFrames() { return m_client && m_client->WantsFrames(); }

void cApplication::AddActivationListener(const ActivationListener& listener) {
  // A listener already in the list is not added again, so it hears each change once.
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
    m_listeners.push_back(listener);
  }
}

void cApplication::RemoveActivationListener(const ActivationListener& listener) {
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it != m_listeners.end()) m_listeners.erase(it);
}

void cApplication::SetActive(bool active) {
  if (active == m_active.load()) return;
  m_active = active;
  OnActivate();
  // The new state is stored and OnActivate has run even outside the loop; only the listeners and
  // the timer restart are skipped.
  if (!m_running || m_quitRequested) return;
  // A copy: a listener may add, remove or clear listeners.
  std::vector<ActivationListener> listeners = m_listeners;
  for (const ActivationListener& listener : listeners) {
    listener(active);
    // A listener may have asked to quit, and the copy still holds the ones RequestQuit just
    // removed.
    if (m_quitRequested) return;
  }
  // Keeps the time spent in the listeners and in the previous state out of the next frame.
  m_restartTimer = true;
}

void cApplication::BroadcastActive(bool active) {
  m_active = active;
  std::vector<ActivationListener> listeners = m_listeners;
  for (const ActivationListener& listener : listeners) listener(active);
}

void cApplication::SetOrientation(int orientation) {
  m_orientation = orientation;
  m_orientationListener(orientation);
}

const char* cApplication::OrientationName(int orientation) {
  switch (orientation) {
    case ORIENTATION_DISABLED: return "ORIENTATION_DISABLED";
    case ORIENTATION_LANDSCAPE_LEFT: return "ORIENTATION_LANDSCAPE_LEFT";
    case ORIENTATION_LANDSCAPE_RIGHT: return "ORIENTATION_LANDSCAPE_RIGHT";
    case ORIENTATION_PORTRAIT_BOTTOM: return "ORIENTATION_PORTRAIT_BOTTOM";
    case ORIENTATION_PORTRAIT_UPSIDE_DOWN: return "ORIENTATION_PORTRAIT_UPSIDE_DOWN";
    default: return "";
  }
}

void cApplication::Tick(double t) {
  if (!m_client) {
    RequestQuit();
    return;
  }
  if (t == 0) t = GetTime();
  // Reads and clears in one step, so a request from another thread is not lost in between.
  if (m_restartTimer.exchange(false)) {
    m_lastTime = t;
    m_carry = 0;
  }
  double elapsed = t - m_lastTime + m_carry;
  float dt = static_cast<float>(elapsed);
  // Long gaps are cut, not caught up: from base 10.0 to t = 10.5 the step is 0.1 and the other 0.4
  // is dropped, because the base moves to 10.5.
  if (dt >= 0.1f) {
    dt = 0.1f;
    m_carry = 0;
    m_lastTime = t;
  } else if (dt < 0) {
    // A clock that went back: the next frame measures from the same base.
    dt = 0;
  } else {
    // Keeps what the rounding from double to float lost, so the steps do not drift from the clock.
    m_carry = elapsed - dt;
    m_lastTime = t;
  }
  m_totalTime += dt;
  // A false result asks to quit, but this frame is still rendered.
  if (!m_client->Update(dt)) RequestQuit();
  m_client->Render();
}

void cApplication::Idle() {
  if (!m_client) {
    RequestQuit();
    return;
  }
  m_client->OnIdle();
  if (m_client->WantsFrames()) m_client->Render();
}

bool cApplication::ReadInjectedClock(double& t) const {
  // Loaded once, so the pointer tested is the one called even if SetClock runs on another thread.
  ClockFn clock = m_clock.load();
  if (!clock) return false;
  t = clock();
  return true;
}

bool cSleepingClient::Update(float) {
  ++m_frames;
  return true;
}

// The sleep stands in for drawing and sets the pace of the loop.
void cSleepingClient::Render() { std::this_thread::sleep_for(std::chrono::milliseconds(m_frameMs)); }
