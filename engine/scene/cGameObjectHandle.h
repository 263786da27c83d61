#pragma once
// A weak handle to a scene object for holders that keep an object across
// frames without owning it (fades, cursor followers, selectable items,
// flights): it reads null once the object is destroyed. Main thread only.

#include <memory>

class cGameObject;

class cGameObjectHandle {
 public:
  cGameObjectHandle() = default;
  // The object's own token; see cGameObject::GetHandle.
  explicit cGameObjectHandle(std::shared_ptr<cGameObject*> token) : m_token(std::move(token)) {}

  cGameObject* Get() const { return m_token ? *m_token : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  // True for a handle that once named an object (dead or alive).
  bool IsSet() const { return m_token != nullptr; }
  void Reset() { m_token.reset(); }

 private:
  std::shared_ptr<cGameObject*> m_token;
};
