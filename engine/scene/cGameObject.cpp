/*
 * Implements the scene node: building and tearing down the tree, lookups, properties and events,
 * and the per-frame passes for inherited state, update, input and render collection. Loading
 * builds an object from its node record and then its children the same way, so a subtree is
 * complete before its parent's OnLoaded runs. Names of properties and events share one id space:
 * the id picks a built-in case, the component or an entry in the handler map. Update and
 * DispatchInput walk the live child vector and rely on the children-unchanged flag, which
 * RemoveChild, SetParent and MoveInParent clear on the parent whose list they change.
 */
#include "scene/cGameObject.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "foundation/VectorUtils.h"
#include "foundation/cPropertyNameTable.h"
#include "scene/ISceneHooks.h"
#include "scene/ModelPartsView.h"
#include "scene/cGameComponent.h"
#include "scene/cSceneNodeView.h"

#include <algorithm>

// Gives each name its array index as id, so the table and eScenePropertyId must stay in step:
// "collision" is at index 4 and spCollision is 4.
void FixScenePropertyIds()
{
    // Thirteen names for ids 0 to 12. The loop below runs to spOnInput, so a new last id needs
    // both a name here and a new loop end.
    static const char* const kNames[] = {"sort",  "visible",   "opaque",    "light_rec",   "collision",
                                         "3d",    "shader",    "filter",    "model",       "intensive",
                                         "alpha_blend", "on_delete", "on_input"};
    cPropertyNameTable* table = GetPropertyNameTable();
    for (int id = 0; id <= spOnInput; ++id)
        table->SetFixedId(kNames[id], id);
}

// Leaves the object attached and with current effective values, so it can be queried before the
// next frame pass. OnParentChanged, reached through SetParent, runs as the base version here
// because the derived part does not exist yet.
cGameObject::cGameObject(const std::string& name, cGameObject* parent)
    : m_name(name), m_properties(this), m_motion(this), m_animation(this)
{
    // Objects may exist before the scene manager, and the name table may have
    // been rebuilt after a teardown; the fixed names must map to their ids.
    if (GetPropertyNameTable()->Find("on_input") != spOnInput)
        FixScenePropertyIds();
    if (parent)
        SetParent(parent, false);
    // Forced, since nothing has been computed yet and the inherited values depend on the parent
    // attached just above.
    UpdateInheritedFlags(true, true);
}

// Teardown order matters: handles go null first, then the delete handler runs while name, parent,
// children and properties are still in place, then the object leaves the tree and the scene's
// lists, and only then are its own parts released. The derived part is already gone, so virtual
// calls from here reach the cGameObject versions.
cGameObject::~cGameObject()
{
    if (m_aliveToken)
        *m_aliveToken = nullptr;
    InvokeHandler(spOnDelete);
    // Takes this object out of the parent's list and clears the parent's flag, so a walk running
    // there stops instead of using a stale index.
    SetParent(nullptr, false);
    if (ISceneHooks* hooks = GetSceneHooks())
    {
        // The scene must drop its references here, or it would keep pointers to a destroyed
        // object.
        hooks->RemoveModal(this);
        hooks->RemoveDeferredFor(this);
    }
    m_animation.ReleasePlayer();
    m_transform.m_shape.Release();
    m_properties.ClearBindings();
    m_eventHandlers.clear();
    m_name.clear();
    // Last child first; each child's destructor detaches it from this list.
    while (!m_children.empty())
    {
        // With three children the delete normally brings the size from 3 to 2 by itself. If the
        // size has not changed, the entry is popped by hand, so the loop cannot delete the same
        // pointer twice.
        const size_t before = m_children.size();
        cGameObject* child = m_children.back();
        delete child;
        if (m_children.size() == before)
            m_children.pop_back();
    }
}

// All handles share one token that holds this object's address. The destructor writes null into
// the token, which every handle then sees, even those that outlive the object.
cGameObjectHandle cGameObject::GetHandle()
{
    if (!m_aliveToken)
        m_aliveToken = std::make_shared<cGameObject*>(this);
    return cGameObjectHandle(m_aliveToken);
}

// ---------------------------------------------------------------- slots

