#pragma once
// Reference-counted pointer pair: the object and a separately allocated
// count. The last holder deletes the object through its (virtual) destructor
// and frees the count. Not thread-safe: counts change on one thread.

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

template <class T>
class SharedPtr {
 public:
  SharedPtr() = default;
  SharedPtr(std::nullptr_t) {}
  // Takes ownership; a null object gets no count.
  explicit SharedPtr(T* object) : m_object(object), m_count(object ? new int(1) : nullptr) {}
  SharedPtr(const SharedPtr& other) { other.Copy(*this); }
  SharedPtr(SharedPtr&& other) noexcept : m_object(other.m_object), m_count(other.m_count) {
    other.m_object = nullptr;
    other.m_count = nullptr;
  }
  // Shares a derived object; deletion goes through T's destructor, so it
  // must be virtual.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  SharedPtr(const SharedPtr<U>& other) : m_object(other.m_object), m_count(other.m_count) {
    static_assert(std::is_same_v<T, U> || std::has_virtual_destructor_v<T>,
                  "sharing a derived object needs a virtual destructor");
    if (m_count) ++*m_count;
  }
  ~SharedPtr() { Release(); }

  SharedPtr& operator=(const SharedPtr& other) { return Assign(other); }
  SharedPtr& operator=(SharedPtr&& other) noexcept {
    if (this != &other) {
      Release();
      std::swap(m_object, other.m_object);
      std::swap(m_count, other.m_count);
    }
    return *this;
  }

  // Makes `out` share this object (out's previous object is not released:
  // `out` must be empty, as in a constructor).
  void Copy(SharedPtr& out) const {
    out.m_object = m_object;
    out.m_count = m_count;
    if (m_count) ++*m_count;
  }
  // Releases this holder's object and shares the source's. The source's
  // count is raised first, so assigning a pointer to itself is safe.
  SharedPtr& Assign(const SharedPtr& source) {
    if (source.m_count) ++*source.m_count;
    T* object = source.m_object;
    int* count = source.m_count;
    Release();
    m_object = object;
    m_count = count;
    return *this;
  }
  // Count - 1; at zero the object is deleted and the count freed. Both
  // pointers are cleared.
  void Release() {
    int* count = m_count;
    T* object = m_object;
    m_object = nullptr;
    m_count = nullptr;
    if (count && --*count <= 0) {
      delete count;
      delete object;
    }
  }
  // Releases, then holds `object` with a new count (none for null). The
  // object already held would be deleted and kept: that is a caller's
  // fault, asserted in debug builds and otherwise ignored.
  void Reset(T* object = nullptr) {
    assert((object == nullptr || object != m_object) && "Reset with the object already held");
    if (object && object == m_object) return;
    Release();
    if (object) {
      m_object = object;
      m_count = new int(1);
    }
  }

  // Exchanges what two holders hold; both counts stay as they were.
  static void Swap(SharedPtr& a, SharedPtr& b) noexcept {
    std::swap(a.m_object, b.m_object);
    std::swap(a.m_count, b.m_count);
  }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  int UseCount() const { return m_count ? *m_count : 0; }

  bool operator==(const SharedPtr& other) const { return m_object == other.m_object; }
  bool operator==(std::nullptr_t) const { return m_object == nullptr; }

 private:
  template <class U>
  friend class SharedPtr;
  T* m_object = nullptr;
  int* m_count = nullptr;
};

template <class T, class... Args>
SharedPtr<T> MakeShared(Args&&... args) {
  return SharedPtr<T>(new T(std::forward<Args>(args)...));
}
