/*
 * Runs one particle runtime built from a named resource and exposes it through the motion
 * interface. SetEmitter swaps the resource and builds the runtime through the factory; Update then
 * feeds it the owner's position and colour, and Draw sets the world matrix before drawing. Play,
 * SetLoop and SetSpeed rely on Matches, whose true result also means that the runtime exists.
 * Update advances the runtime even when it is stopped, since the playing flag gates only Draw
 * here.
 */
#include "scene/cEmitterComponent.h"

#include "graphics/cGraphicsTransforms.h"
#include "resources/cResource.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"

cEmitterComponent::cEmitterComponent() = default;

cEmitterComponent::~cEmitterComponent()
{
    ReleaseResource();
    m_runtime.reset();
}

void cEmitterComponent::ReleaseResource()
{
    if (m_resource)
        m_resource->Release();
    m_resource = nullptr;
}

void cEmitterComponent::SetEmitter(const std::string& name)
{
    // Looked up before the old resource is released, so choosing the same name again does not drop
    // the last reference in between.
    cResource* resource = cResourceManager::FindEmitter(name);
    ReleaseResource();
    m_resource = resource;
    m_runtime.reset();
    EmitterRuntimeFactory factory = GetEmitterRuntimeFactory();
    if (!m_resource || !factory)
        return;
    m_runtime = factory(*m_resource);
    // A new runtime has not seen earlier SetShader calls, so the stored name is passed on;
    // SetShader may come before or after SetEmitter.
    if (m_runtime)
        m_runtime->SetShader(m_shaderName);
}

void cEmitterComponent::SetShader(const std::string& name)
{
    m_shaderName = name;
    if (m_runtime)
        m_runtime->SetShader(name);
}

void cEmitterComponent::SetSimOverParent(bool on, int levelsUp)
{
    m_simOverParent = on;
    m_levelsUp = levelsUp;
}

bool cEmitterComponent::Matches(const std::string& name) const
{
    // Scripts name an emitter by its resource or by the name stored in its file.
    if (!m_runtime || !m_resource)
        return false;
    return name == m_resource->GetName() || (!m_runtime->name.empty() && name == m_runtime->name);
}

// Climbs one parent per level and gives null when the chain is shorter than m_levelsUp; Update
// then falls back to the world position and Draw keeps the matrix it had.
cGameObject* cEmitterComponent::Reference() const
{
    cGameObject* object = GetOwner();
    for (int level = 0; object && level < m_levelsUp; ++level)
        object = object->GetParent();
    return object;
}

float cEmitterComponent::GetLength()
{
    return m_runtime ? m_runtime->duration * m_runtime->speedFactor : 0.0f;
}

float cEmitterComponent::GetTime()
{
    return m_runtime ? m_runtime->elapsed : 0.0f;
}

void cEmitterComponent::Play(const std::string& name)
{
    if (!Matches(name))
        return;
    m_runtime->playing = true;
    m_runtime->RestartInstances();
}

void cEmitterComponent::SetLoop(const std::string& name, bool loop)
{
    if (Matches(name))
        m_runtime->loop = loop;
}

void cEmitterComponent::Stop()
{
    if (m_runtime)
        m_runtime->playing = false;
}

bool cEmitterComponent::IsAnyPlaying()
{
    return m_runtime && m_runtime->playing;
}

bool cEmitterComponent::IsPlaying(const std::string& name)
{
    return IsAnyPlaying() && Matches(name);
}

bool cEmitterComponent::IsCurrent(const std::string& name)
{
    return Matches(name);
}

const std::string& cEmitterComponent::GetCurrentName()
{
    // The function returns a reference, so the empty name needs an object that outlives the call.
    static const std::string kNone;
    return m_runtime && m_resource ? m_resource->GetName() : kNone;
}

bool cEmitterComponent::IsLooping()
{
    return m_runtime && m_runtime->loop;
}

// The factor is the wanted length over the runtime's duration: 4 seconds for a duration of 2 gives
// 2, and GetLength then returns 2 * 2 = 4.
void cEmitterComponent::SetSpeed(const std::string& name, float value)
{
    // A zero duration would give an infinite factor; such an emitter has nothing to pace.
    if (Matches(name) && m_runtime->duration > 0.0f)
        m_runtime->speedFactor = value / m_runtime->duration;
}

void cEmitterComponent::Update(float dt)
{
    cGameObject* owner = GetOwner();
    // m_skipNextUpdate starts true and is cleared below, so the first call passes no time to the
    // runtime.
    if (!m_skipNextUpdate && m_runtime && owner)
    {
        const cMatrix4& world = owner->GetTransform().m_world;
        cGameObject* reference = m_simOverParent ? Reference() : nullptr;
        // The inverse world matrix expresses the owner relative to the reference: without rotation
        // or scale, an owner at x 12 and a reference at x 10 give x 2. Draw applies the
        // reference's world matrix again, so the particles move along with it.
        if (reference)
            m_runtime->position = (world * reference->GetTransform().GetInverseWorld()).GetTranslation();
        else
            m_runtime->position = world.GetTranslation();
        m_runtime->Update(dt, owner->GetTransform().m_effectiveColor);
    }
    m_skipNextUpdate = false;
}

void cEmitterComponent::Draw()
{
    if (!m_runtime || !m_runtime->playing)
        return;
    if (m_simOverParent)
        if (cGameObject* reference = Reference())
            m_matrix = reference->GetTransform().m_world;
    if (cGraphicsTransforms* transforms = GetGraphicsTransforms())
        transforms->SetWorldMatrix(m_matrix);
    m_runtime->Draw();
}