bool cGameObject::SetProperty(int id, const std::string& text)
{
    // True means the id was handled, not that the text was valid. Ids without a case here go to
    // the component, and without a component they are reported as unhandled.
    switch (id)
    {
    case spSort:
        m_sortOrder = ParseInt(text);
        return true;
    case spVisible:
        m_properties.SetVisible(ParseBoolValue(text));
        return true;
    case spOpaque:
    {
        // Kept in two places: the flag decides the sort key in CollectRenderablesEx, and the
        // materials of the current model get their own copy.
        const bool opaque = ParseBoolValue(text);
        m_properties.SetFlag(ofOpaque, opaque);
        SetMaterialsOpaque(opaque);
        return true;
    }
    case spLightRec:
        m_properties.SetFlag(ofLightRec, ParseBoolValue(text));
        return true;
    case spCollision:
        // When the shape does not load, the earlier bounds stay and the call still counts as
        // handled.
        if (m_transform.m_shape.Load(text))
        {
            m_transform.m_localBounds = m_transform.m_shape.GetBounds();
            m_transform.m_boundsDirty = true;
        }
        return true;
    default:
        return m_component && m_component->SetProperty(id, text);
    }
}

bool cGameObject::GetProperty(int id, std::string& text)
{
    // Only these four values are read back from the object itself. Any other id, spCollision
    // included, is asked of the component.
    switch (id)
    {
    case spSort:
        text = IntToString(m_sortOrder);
        return true;
    case spVisible:
        text = BoolToString(m_properties.IsVisible());
        return true;
    case spOpaque:
        text = BoolToString(m_properties.HasFlag(ofOpaque));
        return true;
    case spLightRec:
        text = BoolToString(m_properties.HasFlag(ofLightRec));
        return true;
    default:
        return m_component && m_component->GetProperty(id, text);
    }
}

// Reaches only the model that is set at the time of the call, which is why Load sets the model
// before it applies the properties. Parts without a material are skipped.
void cGameObject::SetMaterialsOpaque(bool opaque)
{
    if (!m_component)
        return;
    iModelParts* parts = GetModelParts(m_component->GetModelInstance());
    if (!parts)
        return;
    for (int part = 0; part < parts->GetPartCount(); ++part)
        if (parts->HasMaterial(part))
            parts->SetMaterialFlags(part, 1u, opaque);
}

// The handler has no say in filtering: the result is false in any case, so the children still get
// their input steps. A derived type returns true to hold them back.
bool cGameObject::OnInput()
{
    InvokeHandler(spOnInput);
    return false;
}

void cGameObject::SetModel(const std::string& name)
{
    if (m_component)
        m_component->SetModel(name);
}

// Draws this object alone; children get their own entries in CollectRenderables. The outline in
// mode 2 is drawn even when there is no component.
void cGameObject::Draw()
{
    if (m_properties.HasFlag(ofHidden))
        return;
    if (m_component)
        m_component->Draw();
    if (m_outlineMode == 2)
        if (ISceneHooks* hooks = GetSceneHooks())
            hooks->DrawOutline(m_transform.m_localBounds, m_transform.m_world, this);
}

void cGameObject::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    CollectRenderablesEx(entries, camera, true);
}

// Adds an entry for this object when it has something to draw, then asks the children. Both early
// returns come before the child walk, so a hidden or fully transparent object removes its whole
// subtree from the frame.
void cGameObject::CollectRenderablesEx(cRenderEntryList& entries, cCameraView*& camera, bool componentCondition)
{
    if (m_properties.HasFlag(ofHidden))
        return;
    const float alpha = m_transform.GetEffectiveAlpha();
    // An outline keeps a transparent object in the list, and with it the walk into its children.
    if (alpha <= 0.0001f && m_outlineMode == 0)
        return;
    // With componentCondition false a component alone is not enough; the object then needs the
    // always-collect flag or an outline.
    if ((componentCondition && m_component) || m_properties.HasFlag(ofAlwaysCollect) || m_outlineMode != 0)
    {
        cRenderEntry entry{this, camera, 0};
        // Alpha must be exactly 1. An opaque object faded to 0.99 keeps sort key 0, because it now
        // has to blend with what lies behind it.
        if (m_properties.HasFlag(ofOpaque) && alpha == 1.0f)
            entry.sortKey |= cRenderEntry::kOpaqueKey;
        entries.push_back(entry);
    }
    // The camera is passed by reference, so an override that replaces it changes it for the
    // siblings that follow as well.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->IsVisible())
            m_children[i]->CollectRenderables(entries, camera);
}

