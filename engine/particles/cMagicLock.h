#pragma once
// The one lock of our emitter layer, and the layer itself: every call into
// cMagicLibrary holds it. Re-entrant. Lock order: the resource manager's
// lock first, then this one, never the reverse; debug builds log a take of
// the resource manager's lock under this one.

#include <mutex>

#include "foundation/SingletoneBase.h"
#include "particles/cMagicLibrary.h"

class cMagicLock : public cSingleton<cMagicLock> {
 public:
  cMagicLock();
  ~cMagicLock() override;

  void Lock();
  void Unlock();
  // The layer; call it only while holding the lock.
  cMagicLibrary& Library() { return m_library; }

  // True while the calling thread holds some cMagicLock.
  static bool IsHeldByThisThread();

 private:
  std::recursive_mutex m_mutex;
  cMagicLibrary m_library;
};

cMagicLock* GetMagicLock();

// Holds the magic lock for its scope.
class cMagicLockGuard {
 public:
  cMagicLockGuard() : m_lock(GetMagicLock()) { m_lock->Lock(); }
  ~cMagicLockGuard() { m_lock->Unlock(); }
  cMagicLockGuard(const cMagicLockGuard&) = delete;
  cMagicLockGuard& operator=(const cMagicLockGuard&) = delete;

  cMagicLibrary& Library() { return m_lock->Library(); }

 private:
  cMagicLock* m_lock;
};
