/*
 * Applies story changes straight to the player's profile, in the order the items are written.
 * Everything happens in Start, and each item's first value names the page, goal, location or aim
 * concerned. Without a profile the whole command does nothing, map access included.
 */
#include "scenario/cJourneyCmd.h"

#include <algorithm>

#include "foundation/StreamStrings.h"
#include "gui/cLocationsMap.h"
#include "scenario/IGameScreen.h"
#include "shell/cGameProfile.h"

namespace {

void PushUniqueJourneyName(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// Points into the vector, so the result must not be kept across a push_back.
cAimRecord* FindJourneyAim(std::vector<cAimRecord>& aims, const std::string& id) {
  auto it = std::find_if(aims.begin(), aims.end(), [&id](const cAimRecord& aim) { return aim.id == id; });
  return it == aims.end() ? nullptr : &*it;
}

}  // namespace

void cJourneyCmd::SetMapAccess(const std::string& location, bool allowed) {
  if (location != "all") {
    SetLocationMapAllowed(location, allowed);
    return;
  }
  IGameScreen* screen = GetGameScreen();
  // The cast also covers a missing screen or map: the pointer is then null and the request is
  // dropped.
  if (auto* map = dynamic_cast<cLocationsMap*>(screen ? screen->GetLocationsMap() : nullptr))
    map->SetVisitedMapAccess(allowed);
}

void cJourneyCmd::Start() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  for (const ScriptItem& item : m_items) {
    const std::string& value = item.Value(1);
    if (item.name == "diary") {
      PushUniqueJourneyName(profile->GetJournalPages(), value);
      if (IGameScreen* screen = GetGameScreen()) screen->AddDiaryPage();
    } else if (item.name == "add_goal") {
      PushUniqueJourneyName(profile->GetDiaryGoals(), value);
    } else if (item.name == "remove_goal") {
      RemoveFromStringVector(profile->GetDiaryGoals(), value);
    } else if (item.name == "map_allow" || item.name == "map_deny") {
      SetMapAccess(value, item.name == "map_allow");
    } else if (item.name == "add_aim") {
      // An aim already listed is left as it is, so adding it again does not turn a completed one
      // back to active.
      if (!FindJourneyAim(profile->GetAims(), value)) profile->GetAims().push_back({asActive, value, {}});
    } else if (item.name == "complete_aim") {
      if (cAimRecord* aim = FindJourneyAim(profile->GetAims(), value)) aim->state = asComplete;
    }
  }
}
