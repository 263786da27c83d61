#include "particles/cMagicLock.h"

#include "foundation/Log.h"
#include "resources/cResourceManager.h"

namespace {

thread_local int t_magicLockDepth = 0;

#ifndef NDEBUG
// Waiting for the resource manager's lock under ours can deadlock against a
// loader thread that loads a "ptc" file (it holds that lock, then wants ours).
void CheckMagicLockOrder() {
  if (t_magicLockDepth > 0)
    DK_ERROR("Lock order violated: the resource manager's lock is taken under cMagicLock");
}
#endif

}  // namespace

cMagicLock* GetMagicLock() { return cMagicLock::Instance(); }

cMagicLock::cMagicLock() {
#ifndef NDEBUG
  cResourceManager::SetLockProbe(&CheckMagicLockOrder);
#endif
}

cMagicLock::~cMagicLock() {
#ifndef NDEBUG
  cResourceManager::SetLockProbe(nullptr);
#endif
}

void cMagicLock::Lock() {
  m_mutex.lock();
  ++t_magicLockDepth;
}

void cMagicLock::Unlock() {
  --t_magicLockDepth;
  m_mutex.unlock();
}

bool cMagicLock::IsHeldByThisThread() { return t_magicLockDepth > 0; }
