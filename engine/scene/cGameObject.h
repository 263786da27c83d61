#pragma once
// The node of every scene: a name, an owned ordered child list, a transform
// with inherited colour, visible and enabled flags with their effective
// values, properties by id, event handlers, at most one component and the
// animation facades. Child order is update, input and draw order.
//
// Child walks run over the vector in place: a walk sets the parent's
// children-unchanged flag first and stops as soon as a change of the list
// clears it. Objects are never deleted while their parent walks its children:
// DeleteLater marks them and the parent's next Update deletes them.

#include "foundation/SharedPtr.h"
#include "foundation/cRay.h"
#include "scene/cGameObjectAnimation.h"
#include "scene/cGameObjectHandle.h"
#include "scene/cGameObjectMotion.h"
#include "scene/cObjectHandler.h"
#include "scene/cPropertyContainer.h"
#include "scene/cRenderEntry.h"
#include "scene/cTransform.h"

#include <map>
#include <string>
#include <vector>

class cGameComponent;
class cCameraView;
class cSceneNode;

// Property and event ids fixed for the whole run.
enum eScenePropertyId
{
    spSort = 0,
    spVisible = 1,
    spOpaque = 2,
    spLightRec = 3,
    spCollision = 4,
    sp3d = 5,
    spShader = 6,
    spFilter = 7,
    spModel = 8,
    spIntensive = 9,
    spAlphaBlend = 10,
    spOnDelete = 11,
    spOnInput = 12,
};

// Writes the fixed ids into the property-name table (idempotent).
void FixScenePropertyIds();

class cGameObject
{
public:
    cGameObject(const std::string& name, cGameObject* parent);
    cGameObject(const cGameObject&) = delete;
    cGameObject& operator=(const cGameObject&) = delete;

    // Slots, in order. Derived types that override SetProperty or GetProperty add
    // `using cGameObject::SetProperty;` to keep the by-name forms visible.
    virtual bool SetProperty(int id, const std::string& text);
    virtual bool GetProperty(int id, std::string& text);
    virtual void OnLoaded() {}
    virtual void PrepareInput() {}
    // Invokes the "on_input" handler; true keeps the input steps from the subtree.
    virtual bool OnInput();
    virtual void OnEnabledChanged() {}
    virtual void SetModel(const std::string& name);
    virtual void OnParentChanged() {}
    virtual const char* GetTypeName() const { return "object"; }
    virtual ~cGameObject();
    virtual void Draw();
    virtual void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera);
    virtual void Update(float dt);
    virtual void DrawTree();
    virtual void PrepareMaterials();
    virtual void ReloadTextures();

    // Tree and lookups; names compare exactly.
    cGameObject* GetParent() const { return m_parent; }
    const std::vector<cGameObject*>& GetChildren() const { return m_children; }
    const std::string& GetName() const { return m_name; }
    cGameObject* FindChild(const std::string& name) const;
    // Depth-first pre-order over the descendants (not this object).
    cGameObject* FindChildRecursive(const std::string& name) const;
    void FindAllByName(std::vector<cGameObject*>& out, const std::string& name) const;
    template <class T>
    void FindAllByNameAs(std::vector<T*>& out, const std::string& name) const;
    void FindChildrenByName(std::vector<cGameObject*>& out, const std::string& name) const;
    // Appends every descendant whose name begins with the prefix, in tree order.
    void FindAllByNamePrefix(std::vector<cGameObject*>& out, const std::string& prefix) const;
    // "a/b": b among the direct children of the direct child a.
    cGameObject* FindChildByPath(const std::string& path) const;
    // prefix + N ("%i") for N = first, first + 1, ... until the first gap.
    void CollectNumberedChildren(std::vector<cGameObject*>& out, const std::string& prefix, int first) const;
    void CollectNumberedDescendants(std::vector<cGameObject*>& out, const std::string& prefix, int first) const;
    cGameObject* FindChildByProperty(const std::string& propertyName, const std::string& value) const;
    cGameObject* FindByPropertyRecursive(const std::string& propertyName, const std::string& value) const;

    // Null detaches. keepWorld keeps the place in the world, otherwise the local matrix.
    void SetParent(cGameObject* parent, bool keepWorld);
    void MoveInParent(bool toFront);
    void DeleteLater();
    bool IsDeleteLater() const { return m_deleteLater; }
    // This object and all its descendants.
    void SetSortOrder(int order);
    int GetSortOrder() const { return m_sortOrder; }

    // Properties and events by name.
    bool SetProperty(const std::string& name, const std::string& text);
    bool GetProperty(const std::string& name, std::string& text);
    cPropertyContainer& GetProperties() { return m_properties; }
    const cPropertyContainer& GetProperties() const { return m_properties; }
    void SetEventHandler(const std::string& eventName, const SharedPtr<cObjectHandler>& handler);
    // The handler slot of an event (created empty when missing); stays valid for the
    // object's life, so a form can keep it and fire whatever is bound later.
    SharedPtr<cObjectHandler>& GetEventSlot(const std::string& eventName);
    void FireEvent(const std::string& eventName);

    // Shorthands for the container's flags.
    bool IsVisible() const { return m_properties.IsVisible(); }
    void SetVisible(bool visible) { m_properties.SetVisible(visible); }
    bool IsEnabled() const { return m_properties.IsEnabled(); }
    void SetEnabled(bool enabled) { m_properties.SetEnabled(enabled); }

    cTransform& GetTransform() { return m_transform; }
    const cTransform& GetTransform() const { return m_transform; }
    void UpdateInheritedFlags(bool forceWorld, bool forceColour);
    // The scene's pick ray in this object's local space (direction not normalised).
    cRay GetLocalPickRay();
    bool HitTestRecursive();

    void DispatchInput(bool filtered);
    void Load(const cSceneNode& node);
    void CollectRenderablesEx(cRenderEntryList& entries, cCameraView*& camera, bool componentCondition);

    cGameComponent* GetComponent() const { return m_component; }
    int GetOutlineMode() const { return m_outlineMode; }
    void SetOutlineMode(int mode) { m_outlineMode = mode; }
    cGameObjectMotion& GetMotion() { return m_motion; }
    cGameObjectAnimation& GetAnimation() { return m_animation; }
    // A weak handle that reads null once this object is destroyed.
    cGameObjectHandle GetHandle();

