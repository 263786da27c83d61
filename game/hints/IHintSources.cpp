/*
 * Answers the hint search from the current profile and the game screen's location unless other
 * sources are installed. The choice is made at each GetHintSources call, so a change takes effect
 * from the next call.
 */
#include "hints/IHintSources.h"

#include "location/cLocationForm.h"
#include "scenario/IGameScreen.h"
#include "shell/cGameProfile.h"

namespace {

class cProfileHintSources : public IHintSources {
 public:
  bool HasItem(const std::string& item) override {
    cGameProfile* profile = GetCurrentGameProfile();
    if (!profile) return false;
    // The first entry with the name decides; a count of 0 means not held.
    for (const cGameProfile::InventoryEntry& entry : profile->GetInventory())
      if (entry.first == item) return entry.second >= 1;
    return false;
  }
  // The current location or one of its forms by that name.
  bool IsLocationOpen(const std::string& location) override {
    cLocationForm* current = GetGameScreenLocation();
    return current && current->FindLocationForm(location);
  }
  bool HasIspyRecord(const std::string& location) override {
    cGameProfile* profile = GetCurrentGameProfile();
    return profile && profile->FindIspyRecord(location);
  }
};

// Main thread only.
IHintSources* g_installedHintSources = nullptr;

}  // namespace

IHintSources& GetHintSources() {
  static cProfileHintSources profileSources;
  return g_installedHintSources ? *g_installedHintSources : profileSources;
}

// The pointer is not owned: installed sources must live until they are replaced or null is set.
void SetHintSources(IHintSources* sources) { g_installedHintSources = sources; }
