/*
 * Steps a named animation through its timed frames and draws the owner with the mesh range and
 * texture of the current one. SetModel loads the resource with its textures and materials, Play
 * picks an animation in it, and Update counts down the step's remaining time, moves on and calls
 * ApplyFrame. ApplyFrame copies the frame's box into the owner's local bounds, which the ray tests
 * read back. SetModel has to come before Play, because Play looks the name up in the loaded
 * resource.
 */
#include "scene/cTextureAnimationComponent.h"

#include "graphics/cCollisionShape.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cMaterial.h"
#include "scene/cGameObject.h"

#include <algorithm>

cTextureAnimationComponent::cTextureAnimationComponent()
{
    m_box = cBox3(cVector3(), cVector3());
}

cTextureAnimationComponent::~cTextureAnimationComponent()
{
    SetOwner(nullptr);
    m_materials.clear();
    m_textures.clear();
}

void cTextureAnimationComponent::SetOwner(cGameObject* owner)
{
    // The old owner's shape is released before the base class changes the owner, while GetOwner
    // still returns the old one. A custom shape that is no longer this component is left in place.
    if (cGameObject* old = GetOwner())
    {
        cCollisionShape* shape = old->GetTransform().m_shape.GetShape();
        if (shape && shape->GetCustom() == this)
            shape->InitCustom(nullptr);
    }
    cGameComponent::SetOwner(owner);
    if (owner && owner->GetTransform().m_shape.GetShape())
        owner->GetTransform().m_shape.GetShape()->InitCustom(this);
}

float cTextureAnimationComponent::GetLength()
{
    return m_current ? m_current->length : 0.0f;
}

float cTextureAnimationComponent::GetTime()
{
    // Reads 0 while stopped, although m_time keeps its value for a later Restart.
    return m_playing ? m_time : 0.0f;
}

void cTextureAnimationComponent::SetModel(const std::string& name)
{
    // m_current points at an animation of the old resource, so it is cleared before that resource
    // is replaced.
    m_current = nullptr;
    m_materials.clear();
    m_textures.clear();
    m_resource.SetByName(name);
    if (cResourceTextureAnimation* r = m_resource.Get())
    {
        for (const std::string& textureName : r->GetTextureNames())
        {
            m_textures.emplace_back();
            m_textures.back().SetByName(textureName);
            cResource* texture = m_textures.back().Get();
            if (texture)
                texture->AddRef(); // the material takes this reference
            // Pushed even when the texture is missing, so that m_materials and m_textures keep the
            // same indices; Draw checks an index against one and uses it on the other.
            m_materials.push_back(cMaterial::CreateForTexture(texture));
        }
    }
    m_forward = true;
    m_playing = false;
    m_name.clear();
    m_step = 0;
    m_time = 0.0f;
    m_frame = 0;
    m_timeLeft = 0.0f;
    m_loop = false;
}

void cTextureAnimationComponent::Play(const std::string& name)
{
    cResourceTextureAnimation* r = m_resource.Get();
    if (!r || name.empty())
        return;
    // An unknown name or an animation without steps leaves whatever is playing untouched. A valid
    // name starts from step 0, even if it is already the current one.
    const sTextureAnimation* anim = r->GetAnimation(name);
    if (!anim || anim->steps.empty())
        return;
    m_name = name;
    m_time = 0.0f;
    m_step = 0;
    m_current = anim;
    m_loop = anim->loop;
    m_frame = anim->steps[0].frame;
    m_timeLeft = anim->steps[0].duration;
    m_forward = m_playing = true;
    ApplyFrame();
}

void cTextureAnimationComponent::Restart()
{
    // Continues from the kept step and remaining time; only Play goes back to the start.
    if (m_current)
        m_playing = true;
}

void cTextureAnimationComponent::SetLoop(const std::string& name, bool loop)
{
    if (cResourceTextureAnimation* r = m_resource.Get())
        r->SetLoop(name, loop);
    // m_loop is the copy Play took from the resource, so the current animation needs it changed
    // here as well.
    if (name == m_name)
        m_loop = loop;
}

bool cTextureAnimationComponent::IsPlaying(const std::string& name)
{
    return m_playing && m_current && m_name == name;
}

bool cTextureAnimationComponent::IsCurrent(const std::string& name)
{
    return m_current && m_name == name;
}

// At most one step per update: the overshoot below 0 is dropped.
void cTextureAnimationComponent::Update(float dt)
{
    if (!m_resource || !m_playing || !m_current)
        return;
    m_timeLeft -= dt;
    m_time += dt;
    if (m_timeLeft > 0.0f)
        return;
    // With steps of 0.1 s and dt 0.25 the remaining time falls to -0.15, yet only one step is
    // taken and the countdown starts again at that step's full duration.
    if (m_step + 1 < m_current->steps.size())
    {
        ++m_step;
    }
    else if (m_loop)
    {
        m_step = 0;
        m_time = 0.0f;
    }
    else
    {
        // The step and frame stay as they are, so the last frame remains on screen after the end.
        m_playing = false;
        return;
    }
    m_frame = m_current->steps[m_step].frame;
    m_timeLeft = m_current->steps[m_step].duration;
    ApplyFrame();
}

