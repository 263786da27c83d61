/*
 * Counts running background work under one lock and lets the frame loop wait for the count to
 * reach zero. Begin and End move the count in either mode, while AwaitIdle returns at once unless
 * the run is counted. The state is global, so all tickets share one count.
 */
#include "foundation/cFrameSync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "foundation/Log.h"

namespace {

std::atomic<bool> g_frameSyncCounted{false};
std::mutex g_frameSyncLock;
std::condition_variable g_frameSyncIdle;
int g_frameSyncPending = 0;
bool g_frameSyncGaveUp = false;  // once stuck, the run goes on unsynchronised

}  // namespace

void cFrameSync::SetCounted(bool counted) {
  g_frameSyncCounted.store(counted);
  std::lock_guard<std::mutex> lock(g_frameSyncLock);
  g_frameSyncGaveUp = false;
}

bool cFrameSync::IsCounted() { return g_frameSyncCounted.load(); }

void cFrameSync::Begin() {
  std::lock_guard<std::mutex> lock(g_frameSyncLock);
  ++g_frameSyncPending;
}

void cFrameSync::End() {
  std::lock_guard<std::mutex> lock(g_frameSyncLock);
  // The guard keeps an unmatched End from taking the count to -1, where the next Begin would bring
  // it to 0 with work still running.
  if (g_frameSyncPending > 0 && --g_frameSyncPending == 0) g_frameSyncIdle.notify_all();
}

int cFrameSync::Pending() {
  std::lock_guard<std::mutex> lock(g_frameSyncLock);
  return g_frameSyncPending;
}

bool cFrameSync::AwaitIdle() {
  if (!IsCounted()) return true;
  std::unique_lock<std::mutex> lock(g_frameSyncLock);
  // Without this, work that stays stuck would cost the full 120 seconds at each later call.
  if (g_frameSyncGaveUp) return false;
  const auto limit = std::chrono::duration<double>(kStuckSeconds);
  if (g_frameSyncIdle.wait_for(lock, limit, [] { return g_frameSyncPending == 0; })) return true;
  DK_ERROR("Counted run: %d pieces of background work still running after %.0f s", g_frameSyncPending,
           kStuckSeconds);
  g_frameSyncGaveUp = true;
  return false;
}
