#pragma once
// An "emitter" resource with the two facts an emitter runtime copies, entered
// in the emitter registry without a file.

#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"

#include <string>

namespace scenetest
{
class FakeEmitterResource : public cResource
{
public:
    FakeEmitterResource(const std::string& name, float duration, bool loop)
        : cResource(name, cResourceSource()), duration(duration), loop(loop)
    {
    }
    bool Load() override { return true; }
    bool Unload() override { return true; }
    void Register() override { RegisterIn(GetEmitterRegistry()); }
    void Unregister() override { UnregisterFrom(GetEmitterRegistry()); }
    const char* TypeName() const override { return "emitter"; }
    float duration;
    bool loop;
};
} // namespace scenetest