// Runs the component, then the animation player, then the children, so children update after their
// parent's animation has advanced. Children marked by DeleteLater are deleted in this walk.
void cGameObject::Update(float dt)
{
    if (m_component)
        m_component->Update(dt);
    if (m_animation.GetPlayer() && m_animation.IsPlayerPlaying())
        m_animation.UpdatePlayer(dt);

    m_childrenUnchanged = true;
    for (size_t i = 0; i < m_children.size();)
    {
        cGameObject* child = m_children[i];
        // Tested before visibility, so an invisible child that is marked is deleted too. With
        // children A, B, C and B marked, the erase leaves A, C and index 1 now names C, hence the
        // continue without an increment.
        if (child->m_deleteLater)
        {
            // Taken out first, so the child's own detaching finds nothing to change;
            // the walk goes on with the element that moved into its place.
            m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
            delete child;
            // The delete handler or the child's destructor may have changed this list. The index
            // is then no longer reliable, and the remaining children wait for the next Update.
            if (!m_childrenUnchanged)
                break;
            continue;
        }
        if (child->IsVisible())
        {
            child->Update(dt);
            if (!m_childrenUnchanged)
                break;
        }
        ++i;
    }
}

// Draws at once in tree order, without render entries. It looks only at visibility, not at the
// hidden flag, alpha or outline mode.
void cGameObject::DrawTree()
{
    if (!IsVisible())
        return;
    if (m_component)
        m_component->Draw();
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->IsVisible())
            m_children[i]->DrawTree();
}

// Visits invisible children as well, so their materials are ready when they are shown later.
void cGameObject::PrepareMaterials()
{
    if (m_component)
        m_component->PrepareMaterials();
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->PrepareMaterials();
}

// Covers this object's component only; unlike PrepareMaterials it does not go down to the
// children.
void cGameObject::ReloadTextures()
{
    if (m_component)
        m_component->ReloadTextures();
}

// ---------------------------------------------------------------- tree

void cGameObject::RemoveChild(cGameObject* child)
{
    // The flag is cleared only when something was really removed. Update depends on this: it
    // erases a child before deleting it, so the child's own detaching does not stop the walk.
    if (EraseFromPtrVector(m_children, child))
        m_childrenUnchanged = false;
}

// Moves the object between child lists and keeps the transform's parent link in step with
// m_parent. Setting the same parent again does nothing and does not call OnParentChanged.
void cGameObject::SetParent(cGameObject* parent, bool keepWorld)
{
    if (parent == m_parent)
        return;
    // Starts at the new parent itself, so making an object its own parent is refused as well. A
    // cycle would make the recursive walks endless.
    for (const cGameObject* p = parent; p; p = p->m_parent)
        if (p == this)
        {
            DK_ERROR("SetParent: %s would become its own ancestor", m_name.c_str());
            return;
        }
    // Copied before the links change, because afterwards the world place would be worked out from
    // the new parent.
    const cMatrix4 world = m_transform.m_world;
    if (m_parent)
    {
        m_parent->RemoveChild(this);
        m_transform.m_parent = nullptr;
    }
    m_parent = parent;
    if (parent)
    {
        if (std::find(parent->m_children.begin(), parent->m_children.end(), this) == parent->m_children.end())
            parent->m_children.push_back(this);
        // Appending can move the vector's storage and adds a child that a running walk did not
        // expect, so such a walk must stop.
        parent->m_childrenUnchanged = false;
        m_transform.m_parent = &parent->m_transform;
    }
    // Has to follow the new parent link: the local matrix that gives the same world place depends
    // on the parent.
    if (keepWorld)
        m_transform.SetWorldMatrix(world);
    m_transform.m_worldDirty = true;
    OnParentChanged();
}

// Since child order is also processing order, moving to the front makes the object the first to
// update and get input, and moving to the back the last.
void cGameObject::MoveInParent(bool toFront)
{
    if (!m_parent)
        return;
    m_parent->RemoveChild(this);
    auto& siblings = m_parent->m_children;
    siblings.insert(toFront ? siblings.begin() : siblings.end(), this);
    m_parent->m_childrenUnchanged = false;
}

void cGameObject::DeleteLater()
{
    cSceneLockGuard lock;
    m_deleteLater = true;
}

void cGameObject::SetSortOrder(int order)
{
    // Overwrites whatever order the descendants had, while the "sort" property changes this object
    // alone. Children added later keep their own order.
    m_sortOrder = order;
    for (cGameObject* child : m_children)
        child->SetSortOrder(order);
}

