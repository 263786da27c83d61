/*
 * Hands the resource name to an animation component and copies the resulting box into the object's
 * transform.
 */
#include "scene/cGameTextureAnimation.h"

#include "foundation/PropertyBinding.h"

cGameTextureAnimation::cGameTextureAnimation(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent)
{
    m_animation.SetOwner(this);
    SetComponent(&m_animation);
    BindStringPropertyMethods(GetProperties().GetBindings(), "source", this, nullptr,
                              &cGameTextureAnimation::SetSource);
}

cGameTextureAnimation::~cGameTextureAnimation()
{
    // The component is a member and is destroyed before the base class, so the base must drop its
    // pointer here.
    SetComponent(nullptr);
}

void cGameTextureAnimation::SetSource(const std::string& name)
{
    m_animation.SetModel(name);
    m_animation.UpdateOwnerBounds();
    cTransform& transform = GetTransform();
    // The current frame's box; without a resource nothing is shown.
    transform.m_localBounds = m_animation.GetResource() ? *m_animation.GetBox() : cBox3::Empty();
    // Bounds derived from the old box are now out of date.
    transform.m_boundsDirty = true;
}
