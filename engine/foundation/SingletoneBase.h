#pragma once
// Registry of service singletons. Every service joins the front of one list
// when it is constructed; DestroyAll destroys from the front, so services die
// newest first unless moved with PlaceBefore or MoveToEnd.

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
  static bool IsAlive() { return s_alive; }
  // The last instance, alive or not; for code that must not create one.
  static T* Existing() { return s_alive ? s_instance : nullptr; }

 protected:
  cSingleton() = default;
  ~cSingleton() override { s_alive = false; }

 private:
  static inline T* s_instance = nullptr;
  static inline bool s_alive = false;
};
