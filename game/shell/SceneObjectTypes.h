#pragma once
// The game's own scene object types, registered after the scene manager's
// built-in ones and before the movie and particle types.

class cGameObjectFactory;

// The 42 game types in their fixed order, each creating its own class.
void RegisterSceneObjectTypes(cGameObjectFactory& factory);

// The type names in registration order.
inline constexpr int kGameObjectTypeCount = 42;
const char* GetGameObjectTypeName(int row);
