#pragma once
// "scene_resource" (files "*.rscene"): a scene compiled into node tables.
// Loose files are XML and compiled on load; packs store the compiled form,
// read back without any XML. XML goes through the same writer and reader, so
// both paths end in identical tables.

#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "resources/cResourceRef.h"
#include "scene/cSceneNodeView.h"

#include <memory>
#include <string>
#include <vector>

class cSceneResource : public cResource
{
public:
    cSceneResource(const std::string& name, const cResourceSource& source);
    ~cSceneResource() override;
    static cResource* Create(const std::string& name, const cResourceSource& source);
    // Registers the type and the "rscene" extension with the resource manager.
    static void RegisterType();
    // The scene of that name with one reference added (which loads it), or null.
    static cSceneResource* Find(const std::string& name);

    // Always true; a damaged or unreadable source leaves no table set.
    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    // The compiled form; without tables, a copy of the source.
    bool WriteData(cStream& target) override;
    // Compiles the element's children (a scene's top element or a
    // description file's element).
    void LoadFromXml(cXmlNode& element) override;
    bool CanWriteUnloaded() override { return false; }
    const char* TypeName() const override { return "scene_resource"; }

    // Node 0; null without tables.
    const cSceneNode* GetRootNode() const;
    // "a/b/c": without a start node, "a" must be the root's name and the root
    // itself is never the result; with one, "a" is one of its children.
    const cSceneNode* FindNode(const std::string& path, const cSceneNode* start = nullptr) const;
    const cSceneTables* GetTables() const { return m_tables.get(); }
    // Replaces the tables with the compiled form in `data`; false (and no
    // tables) when it is damaged, with one error line naming the scene.
    bool LoadCompiled(const uint8_t* data, uint32_t size);

private:
    void SetTables(std::unique_ptr<cSceneTables> tables);
    const cSceneNode* FindChild(const cSceneNode& parent, const std::string& name) const;
    uint32_t IndexOf(const cSceneNode& node) const;

    std::unique_ptr<cSceneTables> m_tables;
    // One view per node, so that nodes can be handed out by pointer.
    std::vector<cSceneNode> m_nodes;
};

class cGameObject;
// The scene's root node loaded into the object (forms build themselves from
// the model of their name); false when the scene is missing.
bool LoadSceneInto(cGameObject& object, const std::string& name);
// The scene's root node built as a new child of the parent, named as the
// root unless a name is given; null when the scene is missing or has no root.
cGameObject* CreateSceneObject(const std::string& scene, cGameObject* parent, const std::string& name = {});

// The game's names for the scene registry and for handles to its scenes.
inline cNamedResourceMap& GetModelRegistry()
{
    return GetSceneRegistry();
}
using cModelRef = cResourceRef<cSceneResource, &GetSceneRegistry>;
