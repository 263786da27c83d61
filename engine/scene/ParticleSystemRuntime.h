#pragma once
// What the particle-system component needs of the particle library: a
// running particle system built from a loaded "particle" resource, and the
// factory that builds one. The owner writes the loop flag, the period and
// the remaining time directly. The particle library installs its factory at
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
    // Starts the named mode of the resource at cycle time 0: its duration
    // becomes the period and the remaining time, its loop flag the loop
    // flag. An unknown name changes nothing. Existing particles stay.
    virtual void SetMode(const std::string& name) = 0;
    // The world matrix particles are emitted from.
    virtual void SetMatrix(const cMatrix4& world) = 0;
    // A looping run ends after one more full period; otherwise nothing.
    virtual void FinishLoop() = 0;
    // Advances time (countdown while not looping, wrap at the period),
    // emits, moves and sorts; nothing while inactive.
    virtual void Update(float dt) = 0;
    // Four vertices per live particle; the caller has turned depth testing off.
    virtual void Draw() = 0;
    // Emits inside the outline of `source`'s shape from now on (null: from
    // the system's own position).
    virtual void SetCollisionSource(cModelInstance* source) = 0;

    bool m_active = false;      // cleared when a non-looping run's time is up
    bool m_loop = false;
    float m_remaining = 0.0f;   // counts down while not looping
    float m_period = 0.0f;      // the cycle time wraps modulo it
    cModelInstance* m_shapeSource = nullptr;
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
