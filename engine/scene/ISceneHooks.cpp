/*
 * Keeps the installed hooks pointer in an atomic, readable from any thread.
 */
#include "scene/ISceneHooks.h"

#include <atomic>

namespace
{
std::atomic<ISceneHooks*> g_hooks{nullptr};
}

ISceneHooks* GetSceneHooks()
{
    return g_hooks.load();
}

void SetSceneHooks(ISceneHooks* hooks)
{
    g_hooks.store(hooks);
}
