#pragma once
// The one-operation handler of events and deferred actions: Invoke(object).

#include <utility>

#include "foundation/SharedPtr.h"

class cGameObject;

class cObjectHandler
{
public:
    virtual ~cObjectHandler() = default;
    virtual void Invoke(cGameObject* object) = 0;
};

// Handler over any callable taking the object; handy for game code and tests.
template <class F>
class cCallableHandler : public cObjectHandler
{
public:
    explicit cCallableHandler(F f) : m_function(std::move(f)) {}
    void Invoke(cGameObject* object) override { m_function(object); }

private:
    F m_function;
};

template <class F>
cObjectHandler* MakeObjectHandler(F f)
{
    return new cCallableHandler<F>(std::move(f));
}

// The same, shared, as event slots and callbacks hold handlers.
template <class F>
SharedPtr<cObjectHandler> MakeSharedObjectHandler(F f)
{
    return SharedPtr<cObjectHandler>(MakeObjectHandler(std::move(f)));
}
