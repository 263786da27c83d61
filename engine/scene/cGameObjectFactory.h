#pragma once
// The scene's type factory: scene object types by the tag names of scene
// files. The fall-back flag makes unknown names give plain objects; nothing in
// the game sets it.

#include "foundation/cObjectFactory.h"

#include <string>

class cGameObject;

class cGameObjectFactory
{
public:
    using Creator = cGameObject* (*)(const std::string& name, cGameObject* parent);

    // A name registered twice resolves to the later creator.
    void RegisterType(const std::string& typeName, Creator creator) { m_factory.Register(typeName, creator); }
    // -1 when the name is not registered.
    int GetIndex(const std::string& typeName) const { return m_factory.FindIndex(typeName); }
    // Null outside the creator list unless the fall-back flag is set.
    cGameObject* CreateByIndex(int index, const std::string& name, cGameObject* parent) const;
    cGameObject* Create(const std::string& typeName, const std::string& name, cGameObject* parent) const
    {
        return CreateByIndex(GetIndex(typeName), name, parent);
    }

    bool IsFallback() const { return m_fallback; }
    void SetFallback(bool fallback) { m_fallback = fallback; }

private:
    cObjectFactory<cGameObject, const std::string&, cGameObject*> m_factory;
    bool m_fallback = false;
};
