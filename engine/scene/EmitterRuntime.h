#pragma once
// What the emitter object needs of the particle library: a running emitter
// built from an "emitter" resource (found in the resource manager's emitter
// registry), and the factory that builds one. The particle library installs
// its factory at start-up; without one emitter objects stay empty.

#include "foundation/cVector3.h"
#include "scene/cTransform.h"

#include <memory>
#include <string>

class cEmitterRuntime
{
public:
    // Releases the emitter instances and the material.
    virtual ~cEmitterRuntime() = default;
    // While playing: every instance advances by dt x speed factor, tinted by colour.
    virtual void Update(float dt, const cColorRGBA& colour) = 0;
    // The live particles of all instances, with the device's current world matrix.
    virtual void Draw() = 0;
    // Every emitter instance starts again from time 0.
    virtual void RestartInstances() = 0;
    // Puts the named shader on the material (the previous one is released);
    // an unknown name leaves the material without one.
    virtual void SetShader(const std::string& name) = 0;

    cVector3 position;        // emitter origin in world space
    bool playing = false;
    bool loop = false;        // the resource's own setting at creation
    float elapsed = 0.0f;
    float duration = 0.0f;    // the longest among the resource's emitters
    float speedFactor = 1.0f;
    std::string name;         // the name stored in the emitter file; may be empty
};

class cResource;

// Builds the runtime of a loaded "emitter" resource from its emitter data,
// copying the resource's loop setting; null when the data cannot run.
using EmitterRuntimeFactory = std::unique_ptr<cEmitterRuntime> (*)(cResource& resource);

// Null until the particle library (or a test) installs one.
EmitterRuntimeFactory GetEmitterRuntimeFactory();
void SetEmitterRuntimeFactory(EmitterRuntimeFactory factory);
