/*
 * Walks a scene object's parents or children and reads or changes what it finds there: visible
 * flags, world bounds, click enabling and property text. The downward walks recurse, one call
 * level per depth of the tree, and take children in list order. Nothing is remembered between
 * calls.
 */
#include "scene/ObjectTreeUtils.h"

#include "foundation/cBox3.h"
#include "foundation/cPropertyNameTable.h"
#include "graphics/cModelInstance.h"
#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"

namespace
{
constexpr float kHugeBoundsDiagonalSq = 1e30f;

void CollectByPropertyId(const cGameObject* object, std::vector<cGameObject*>& out, int id, const std::string& value)
{
    std::string text;
    for (cGameObject* child : object->GetChildren())
    {
        // Cleared for each child, so a lookup that writes nothing cannot leave the previous
        // sibling's text to be compared.
        text.clear();
        child->GetProperties().GetProperty(id, text);
        if (text == value)
            out.push_back(child);
        CollectByPropertyId(child, out, id, value);
    }
}
} // namespace

cGameObject* ShowUpToHiddenRoot(cGameObject* object, bool visible)
{
    if (!object)
        return nullptr;
    cGameObject* node = object;
    // Take a hidden A, its hidden child B and B's child C. Called on C with true, the loop shows
    // C, then B, and stops at A, which has no parent and is returned still hidden. With false it
    // only climbs past visible parents, and the object alone is changed.
    while (node->GetParent() && node->GetParent()->IsVisible() != visible)
    {
        if (visible)
            node->SetVisible(true);
        node = node->GetParent();
    }
    object->SetVisible(visible);
    return node;
}

void SetObjectVisible(cGameObject* object, bool visible)
{
    if (object)
        object->SetVisible(visible);
}

void AccumulateChildBounds(cGameObject* object, cBox3& box)
{
    if (!object)
        return;
    for (cGameObject* child : object->GetChildren())
    {
        if (child->IsDeleteLater())
            continue;
        cTransform& transform = child->GetTransform();
        // Stale bounds are refreshed before they are read. The box is not reset here, so the
        // caller chooses what it starts from.
        if (transform.m_boundsDirty)
            transform.UpdateWorldBounds();
        const cBox3& bounds = transform.m_worldBounds;
        // A child without a component adds no box, yet its own children are still visited.
        if (child->GetComponent() && (bounds.max - bounds.min).LengthSq() < kHugeBoundsDiagonalSq)
            box.GrowBy(bounds);
        AccumulateChildBounds(child, box);
    }
}

void SetClickEnable(cGameObject* object, bool enable)
{
    SetStringPropertyFromCString(object, "click_enable", enable ? "true" : "false");
}

bool IsClickEnabled(cGameObject* object)
{
    return object && GetStringProperty(object, "click_enable") == "true";
}

void SetClickEnableRecursive(cGameObject* object, bool enable)
{
    if (!object)
        return;
    SetClickEnable(object, enable);
    for (cGameObject* child : object->GetChildren())
        SetClickEnableRecursive(child, enable);
}

bool IsMouseOverObject(cGameObject* object)
{
    if (!object)
        return false;
    const cBox3& box = object->GetTransform().m_localBounds;
    return !box.IsEmpty() && box.IntersectRay(object->GetLocalPickRay());
}

bool IsPickRayOnObjectShape(cGameObject* object)
{
    if (!object)
        return false;
    const cCollisionShapeHolder& shape = object->GetTransform().m_shape;
    return shape.IsValid() && shape.HitTest(object->GetLocalPickRay());
}

void CollectObjectsByProperty(cGameObject* object, std::vector<cGameObject*>& out, const std::string& property,
                              const std::string& value)
{
    if (object)
        CollectByPropertyId(object, out, GetPropertyId(property), value);
}

bool PushUniqueByName(std::vector<cGameObject*>& objects, cGameObject* object)
{
    if (!object)
        return false;
    for (const cGameObject* listed : objects)
        if (listed->GetName() == object->GetName())
            return false;
    objects.push_back(object);
    return true;
}

bool SetFirstStageTexture(cGameObject* object, cResource* texture)
{
    cGameComponent* component = object ? object->GetComponent() : nullptr;
    cModelInstance* model = component ? component->GetModelInstance() : nullptr;
    // Only part 0 counts: a model whose material sits on part 1 alone gives false. The part count
    // is tested first, so HasMaterial(0) is asked only of an existing part.
    if (!model || model->GetPartCount() == 0 || !model->HasMaterial(0))
        return false;
    model->SetStageTexture(0, 0, texture);
    return true;
}