cGameObject* cGameObject::FindChild(const std::string& name) const
{
    for (cGameObject* child : m_children)
        if (child->m_name == name)
            return child;
    return nullptr;
}

// A match deep under an earlier child wins over a later direct child: with children A and B, an
// "x" below A is returned before a B that is itself named "x".
cGameObject* cGameObject::FindChildRecursive(const std::string& name) const
{
    for (cGameObject* child : m_children)
    {
        if (child->m_name == name)
            return child;
        if (cGameObject* found = child->FindChildRecursive(name))
            return found;
    }
    return nullptr;
}

// Appends without clearing the list, and searches below a match too, so nested objects of the same
// name are all found.
void cGameObject::FindAllByName(std::vector<cGameObject*>& out, const std::string& name) const
{
    for (cGameObject* child : m_children)
    {
        if (child->m_name == name)
            out.push_back(child);
        child->FindAllByName(out, name);
    }
}

void cGameObject::FindAllByNamePrefix(std::vector<cGameObject*>& out, const std::string& prefix) const
{
    for (cGameObject* child : m_children)
    {
        // A name shorter than the prefix compares unequal, and an empty prefix matches every
        // descendant.
        if (child->m_name.compare(0, prefix.size(), prefix) == 0)
            out.push_back(child);
        child->FindAllByNamePrefix(out, prefix);
    }
}

void cGameObject::FindChildrenByName(std::vector<cGameObject*>& out, const std::string& name) const
{
    for (cGameObject* child : m_children)
        if (child->m_name == name)
            out.push_back(child);
}

// Takes one path step per call: "a/b/c" finds child "a", which then looks up "b/c". Only the first
// child named "a" is tried, so a second "a" that does hold "b" is not reached.
cGameObject* cGameObject::FindChildByPath(const std::string& path) const
{
    const size_t slash = path.find('/');
    cGameObject* child = FindChild(path.substr(0, slash));
    if (!child || slash == std::string::npos)
        return child;
    return child->FindChildByPath(path.substr(slash + 1));
}

cGameObject* cGameObject::FindNumbered(const std::string& name, bool recursive) const
{
    return recursive ? FindChildRecursive(name) : FindChild(name);
}

// With prefix "item", first 1 and children item1, item2 and item4, the result is item1 and item2.
// The first child wins when a number occurs twice.
void cGameObject::CollectNumberedChildren(std::vector<cGameObject*>& out, const std::string& prefix, int first) const
{
    for (int n = first;; ++n)
    {
        cGameObject* found = FindNumbered(prefix + IntToString(n), false);
        if (!found)
            return;
        out.push_back(found);
    }
}

// Each number is a new search through the whole subtree, so the results come in number order,
// wherever the objects sit in the tree.
void cGameObject::CollectNumberedDescendants(std::vector<cGameObject*>& out, const std::string& prefix,
                                             int first) const
{
    for (int n = first;; ++n)
    {
        cGameObject* found = FindNumbered(prefix + IntToString(n), true);
        if (!found)
            return;
        out.push_back(found);
    }
}

// A property that is not stored reads as an empty string, so searching for an empty value also
// matches children without the property.
cGameObject* cGameObject::FindChildByProperty(const std::string& propertyName, const std::string& value) const
{
    for (cGameObject* child : m_children)
        if (GetStringProperty(child, propertyName) == value)
            return child;
    return nullptr;
}

// Checks all direct children before going deeper, so unlike FindChildRecursive a direct child wins
// over a match below an earlier sibling.
cGameObject* cGameObject::FindByPropertyRecursive(const std::string& propertyName, const std::string& value) const
{
    if (cGameObject* found = FindChildByProperty(propertyName, value))
        return found;
    for (cGameObject* child : m_children)
        if (cGameObject* found = child->FindByPropertyRecursive(propertyName, value))
            return found;
    return nullptr;
}

// ---------------------------------------------------------------- properties and events

bool cGameObject::SetProperty(const std::string& name, const std::string& text)
{
    return m_properties.SetProperty(GetPropertyId(name), text);
}

bool cGameObject::GetProperty(const std::string& name, std::string& text)
{
    return m_properties.GetProperty(GetPropertyId(name), text);
}

