#pragma once
// Shared delegate: a shared callable that knows its target object and method.
// Two delegates are equal when both are empty or when their targets and
// methods match, so listener lists can find and remove "the same" one.
//
//   cDelegate<void(bool)> d = MakeDelegate(this, &cWindow::OnActive);
//   d(true);

#include <typeinfo>
#include <utility>

#include "foundation/SharedPtr.h"

template <class Signature>
class cDelegate;

template <class R, class... Args>
class cDelegate<R(Args...)> {
 public:
  // The callable held by the shared pointer.
  struct iCallable {
    virtual ~iCallable() = default;
    virtual R Invoke(Args... args) = 0;
    virtual bool Matches(const iCallable& other) const = 0;
  };

  cDelegate() = default;
  explicit cDelegate(iCallable* callable) : m_callable(callable) {}

  template <class C, class M>
  cDelegate(C* target, M method) : m_callable(new cMethodCall<C, M>(target, method)) {}
  // A free function; its "target" is null.
  explicit cDelegate(R (*function)(Args...)) : m_callable(function ? new cFunctionCall(function) : nullptr) {}

  bool IsEmpty() const { return !m_callable; }
  explicit operator bool() const { return static_cast<bool>(m_callable); }
  void Reset() { m_callable.Release(); }

  // Calling an empty delegate does nothing and returns R().
  R operator()(Args... args) const {
    if (!m_callable) return R();
    return m_callable->Invoke(std::forward<Args>(args)...);
  }
  R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

  bool operator==(const cDelegate& other) const {
    if (!m_callable || !other.m_callable) return !m_callable && !other.m_callable;
    return m_callable.Get() == other.m_callable.Get() || m_callable->Matches(*other.m_callable);
  }
  bool operator!=(const cDelegate& other) const { return !(*this == other); }

 private:
  template <class C, class M>
  struct cMethodCall : iCallable {
    cMethodCall(C* t, M m) : target(t), method(m) {}
    R Invoke(Args... args) override { return (target->*method)(std::forward<Args>(args)...); }
    bool Matches(const iCallable& other) const override {
      if (typeid(other) != typeid(*this)) return false;
      const auto& o = static_cast<const cMethodCall&>(other);
      return o.target == target && o.method == method;
    }
    C* target;
    M method;
  };
  struct cFunctionCall : iCallable {
    explicit cFunctionCall(R (*f)(Args...)) : function(f) {}
    R Invoke(Args... args) override { return function(std::forward<Args>(args)...); }
    bool Matches(const iCallable& other) const override {
      if (typeid(other) != typeid(*this)) return false;
      return static_cast<const cFunctionCall&>(other).function == function;
    }
    R (*function)(Args...);
  };

  SharedPtr<iCallable> m_callable;
};

template <class C, class R, class... Args>
cDelegate<R(Args...)> MakeDelegate(C* target, R (C::*method)(Args...)) {
  return cDelegate<R(Args...)>(target, method);
}
template <class C, class R, class... Args>
cDelegate<R(Args...)> MakeDelegate(const C* target, R (C::*method)(Args...) const) {
  return cDelegate<R(Args...)>(target, method);
}
