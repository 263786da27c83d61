#include "foundation/SingletoneBase.h"

#include <algorithm>
#include <list>

#include "foundation/Log.h"

namespace {

struct Registry {
  std::list<SingletoneBase*> entries;
  bool initialized = false;
  ~Registry() {
    // Services created after WinMain's walk still die at process exit.
    while (!entries.empty()) {
      SingletoneBase* front = entries.front();
      delete front;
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
  r.entries.push_front(s);
  if (r.initialized) DK_LOG("Detected memory problem: singleton creation after app initialization");
}

void SingletoneBase::PlaceBefore(SingletoneBase* a, SingletoneBase* b) {
  if (a == b) return;
  auto& entries = GetRegistry().entries;
  auto ia = std::find(entries.begin(), entries.end(), a);
  if (ia == entries.end()) return;
  auto ib = std::find(entries.begin(), entries.end(), b);
  if (ib == entries.end()) return;
  entries.splice(ia, entries, ib);
}

void SingletoneBase::MoveToEnd(SingletoneBase* s) {
  auto& entries = GetRegistry().entries;
  auto it = std::find(entries.begin(), entries.end(), s);
  if (it != entries.end()) entries.erase(it);
  entries.push_back(s);
}

void SingletoneBase::DestroyAll() {
  auto& entries = GetRegistry().entries;
  while (!entries.empty()) {
    SingletoneBase* front = entries.front();
    delete front;
    // A destructor may have registered new singletons at the front: unlink the
    // destroyed object by identity, not by position.
    entries.remove(front);
  }
}

void SingletoneBase::SetInitialized(bool initialized) { GetRegistry().initialized = initialized; }

int SingletoneBase::RegisteredCount() { return static_cast<int>(GetRegistry().entries.size()); }