// Replaces the earlier handler of the event. A null handler may be stored and simply unbinds it,
// since InvokeHandler skips empty slots.
void cGameObject::SetEventHandler(const std::string& eventName, const SharedPtr<cObjectHandler>& handler)
{
    m_eventHandlers[GetPropertyId(eventName)] = handler;
}

SharedPtr<cObjectHandler>& cGameObject::GetEventSlot(const std::string& eventName)
{
    // Map entries do not move when others are added, and entries are removed only in the
    // destructor, which is what keeps the returned reference valid.
    return m_eventHandlers[GetPropertyId(eventName)];
}

void cGameObject::FireEvent(const std::string& eventName)
{
    InvokeHandler(GetPropertyId(eventName));
}

void cGameObject::InvokeHandler(int id)
{
    auto it = m_eventHandlers.find(id);
    if (it == m_eventHandlers.end() || !it->second)
        return;
    // Held for the call: the handler may rebind its own event.
    const SharedPtr<cObjectHandler> handler = it->second;
    handler->Invoke(this);
}

// ---------------------------------------------------------------- frame passes

void cGameObject::UpdateInheritedFlags(bool forceWorld, bool forceColour)
{
    // World matrix, colour and flags of this object come before the children, whose values build
    // on them. A root has no parent container and passes null.
    m_transform.UpdateWorld(forceWorld);
    m_transform.UpdateEffectiveColor(forceColour);
    m_properties.UpdateEffective(m_parent ? &m_parent->m_properties : nullptr);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->UpdateInheritedFlags(forceWorld, forceColour);
}

// Transforms the ray's start and the point one direction further on, then subtracts, so the
// direction takes on rotation and scale but not translation. For an object at x = 5 with scale 2,
// origin (5, 0, -10) and direction (0, 0, 1) become (0, 0, -5) and (0, 0, 0.5). A distance along
// the ray, counted in direction lengths, is therefore the same in both spaces.
cRay cGameObject::GetLocalPickRay()
{
    ISceneHooks* hooks = GetSceneHooks();
    const cRay ray = hooks ? hooks->GetPickRay() : cRay();
    const cMatrix4& inverse = m_transform.GetInverseWorld();
    const cVector3 origin = inverse.TransformPoint(ray.origin);
    const cVector3 end = inverse.TransformPoint(ray.origin + ray.direction);
    return {origin, end - origin};
}

// The object's own visible and enabled state is not tested here; that is up to the caller. A child
// that is invisible or disabled is left out with its whole subtree, while other children count
// even outside the parent's shape.
bool cGameObject::HitTestRecursive()
{
    if (m_transform.m_shape.HitTest(GetLocalPickRay()))
        return true;
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        cGameObject* child = m_children[i];
        if (child->IsVisible() && child->IsEnabled() && child->HitTestRecursive())
            return true;
    }
    return false;
}

// PrepareInput runs for every object reached, but OnInput only where input is not filtered. The
// modal top is the exception: it gets OnInput even when filtered, and its result replaces the
// filter for its subtree. So with everything filtered from the root, an open modal object and its
// children still react while its siblings do not.
void cGameObject::DispatchInput(bool filtered)
{
    PrepareInput();
    ISceneHooks* hooks = GetSceneHooks();
    bool filter = filtered;
    if (!filtered || (hooks && hooks->GetModalTop() == this))
        filter = OnInput();

    // Set after OnInput, so changes this object's own handler made to the list do not cut the walk
    // short.
    m_childrenUnchanged = true;
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        // Asked again before each child, so a child that stops the input keeps it from the
        // siblings after it.
        if (hooks && hooks->IsInputStopped())
            break;
        cGameObject* child = m_children[i];
        if (child->IsVisible() && child->IsEnabled())
            child->DispatchInput(filter);
        if (!m_childrenUnchanged)
            break;
    }
}

// ---------------------------------------------------------------- loading