void cTextureAnimationComponent::SetTime(float t)
{
    if (!m_resource || !m_current)
        return;
    const std::vector<sTextureAnimationStep>& steps = m_current->steps;
    const float length = m_current->length;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    t = std::clamp(t, 0.0f, std::max(length, 0.0f));
    m_time = t;
    // Needs the steps in ascending endTime order. Finds the first step that ends at or after t:
    // with ends 0.1, 0.2 and 0.3, t = 0.15 gives index 1.
    auto found = std::lower_bound(steps.begin(), steps.end(), t,
                                  [](const sTextureAnimationStep& s, float v) { return s.endTime < v; });
    if (t + 0.0001f <= 0.0f)
    {
        m_step = 0;
        m_timeLeft = 0.0f;
    }
    else if (length > t - 0.0001f && found != steps.end())
    {
        m_step = uint32_t(found - steps.begin());
        m_timeLeft = found->duration - (found->endTime - t);
    }
    else
    {
        m_step = uint32_t(steps.size() - 1);
        m_timeLeft = steps.back().duration;
    }
    // Update returns at once when not playing, so the flag is raised for this call and then
    // restored; seeking does not start a stopped animation.
    const bool playing = m_playing;
    m_playing = true;
    Update(0.0f);
    m_playing = playing;
}

void cTextureAnimationComponent::SetProgress(float fraction)
{
    if (m_current)
        SetTime(fraction * m_current->length);
}

void cTextureAnimationComponent::SetSpeed(const std::string& name, float value)
{
    if (cResourceTextureAnimation* r = m_resource.Get())
        r->SetLength(name, value);
}

void cTextureAnimationComponent::ApplyFrame()
{
    const sTextureAnimationFrame* frame = m_resource ? m_resource->GetFrame(m_frame) : nullptr;
    cGameObject* owner = GetOwner();
    // Without a frame or an owner the previous box stays in force.
    if (!frame || !owner)
        return;
    m_box = cBox3(cVector3(frame->box[0], frame->box[1], frame->box[2]),
                  cVector3(frame->box[3], frame->box[4], frame->box[5]));
    owner->GetTransform().m_localBounds = m_box;
    // Makes the owner's world bounds follow the new local box.
    owner->GetTransform().m_boundsDirty = true;
}

const cBox3* cTextureAnimationComponent::GetBox()
{
    static const cBox3 zero{cVector3{}, cVector3{}};
    return m_resource ? &m_box : &zero;
}

bool cTextureAnimationComponent::HitTest(const cRay& ray)
{
    cGameObject* owner = GetOwner();
    // The bounds are local, so the ray has to be given in the owner's own space.
    return owner && owner->GetTransform().m_localBounds.IntersectRay(ray);
}

bool cTextureAnimationComponent::IntersectRay(const cRay& ray, cVector3& point)
{
    cGameObject* owner = GetOwner();
    float t = 0.0f;
    if (!owner || !owner->GetTransform().m_localBounds.RayDistance(ray, t))
        return false;
    const float length = ray.direction.Length();
    if (length <= 0.0f)
        return false;
    // t is taken as a distance, so it is divided by the direction's length. With direction (0, 0,
    // 2) and t = 6 the factor is 3, and the point lies 6 units from the origin.
    point = ray.origin + ray.direction * (t / length);
    return true;
}

void cTextureAnimationComponent::Draw()
{
    cResourceTextureAnimation* r = m_resource.Get();
    const sTextureAnimationFrame* frame = r ? r->GetFrame(m_frame) : nullptr;
    cGraphics* graphics = cGraphics::Current();
    cGameObject* owner = GetOwner();
    // The order matters: r is dereferenced last, since a non-null frame already proves that r is
    // not null.
    if (!frame || frame->texture >= m_textures.size() || !graphics || !owner || !r->GetVertexBuffer())
        return;
    r->GetIndexBuffer()->SetCurrent();
    r->GetVertexBuffer()->Bind();
    const cColorRGBA& c = owner->GetTransform().m_effectiveColor;
    cMaterial::SetCurrentColor(c.r, c.g, c.b, c.a);
    if (cGraphicsTransforms* transforms = GetGraphicsTransforms())
        transforms->SetWorldMatrix(owner->GetTransform().m_world);
    cMaterial* material = m_materials[frame->texture].Get();
    material->Begin();
    // The last argument is a triangle count: 6 indices make 2 triangles.
    graphics->DrawIndexed(0, r->GetVertexBuffer()->GetCount(), frame->firstIndex, frame->indexCount / 3);
    material->End();
    graphics->SetIndexedVertexBlend(false);
}
