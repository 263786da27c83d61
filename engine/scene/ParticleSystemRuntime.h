#pragma once
// What the particle-system component needs of the particle library: a
// running particle system built from a loaded "particle" resource, and the
// factory that builds one. The particle library installs its factory at
// start-up; without one no system is built and "psystem" objects stay empty.

#include "foundation/cMatrix4.h"

#include <memory>
#include <string>

class cModelInstance;
class cResource;

class cParticleSystemRuntime
{
public:
    virtual ~cParticleSystemRuntime() = default;
    // Selects the named mode of the resource and restarts; its duration and
    // loop flag come from the mode.
    virtual void SetMode(const std::string& name) = 0;
    // The world matrix particles are emitted from.
    virtual void SetMatrix(const cMatrix4& world) = 0;
    // Advances time (countdown while not looping, wrap at the cycle length),
    // spawns, moves and collides; nothing while inactive.
    virtual void Update(float dt) = 0;
    // Four vertices per live particle; the caller has turned depth testing off.
    virtual void Draw() = 0;
    // Rebuilds the collision shape from `source` (null: no collisions).
    virtual void SetCollisionSource(cModelInstance* source) = 0;

    bool active = false;        // cleared when a non-looping run's time is up
    bool loop = false;
    float remainingTime = 0.0f; // counts down while not looping
    float cycleLength = 0.0f;   // elapsed time wraps modulo it
    cModelInstance* collisionSource = nullptr;
    float spawnAccumulator = 0.0f;
};

class iParticleSystemFactory
{
public:
    virtual ~iParticleSystemFactory() = default;
    // A new system from the description of a loaded "particle" resource, or
    // null when the resource holds none.
    virtual std::unique_ptr<cParticleSystemRuntime> CreateParticleSystem(cResource* particleResource) = 0;
};

// Null until the particle library (or a test) installs one; not owned.
iParticleSystemFactory* GetParticleSystemFactory();
void SetParticleSystemFactory(iParticleSystemFactory* factory);
