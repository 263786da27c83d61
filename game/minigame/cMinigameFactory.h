#pragma once
// The registry from minigame id to minigame class, filled once from one table
// when the service is made and only read afterwards (no lock needed). The id
// is also the name of the minigame's scene and logic-settings section. An id
// it does not know gives null, never a plain minigame.

#include <cstdint>
#include <string>

#include "foundation/SingletoneBase.h"
#include "foundation/cObjectFactory.h"

class cGameObject;
class cMinigameBase;

class cMinigameFactory : public cSingleton<cMinigameFactory> {
 public:
  static constexpr int kMinigameCount = 22;

  cMinigameFactory();

  // The id's row; -1 when not registered.
  int32_t FindIndex(const std::string& id) const { return m_registry.FindIndex(id); }
  // The row's creator with (name, parent); null for another index or when
  // the form cannot be had.
  cMinigameBase* CreateByIndex(int32_t index, const std::string& name, cGameObject* parent) const;
  // FindIndex, then CreateByIndex.
  cMinigameBase* Create(const std::string& id, cGameObject* parent) const;

 private:
  cObjectFactory<cMinigameBase, const std::string&, cGameObject*> m_registry;
};

cMinigameFactory* GetMinigameFactory();

// The development start ("-minigame ID"): the minigame straight from the
// factory under the scene camera, 500 units in front of it, shown; null
// (logged) for an unknown id.
cMinigameBase* StartMinigameUnderCamera(const std::string& id);