protected:
    // Installed by the derived type, which owns the component and destroys it.
    void SetComponent(cGameComponent* component) { m_component = component; }

private:
    void RemoveChild(cGameObject* child);
    void InvokeHandler(int id);
    cGameObject* FindNumbered(const std::string& name, bool recursive) const;
    void LoadChildren(const cSceneNode& node);
    void SetMaterialsOpaque(bool opaque);

    cGameObject* m_parent = nullptr;
    std::vector<cGameObject*> m_children;
    bool m_childrenUnchanged = true;
    std::string m_name;
    int m_outlineMode = 0;
    std::map<int, SharedPtr<cObjectHandler>> m_eventHandlers;
    cPropertyContainer m_properties;
    cTransform m_transform;
    cGameComponent* m_component = nullptr;
    int m_sortOrder = 0;
    cGameObjectMotion m_motion;
    cGameObjectAnimation m_animation;
    bool m_deleteLater = false;
    // Made on the first GetHandle, cleared first thing in the destructor.
    std::shared_ptr<cGameObject*> m_aliveToken;
};

// A scene object shared by count; the last holder deletes it.
using SharedGameObjectPtr = SharedPtr<cGameObject>;

template <class T>
void cGameObject::FindAllByNameAs(std::vector<T*>& out, const std::string& name) const
{
    std::vector<cGameObject*> found;
    FindAllByName(found, name);
    for (cGameObject* object : found)
        if (T* typed = dynamic_cast<T*>(object))
            out.push_back(typed);
}

// Named property helpers: intern the name, then go through the container.
bool SetStringPropertyFromString(cGameObject* object, const std::string& name, const std::string& text);
bool SetStringPropertyFromCString(cGameObject* object, const std::string& name, const char* text);
bool SetStringPropertyFromString(cPropertyContainer& properties, const std::string& name, const std::string& text);
bool SetStringPropertyFromCString(cPropertyContainer& properties, const std::string& name, const char* text);
// Sets the named property of every other child of the object's parent: how
// a checked item of a radio group unchecks its siblings.
void SetSiblingsStringProperty(cGameObject* object, const std::string& name, const char* text);
// "" when nothing is stored.
std::string GetStringProperty(cGameObject* object, const std::string& name);
// Stored as UTF-8.
bool SetWideStringProperty(cPropertyContainer& properties, const std::string& name, const std::u16string& value);
bool SetWideStringProperty(cGameObject* object, const std::string& name, const std::u16string& value);
