#include "scene/BuiltinTypes.h"

#include "scene/cGameFocusGroup.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectFactory.h"

#include <new>

namespace
{
template <class T>
cGameObject* CreateOf(const std::string& name, cGameObject* parent)
{
    return new (std::nothrow) T(name, parent);
}
} // namespace

void RegisterBuiltinTypes(cGameObjectFactory& factory)
{
    factory.RegisterType("object", &CreateOf<cGameObject>);
    factory.RegisterType("focus_group", &CreateOf<cGameFocusGroup>);
    // "posteffect" and "motionblur" need the effects switch, which is off, so
    // they are never registered.
}
