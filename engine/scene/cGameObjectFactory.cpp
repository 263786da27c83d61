/*
 * Creates scene objects by type index; an unknown name arrives as -1 and takes the out-of-range
 * path.
 */
#include "scene/cGameObjectFactory.h"

#include "scene/cGameObject.h"

cGameObject* cGameObjectFactory::CreateByIndex(int index, const std::string& name, cGameObject* parent) const
{
    if (index >= 0 && static_cast<size_t>(index) < m_factory.GetCreatorCount())
        return m_factory.Create(index, name, parent);
    return m_fallback ? new cGameObject(name, parent) : nullptr;
}
