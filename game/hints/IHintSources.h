#pragma once
// What the hint search asks of the rest of the game: whether the player holds
// an item, whether a location is open on the game screen and whether a
// hidden-object list was started in a location. The default answers from the
// current player's profile and the game screen until the inventory and the
// screen answer directly; tests and benches install their own.

#include <string>

class IHintSources {
 public:
  virtual ~IHintSources() = default;
  // At least one of the item in the active inventory.
  virtual bool HasItem(const std::string& item) = 0;
  virtual bool IsLocationOpen(const std::string& location) = 0;
  virtual bool HasIspyRecord(const std::string& location) = 0;
};

// The installed sources, else the game's own.
IHintSources& GetHintSources();
// Null puts the game's own back.
void SetHintSources(IHintSources* sources);
