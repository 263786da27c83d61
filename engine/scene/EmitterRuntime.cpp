/*
 * Keeps the one factory pointer in a plain variable, null until set.
 */
#include "scene/EmitterRuntime.h"

namespace
{
EmitterRuntimeFactory g_factory = nullptr;
}

EmitterRuntimeFactory GetEmitterRuntimeFactory()
{
    return g_factory;
}

void SetEmitterRuntimeFactory(EmitterRuntimeFactory factory)
{
    g_factory = factory;
}