void cGameObject::Load(const cSceneNode& node)
{
    // The model comes first because the motion speeds and the "opaque" property need something to
    // act on.
    if (!node.GetModelName().empty())
        SetModel(node.GetModelName());
    if (m_component)
        for (uint32_t i = 0; i < node.GetSpeedCount(); ++i)
            m_component->SetSpeed(node.String(node.GetSpeed(i).motionName), node.GetSpeed(i).speed);

    // Transform and colour are brought up to date at once, before the properties and children are
    // loaded.
    m_transform.m_local = node.GetMatrix();
    m_transform.m_worldDirty = true;
    const cSceneColor color = node.GetColor();
    m_transform.SetColor(color.r, color.g, color.b, color.a);
    bool force = true;
    m_transform.UpdateWorld(force);
    force = true;
    m_transform.UpdateEffectiveColor(force);

    // The player must exist before the clips, since AddClip drops them without one.
    if (!node.GetMotionName().empty())
        m_animation.CreatePlayer(node.GetMotionName());
    if (m_animation.GetPlayer())
        for (uint32_t i = 0; i < node.GetClipCount(); ++i)
        {
            const cSceneClipRecord& clip = node.GetClip(i);
            m_animation.AddClip(node.String(clip.name), clip.first, clip.last, clip.length, clip.loop);
        }

    for (uint32_t i = 0; i < node.GetPropertyCount(); ++i)
    {
        const cScenePropertyRecord& record = node.GetProperty(i);
        m_properties.SetProperty(GetPropertyId(node.String(record.name)), node.String(record.value));
    }
    LoadChildren(node);
    // Runs last, when properties and the whole subtree are in place; each child has had its own
    // OnLoaded by then.
    OnLoaded();
}

void cGameObject::LoadChildren(const cSceneNode& node)
{
    ISceneHooks* hooks = GetSceneHooks();
    const bool effectsOn = hooks && hooks->IsEffectsOn();
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        const cSceneNode childNode = node.GetChild(i);
        const uint32_t condition = childNode.GetCondition();
        // Condition 0 loads in any case, 1 only with effects on, 2 only with effects off, and
        // higher values not at all. Without scene hooks the effects count as off.
        if (condition > 2 || (condition == 1 && !effectsOn) || (condition == 2 && effectsOn))
            continue;
        cGameObject* child = hooks ? hooks->CreateObject(childNode.GetTypeName(), childNode.GetName(), this) : nullptr;
        // A child that cannot be created is logged and left out together with its subtree; its
        // siblings still load.
        if (!child)
        {
            LogLine(llError, "source\\cGameObject", __LINE__, "Parent: %s\n", m_name.c_str());
            LogLine(llError, "source\\cGameObject", __LINE__, "Create object failed: %s, %s \n",
                    childNode.GetName().c_str(), childNode.GetTypeName().c_str());
            continue;
        }
        // Set before Load, so a "visible" property in the child's own records has the last word.
        child->SetEnabled(childNode.IsEnabled());
        child->SetVisible(childNode.IsVisible());
        child->Load(childNode);
    }
}

// ---------------------------------------------------------------- named property helpers

bool SetStringPropertyFromString(cPropertyContainer& properties, const std::string& name, const std::string& text)
{
    return properties.SetProperty(GetPropertyId(name), text);
}

bool SetStringPropertyFromCString(cPropertyContainer& properties, const std::string& name, const char* text)
{
    return properties.SetPropertyFromCString(GetPropertyId(name), text);
}

bool SetStringPropertyFromString(cGameObject* object, const std::string& name, const std::string& text)
{
    // A null object gives false, so lookup results can be passed in without a check.
    return object && SetStringPropertyFromString(object->GetProperties(), name, text);
}

bool SetStringPropertyFromCString(cGameObject* object, const std::string& name, const char* text)
{
    return object && SetStringPropertyFromCString(object->GetProperties(), name, text);
}

// Does nothing for a null object or one without a parent. It walks the parent's live child list,
// so setting the property must not add or remove children there.
void SetSiblingsStringProperty(cGameObject* object, const std::string& name, const char* text)
{
    cGameObject* parent = object ? object->GetParent() : nullptr;
    if (!parent)
        return;
    for (cGameObject* sibling : parent->GetChildren())
        if (sibling != object)
            SetStringPropertyFromCString(sibling, name, text);
}

// A null object also reads as an empty string, so the result does not tell a missing object from
// an empty value.
std::string GetStringProperty(cGameObject* object, const std::string& name)
{
    std::string text;
    if (object)
        object->GetProperties().GetProperty(GetPropertyId(name), text);
    return text;
}

bool SetWideStringProperty(cPropertyContainer& properties, const std::string& name, const std::u16string& value)
{
    return properties.SetProperty(GetPropertyId(name), WideToString(value));
}

bool SetWideStringProperty(cGameObject* object, const std::string& name, const std::u16string& value)
{
    return object && SetWideStringProperty(object->GetProperties(), name, value);
}
