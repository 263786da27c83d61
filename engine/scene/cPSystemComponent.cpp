/*
 * Runs one particle system, built by a shared factory from a named resource. The factory has to be
 * set before SetModel, and SetModel has to come before Play, SetLoop and SetSpeed, which act only
 * on an existing system. Each frame Update passes on the owner's world matrix and steps the
 * system, and Draw shows it with the depth test off.
 */
#include "scene/cPSystemComponent.h"

#include "graphics/cGraphics.h"
#include "scene/cGameObject.h"

namespace
{
// Never deleted here, so whoever sets the factory must keep it alive while models are being set.
iParticleSystemFactory* g_particleSystemFactory = nullptr;
}

iParticleSystemFactory* GetParticleSystemFactory()
{
    return g_particleSystemFactory;
}

void SetParticleSystemFactory(iParticleSystemFactory* factory)
{
    g_particleSystemFactory = factory;
}

cPSystemComponent::cPSystemComponent() = default;

// The system goes before the resource it was built from.
cPSystemComponent::~cPSystemComponent()
{
    // Members are destroyed in reverse order of declaration, so without this m_resource, declared
    // after m_system, would go first.
    m_system.reset();
}

float cPSystemComponent::GetLength()
{
    return m_system ? m_system->m_period : 0.0f;
}

float cPSystemComponent::GetTime()
{
    // This is the time left, not the time elapsed.
    return m_system ? m_system->m_remaining : 0.0f;
}

void cPSystemComponent::Play(const std::string& name)
{
    if (!m_system)
        return;
    // Stays null without the shape flag or a parent component. Null is passed on as well, so each
    // Play replaces the source given by the last one.
    cModelInstance* source = nullptr;
    cGameObject* owner = GetOwner();
    if (m_parentShape && owner && owner->GetParent() && owner->GetParent()->GetComponent())
        source = owner->GetParent()->GetComponent()->GetModelInstance();
    m_system->SetCollisionSource(source);
    m_system->SetMode(name);
}

void cPSystemComponent::SetLoop(const std::string&, bool loop)
{
    if (m_system)
        m_system->m_loop = loop;
}

// A looping system finishes the cycle it is in, then ends.
void cPSystemComponent::Stop()
{
    if (m_system)
        m_system->FinishLoop();
}

bool cPSystemComponent::IsAnyPlaying()
{
    return m_system && m_system->m_active;
}

const std::string& cPSystemComponent::GetCurrentName()
{
    static const std::string none;
    return none;
}

bool cPSystemComponent::IsLooping()
{
    return m_system && m_system->m_loop;
}

void cPSystemComponent::Draw()
{
    if (!m_system)
        return;
    cGraphics* graphics = cGraphics::Current();
    const bool depth = graphics ? graphics->GetZEnable() : false;
    if (graphics)
        graphics->SetZEnable(false);
    m_system->Draw();
    if (graphics)
        graphics->SetZEnable(depth);
}

// The first update after construction only clears the skip flag.
void cPSystemComponent::Update(float dt)
{
    if (!m_skipUpdate && m_system)
    {
        // The matrix goes in before the step, so the step works with the owner's present place.
        // Without an owner the system still advances.
        if (cGameObject* owner = GetOwner())
            m_system->SetMatrix(owner->GetTransform().m_world);
        m_system->Update(dt);
    }
    // Cleared even when there is no system, so one set after the first update is stepped at once.
    m_skipUpdate = false;
}

void cPSystemComponent::SetModel(const std::string& name)
{
    // The old system goes before the resource it was built from may be released.
    m_system.reset();
    m_resource.SetByName(name);
    // With no resource or no factory the component is left without a system, and the old one is
    // already gone.
    if (m_resource && g_particleSystemFactory)
        m_system = g_particleSystemFactory->CreateParticleSystem(m_resource.Get());
}

void cPSystemComponent::SetSpeed(const std::string&, float value)
{
    if (!m_system)
        return;
    // Setting both restarts the countdown: a value of 3 leaves 3 seconds to go, even in mid-cycle.
    m_system->m_period = value;
    m_system->m_remaining = value;
}
