#pragma once
// Registry of service singletons. Every service joins the front of one list
// when it is constructed; DestroyAll destroys from the front, so services die
// newest first unless moved with PlaceBefore or MoveToEnd.

#include <atomic>
#include <mutex>

class SingletoneBase {
 public:
  SingletoneBase();
  virtual ~SingletoneBase();
  SingletoneBase(const SingletoneBase&) = delete;
  SingletoneBase& operator=(const SingletoneBase&) = delete;

  // Moves b's entry right before a's, so b is destroyed right before a.
  static void PlaceBefore(SingletoneBase* a, SingletoneBase* b);
  // Moves s to the end of the list (appends it when it is not registered).
  static void MoveToEnd(SingletoneBase* s);
  static void DestroyAll();

  // Never set by start-up; when set, a late registration is logged.
  static void SetInitialized(bool initialized);
  static int RegisteredCount();

 private:
  static void Register(SingletoneBase* s);
};

// The getter pattern of every service T: class T : public cSingleton<T>, and
// GetT() { return T::Instance(); }. The instance pointer keeps its value after
// destruction; only the alive flag says the service is gone. A getter called
// after that gives a fresh instance.
template <class T>
class cSingleton : public SingletoneBase {
 public:
  static T* Instance() {
    if (s_instance == nullptr || !s_alive) {
      s_instance = new T();
      s_alive = true;
    }
    return s_instance;
  }
  // For services another thread may make first (the start-up loading
  // thread): made once under a lock, then published through an atomic
  // pointer, so the per-frame calls take no lock. Gone again with the
  // instance, so a teardown makes a fresh one.
  static T* SharedInstance() {
    if (T* published = s_published.load(std::memory_order_acquire)) return published;
    std::lock_guard<std::mutex> lock(s_creation);
    T* made = s_published.load(std::memory_order_relaxed);
    if (made == nullptr) {
      made = Instance();
      s_published.store(made, std::memory_order_release);
    }
    return made;
  }
  static bool IsAlive() { return s_alive; }
  // The last instance, alive or not; for code that must not create one.
  static T* Existing() { return s_alive ? s_instance : nullptr; }

 protected:
  cSingleton() = default;
  ~cSingleton() override {
    s_alive = false;
    s_published.store(nullptr, std::memory_order_release);
  }

 private:
  static inline T* s_instance = nullptr;
  static inline bool s_alive = false;
  static inline std::atomic<T*> s_published{nullptr};
  static inline std::mutex s_creation;
};
