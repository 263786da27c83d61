/*
 * Answers queries and applies commands on motions by walking an object's subtree and calling the
 * components found there. One helper does the walking: queries over the visible scope stop at the
 * first component that says yes, while commands and the length and time queries go through the
 * whole subtree. GetProgress and SetTime both divide by the named length. Nothing is cached here,
 * so answers follow the components' state at the time of the call.
 */
#include "scene/cGameObjectMotion.h"

#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"

#include <algorithm>

namespace {

// Runs fn on the component of every object of the scope that has one; fn
// returns true to stop the walk.
template <class Fn>
bool AnyComponent(cGameObject* root, bool visibleOnly, Fn&& fn)
{
    // Only children are tested for visibility, so an invisible owner still has its own component
    // asked; a hidden child cuts off its whole branch.
    return subtree::Any(root, visibleOnly, [&](cGameObject* object) {
        cGameComponent* component = object->GetComponent();
        return component && fn(component);
    });
}

template <class Fn>
void EachComponent(cGameObject* root, Fn&& fn)
{
    AnyComponent(root, false, [&](cGameComponent* component) {
        fn(component);
        return false;
    });
}

template <class Fn>
float MaxOverComponents(cGameObject* root, Fn&& fn)
{
    // Starting at 0 gives the answer for a subtree without components and means a negative value
    // is never returned.
    float best = 0.0f;
    EachComponent(root, [&](cGameComponent* component) { best = std::max(best, fn(component)); });
    return best;
}

// GetCurrentName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

cGameComponent* cGameObjectMotion::OwnComponent() const
{
    return m_owner->GetComponent();
}

const std::string& cGameObjectMotion::GetCurrentName() const
{
    cGameComponent* component = OwnComponent();
    return component ? component->GetCurrentName() : kEmpty;
}

bool cGameObjectMotion::IsPlayingOwn(const std::string& name) const
{
    cGameComponent* component = OwnComponent();
    return component && component->IsPlaying(name);
}

void cGameObjectMotion::SetTimeIfCurrent(const std::string& name, float seconds)
{
    cGameComponent* component = OwnComponent();
    if (component && component->IsCurrent(name))
        component->SetTime(seconds);
}

bool cGameObjectMotion::IsPlaying(const std::string& name) const
{
    return AnyComponent(m_owner, true, [&](cGameComponent* c) { return c->IsPlaying(name); });
}

bool cGameObjectMotion::IsLooping(const std::string& name) const
{
    // Both tests must hold on the same component; one that plays the name and another that loops
    // something else don't add up to true.
    return AnyComponent(m_owner, true, [&](cGameComponent* c) { return c->IsPlaying(name) && c->IsLooping(); });
}

bool cGameObjectMotion::IsAnyPlaying() const
{
    return AnyComponent(m_owner, true, [](cGameComponent* c) { return c->IsAnyPlaying(); });
}

float cGameObjectMotion::GetMaxLength() const
{
    return MaxOverComponents(m_owner, [](cGameComponent* c) { return c->IsAnyPlaying() ? c->GetLength() : 0.0f; });
}

float cGameObjectMotion::GetLength(const std::string& name) const
{
    return MaxOverComponents(m_owner, [&](cGameComponent* c) { return c->IsCurrent(name) ? c->GetLength() : 0.0f; });
}

float cGameObjectMotion::GetMaxTime() const
{
    return MaxOverComponents(m_owner, [](cGameComponent* c) { return c->IsAnyPlaying() ? c->GetTime() : 0.0f; });
}

float cGameObjectMotion::GetTime(const std::string& name) const
{
    return MaxOverComponents(m_owner,
                             [&](cGameComponent* c) { return c->GetCurrentName() == name ? c->GetTime() : 0.0f; });
}

float cGameObjectMotion::GetProgress(const std::string& name) const
{
    // Length and time are separate maxima and may come from different components: lengths 2 and 4
    // with times 2 and 1 give 2 / 4 = 0.5.
    const float length = GetLength(name);
    return length != 0.0f ? GetTime(name) / length : 0.0f;
}

void cGameObjectMotion::Play(const std::string& name)
{
    EachComponent(m_owner, [&](cGameComponent* c) { c->Play(name); });
}

void cGameObjectMotion::SetLoop(const std::string& name, bool loop)
{
    EachComponent(m_owner, [&](cGameComponent* c) { c->SetLoop(name, loop); });
}

void cGameObjectMotion::SetSpeed(const std::string& name, float speed)
{
    EachComponent(m_owner, [&](cGameComponent* c) { c->SetSpeed(name, speed); });
}

void cGameObjectMotion::StopAll()
{
    EachComponent(m_owner, [](cGameComponent* c) { c->Stop(); });
}

void cGameObjectMotion::StopIfCurrent(const std::string& name)
{
    EachComponent(m_owner, [&](cGameComponent* c) {
        if (c->IsCurrent(name))
            c->Stop();
    });
}

void cGameObjectMotion::RestartIfCurrent(const std::string& name)
{
    EachComponent(m_owner, [&](cGameComponent* c) {
        if (c->IsCurrent(name))
            c->Restart();
    });
}

void cGameObjectMotion::SetProgressAll(float fraction)
{
    EachComponent(m_owner, [&](cGameComponent* c) { c->SetProgress(fraction); });
}

void cGameObjectMotion::SetProgress(const std::string& name, float fraction)
{
    EachComponent(m_owner, [&](cGameComponent* c) {
        if (c->IsCurrent(name))
            c->SetProgress(fraction);
    });
}

void cGameObjectMotion::SetForward(bool forward)
{
    EachComponent(m_owner, [&](cGameComponent* c) { c->SetForward(forward); });
}

void cGameObjectMotion::SetForwardIfCurrent(const std::string& name, bool forward)
{
    EachComponent(m_owner, [&](cGameComponent* c) {
        if (c->IsCurrent(name))
            c->SetForward(forward);
    });
}

void cGameObjectMotion::SetTime(const std::string& name, float seconds)
{
    // The longest matching motion sets the scale and every match gets the same fraction: with
    // lengths 2 and 4, 1 second becomes 0.25 for both. Length 0 also covers a name that is current
    // nowhere, and the test prevents a division by zero.
    const float length = GetLength(name);
    if (length != 0.0f)
        SetProgress(name, seconds / length);
}
