#include "foundation/SingletoneBase.h"

#include <algorithm>
#include <list>
#include <mutex>

#include "foundation/Log.h"

namespace {

// The start-up loading thread makes services while the main thread makes
// others: every change of the list is under the mutex; no destructor runs
// under it.
struct Registry {
  std::list<SingletoneBase*> entries;
  bool initialized = false;
  std::recursive_mutex mutex;
  ~Registry() {
    // Services created after WinMain's walk still die at process exit.
    DestroyEntries();
  }
  SingletoneBase* Front() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return entries.empty() ? nullptr : entries.front();
  }
  void DestroyEntries() {
    while (SingletoneBase* front = Front()) {
      delete front;
      // A destructor may have registered new singletons at the front: unlink
      // the destroyed object by identity, not by position.
      std::lock_guard<std::recursive_mutex> lock(mutex);
      entries.remove(front);
    }
  }
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

SingletoneBase::SingletoneBase() { Register(this); }

SingletoneBase::~SingletoneBase() = default;

void SingletoneBase::Register(SingletoneBase* s) {
  Registry& r = GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  r.entries.push_front(s);
  if (r.initialized) DK_LOG("Detected memory problem: singleton creation after app initialization");
}

void SingletoneBase::PlaceBefore(SingletoneBase* a, SingletoneBase* b) {
  if (a == b) return;
  std::lock_guard<std::recursive_mutex> lock(GetRegistry().mutex);
  auto& entries = GetRegistry().entries;
  auto ia = std::find(entries.begin(), entries.end(), a);
  if (ia == entries.end()) return;
  auto ib = std::find(entries.begin(), entries.end(), b);
  if (ib == entries.end()) return;
  entries.splice(ia, entries, ib);
}

void SingletoneBase::MoveToEnd(SingletoneBase* s) {
  std::lock_guard<std::recursive_mutex> lock(GetRegistry().mutex);
  auto& entries = GetRegistry().entries;
  auto it = std::find(entries.begin(), entries.end(), s);
  if (it != entries.end()) entries.erase(it);
  entries.push_back(s);
}

void SingletoneBase::DestroyAll() {
  GetRegistry().DestroyEntries();
}

void SingletoneBase::SetInitialized(bool initialized) {
  std::lock_guard<std::recursive_mutex> lock(GetRegistry().mutex);
  GetRegistry().initialized = initialized;
}

int SingletoneBase::RegisteredCount() {
  std::lock_guard<std::recursive_mutex> lock(GetRegistry().mutex);
  return static_cast<int>(GetRegistry().entries.size());
}
