#pragma once
// A counted run ("-frames N") draws the same frames on any machine under any
// load. Background work that a later frame depends on (a loader thread's
// build, the start-up loading, a queued movie decode) holds a ticket while it
// runs; at each frame boundary of a counted run the frame loop waits until
// no ticket is held, so slow work takes the same frames as fast work. Outside
// a counted run tickets are still counted but nothing waits for them.
//
// Tickets are taken on the thread that starts the work, before it can start
// (so the next boundary sees it), and given back on any thread.

#include <atomic>

class cFrameSync {
 public:
  // The counted run's switch; set before anything that reads it is made.
  static void SetCounted(bool counted);
  static bool IsCounted();

  static void Begin();
  static void End();
  static int Pending();

  // In a counted run, blocks until no ticket is held. A wait that lasts
  // kStuckSeconds (work waiting for the frame loop itself) logs an error and
  // gives up for the rest of the run, so that a fault shows instead of a
  // hung run; false then.
  static bool AwaitIdle();
  static constexpr double kStuckSeconds = 120.0;

  // One piece of work: Take once it is certain to run, Release when done (or
  // dropped). Either may be repeated; only the first counts.
  class cTicket {
   public:
    cTicket() = default;
    ~cTicket() { Release(); }
    cTicket(const cTicket&) = delete;
    cTicket& operator=(const cTicket&) = delete;

    void Take() {
      if (!m_held.exchange(true)) Begin();
    }
    void Release() {
      if (m_held.exchange(false)) End();
    }
    bool IsHeld() const { return m_held.load(); }

   private:
    std::atomic<bool> m_held{false};
  };
};
