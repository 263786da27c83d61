/*
 * Builds child objects from a node of another scene resource. SetScene() finds the resource and
 * the node, BuildChildren() creates the objects through the scene manager's factory, and each
 * object then loads itself from its own node. The resource is held only while this runs.
 */
#include "scene/cGameSubscene.h"

#include "foundation/Log.h"
#include "foundation/PropertyBinding.h"
#include "graphics/cDirectXGraphics.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

cGameSubscene::cGameSubscene(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent)
{
    BindStringPropertyMethods(GetProperties().GetBindings(), "scene", this, nullptr, &cGameSubscene::SetScene);
}

void cGameSubscene::SetScene(const std::string& text)
{
    // "menu" has no slash and gives the root of scene "menu"; "menu/panel" opens the same scene
    // but searches with the whole text, scene name included.
    const size_t slash = text.find('/');
    cSceneResource* scene = cSceneResource::Find(text.substr(0, slash));
    const cSceneNode* node = nullptr;
    if (scene)
        node = slash == std::string::npos ? scene->GetRootNode() : scene->FindNode(text);
    if (!node)
        DK_ERROR("missing subscene: %s in object: %s", text.c_str(), GetName().c_str());
    else
        BuildChildren(*node);
    // Released only after building, because the node was obtained from this scene.
    if (scene)
        cResourceManager::ReleaseResource(scene);
}

void cGameSubscene::BuildChildren(const cSceneNode& node)
{
    cSceneManager* manager = GetSceneManager();
    const bool effectsOn = cDirectXGraphics::IsEffectsEnabled();
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        const cSceneNode child = node.GetChild(i);
        const uint32_t condition = child.GetCondition();
        // Condition 0 is built in either case, 1 only with effects on, 2 only with effects off,
        // and higher values are skipped.
        if (condition > 2 || (condition == 1 && !effectsOn) || (condition == 2 && effectsOn))
            continue;
        cGameObjectFactory& factory = manager->GetFactory();
        cGameObject* object = factory.CreateByIndex(factory.GetIndex(child.GetTypeName()), child.GetName(), this);
        // A child that cannot be created is logged and left out; its siblings are still built.
        if (!object)
        {
            DK_ERROR("Parent: %s\n", GetName().c_str());
            DK_ERROR("Create object failed: %s, %s \n", child.GetName().c_str(), child.GetTypeName().c_str());
            continue;
        }
        object->SetEnabled(child.IsEnabled());
        object->SetVisible(child.IsVisible());
        object->Load(child);
    }
}
