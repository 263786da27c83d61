/*
 * Turns a scene source into node tables and hands out views of them by pointer. Loose XML is
 * compiled, written to a memory stream and read back through LoadCompiled, where packed data
 * enters directly; SetTables then swaps the tables and rebuilds the views together. Lookups walk
 * those views by index. The free functions at the end hold a scene reference only while an object
 * is being built from its root node.
 */
#include "scene/cSceneResource.h"

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlDocument.h"
#include "resources/cResourceManager.h"
#include "scene/SceneFormat.h"
#include "scene/cGameObject.h"
#include "scene/cSceneCompiler.h"
#include "scene/cSceneManager.h"

#include <functional>

cSceneResource::cSceneResource(const std::string& name, const cResourceSource& source) : cResource(name, source)
{
}

cSceneResource::~cSceneResource() = default;

cResource* cSceneResource::Create(const std::string& name, const cResourceSource& source)
{
    return new cSceneResource(name, source);
}

void cSceneResource::RegisterType()
{
    cResourceManager* manager = GetResourceManager();
    manager->RegisterType("scene_resource", &cSceneResource::Create);
    manager->RegisterExtension("rscene", "scene_resource");
}

cSceneResource* cSceneResource::Find(const std::string& name)
{
    return static_cast<cSceneResource*>(cResourceManager::FindScene(name));
}

bool cSceneResource::Load()
{
    cMemoryStream data;
    if (!GetSource().OpenStream(data))
        return true;
    // A source with a path is a loose XML file; an empty path means the bytes are already in
    // compiled form.
    if (!GetSource().GetPath().empty())
    {
        // A syntax error leaves an empty document: the scene is node 0 alone.
        cXmlDocument document;
        document.ParseStream(data);
        LoadFromXml(document.GetRoot());
    }
    else
        LoadCompiled(data.GetData(), data.GetSize());
    return true;
}

bool cSceneResource::Unload()
{
    SetTables(nullptr);
    return true;
}

void cSceneResource::Register()
{
    RegisterIn(GetSceneRegistry());
}

void cSceneResource::Unregister()
{
    UnregisterFrom(GetSceneRegistry());
}

bool cSceneResource::WriteData(cStream& target)
{
    if (!m_tables)
        return cResource::WriteData(target);
    SceneFormat::Write(target, *m_tables);
    return true;
}

void cSceneResource::LoadFromXml(cXmlNode& element)
{
    const cSceneTables compiled = cSceneCompiler::Compile(element, GetName());
    cMemoryStream stream;
    SceneFormat::Write(stream, compiled);
    LoadCompiled(stream.GetData(), stream.GetSize());
}

bool cSceneResource::LoadCompiled(const uint8_t* data, uint32_t size)
{
    std::string error;
    std::unique_ptr<cSceneTables> tables = SceneFormat::Read(data, size, error);
    if (!tables)
        DK_ERROR("Scene \"%s\" is damaged: %s", GetName().c_str(), error.c_str());
    // Runs for a null result too, so that tables from an earlier load do not survive a damaged
    // one. The pointer is moved from here, which is why the return tests m_tables.
    SetTables(std::move(tables));
    return m_tables != nullptr;
}

void cSceneResource::SetTables(std::unique_ptr<cSceneTables> tables)
{
    // The views are built over the tables, so they go first. Node pointers handed out earlier are
    // invalid after this call.
    m_nodes.clear();
    m_tables = std::move(tables);
    if (!m_tables)
        return;
    m_nodes.reserve(m_tables->nodes.size());
    for (uint32_t i = 0; i < m_tables->nodes.size(); ++i)
        m_nodes.emplace_back(*m_tables, i);
}

const cSceneNode* cSceneResource::GetRootNode() const
{
    return m_nodes.empty() ? nullptr : &m_nodes[0];
}

uint32_t cSceneResource::IndexOf(const cSceneNode& node) const
{
    // SetTables adds the views in table order, so a view's position in m_nodes is its node index.
    return static_cast<uint32_t>(&node - m_nodes.data());
}

const cSceneNode* cSceneResource::FindChild(const cSceneNode& parent, const std::string& name) const
{
    const cSceneNodeRecord& record = parent.Record();
    // Children occupy one contiguous range, with endChild excluded; among children of the same
    // name the first wins.
    for (uint32_t i = record.firstChild; i < record.endChild; ++i)
        if (m_nodes[i].GetName() == name)
            return &m_nodes[i];
    return nullptr;
}

// Consumes one segment per call. "a/b/c" without a start checks "a" against the root, then looks
// for "b/c" below the root, then for "c" below b. A missing segment gives null.
const cSceneNode* cSceneResource::FindNode(const std::string& path, const cSceneNode* start) const
{
    if (m_nodes.empty())
        return nullptr;
    const size_t slash = path.find('/');
    const std::string segment = path.substr(0, slash);
    if (!start)
    {
        // A lookup from no start node names the root first and never ends on it.
        if (slash == std::string::npos || segment != m_nodes[0].GetName())
            return nullptr;
        return FindNode(path.substr(slash + 1), &m_nodes[0]);
    }
    // Nodes of another scene have no place in these tables.
    if (std::less<const cSceneNode*>()(start, m_nodes.data()) || IndexOf(*start) >= m_nodes.size())
        return nullptr;
    const cSceneNode* child = FindChild(*start, segment);
    if (!child || slash == std::string::npos)
        return child;
    return FindNode(path.substr(slash + 1), child);
}

bool LoadSceneInto(cGameObject& object, const std::string& name)
{
    cSceneResource* scene = cSceneResource::Find(name);
    if (!scene)
        return false;
    if (const cSceneNode* root = scene->GetRootNode())
        object.Load(*root);
    // Balances the reference added by Find, after the last use of the root node.
    cResourceManager::ReleaseResource(scene);
    return true;
}

cGameObject* CreateSceneObject(const std::string& scene, cGameObject* parent, const std::string& name)
{
    cSceneResource* resource = cSceneResource::Find(scene);
    if (!resource)
        return nullptr;
    cGameObject* object = nullptr;
    if (const cSceneNode* root = resource->GetRootNode())
        object = GetSceneManager()->CreateObjectNamed(root, name.empty() ? root->GetName() : name, parent);
    cResourceManager::ReleaseResource(resource);
    return object;
}
