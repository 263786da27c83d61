#pragma once
// The engine's own scene object types. Only the type names are part of the
// data; each type's library adds its registration here as it lands.

class cGameObjectFactory;

void RegisterBuiltinTypes(cGameObjectFactory& factory);
