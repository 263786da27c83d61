/*
 * Forwards motion calls to the model's animation controller, guarding against a model that has
 * none. The controller is fetched from m_model on every call and never stored, so a change of
 * model needs no extra step here. Update advances a playing controller and poses a resting one
 * again after its vertex data is lost.
 */
#include "scene/cModelMotionComponent.h"

#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cModelAnimController.h"
#include "scene/cGameObject.h"

float cModelMotionComponent::GetLength()
{
    return Controller() ? Controller()->GetLength() : 0.0f;
}

float cModelMotionComponent::GetTime()
{
    return Controller() ? Controller()->GetTime() : 0.0f;
}

void cModelMotionComponent::PlayClip(const std::string& name, float fade)
{
    if (Controller())
        Controller()->Play(0, cPlayRequest{1.0f, name, fade, fade, false});
}

void cModelMotionComponent::SetLoop(const std::string& name, bool loop)
{
    if (Controller())
        Controller()->SetClipLoop(name, loop);
}

void cModelMotionComponent::SetTime(float seconds)
{
    if (Controller())
        Controller()->SetTime(seconds);
}

void cModelMotionComponent::Stop()
{
    if (Controller())
        Controller()->Stop(0);
}

bool cModelMotionComponent::IsAnyPlaying()
{
    return Controller() && Controller()->IsPlaying();
}

bool cModelMotionComponent::IsPlaying(const std::string& name)
{
    // IsAnyPlaying has already shown that the controller exists, so it can be used directly here.
    // A clip that is current but stopped answers false.
    return IsAnyPlaying() && Controller()->GetClipName() == name;
}

bool cModelMotionComponent::IsLooping()
{
    return Controller() && Controller()->IsLooping();
}

void cModelMotionComponent::Update(float dt)
{
    cModelAnimController* controller = Controller();
    if (!controller)
        return;
    // A resting controller gets no step, so vertex data lost from the model's own buffer would
    // stay lost. The zero step in the second branch restores the pose without moving time; an
    // empty clip name means there is no pose to restore.
    if (controller->IsPlaying())
        controller->Update(dt);
    else if (m_model.GetOwnVertexBuffer() && m_model.GetOwnVertexBuffer()->IsContentLost() &&
             !controller->GetClipName().empty())
        controller->Update(0.0f);  // the recreated copy needs its pose again
}

void cModelMotionComponent::SetSpeed(const std::string& name, float value)
{
    // The value is handed on as the clip's length, not as a rate.
    if (Controller())
        Controller()->SetClipLength(name, value);
}

void cModelMotionComponent::SetTextureOffset(float u, float v)
{
    m_model.SetTextureOffset(u, v);
}

void cModelMotionComponent::SetOwnerBoundsFromMesh()
{
    cGameObject* owner = GetOwner();
    if (!owner)
        return;
    cTransform& transform = owner->GetTransform();
    const gscene::sMesh* mesh = m_model.GetMeshObject();
    if (mesh)
        transform.m_localBounds = cBox3(cVector3(mesh->boxMin[0], mesh->boxMin[1], mesh->boxMin[2]),
                                        cVector3(mesh->boxMax[0], mesh->boxMax[1], mesh->boxMax[2]));
    else
        transform.m_localBounds = cBox3::Empty();
    // Set in both cases: switching to no mesh changes the bounds as much as a new box does.
    transform.m_boundsDirty = true;
}
