#pragma once
// The diary's map page. Every location object "location_<s>" or
// "ce_location_<s>" of an area "l_block_..." of the scene named like the form
// ("locations_map", "locations_map_ce") has its pieces: "act_<s>" (travel),
// "fill_<s>" (something to do), "i_<s>" (you are here) and "c_map_<s>" (the
// hover and click region). What the map knows of a location lives in four
// bits of its profile record (LocationFormProfile::kMap...), so the page is
// rebuilt from its scene and the profile whenever it is made. A "train"
// animation restarts every 7 s; its time survives in "global.__map_train".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/cFadingForm.h"

class LocationFormProfile;
class cHintGraph;

class cLocationsMap : public cFadingForm {
 public:
  static constexpr float kTrainPeriod = 7.0f;

  struct MapLocation {
    std::string name;
    std::string block;
    std::string textId;
    cGameObject* travelPiece = nullptr;
    cGameObject* taskPiece = nullptr;
    cGameObject* areaPiece = nullptr;
    cGameObject* herePiece = nullptr;
    cGameObject* clickArea = nullptr;
  };

  // The parent is the diary, which owns the map.
  cLocationsMap(const std::string& name, cGameObject* parent);

  void SetCurrentLocation(const std::string& name);
  // Travel to every visited location allowed or denied.
  void SetVisitedMapAccess(bool allowed);
  void Show() override;
  void Hide() override;
  void Update(float dt) override;
  bool OnInput() override;
  void OnFinished() override;

  // Recomputes the "something to do" bits from the current location's hint
  // graph and the open minigame or i-spy list.
  void FlagTaskLocations();
  // Shows each location's pieces as its bits say.
  void UpdatePieces();
  // The locations whose hint-graph edges have work (i-spy, action or wait
  // steps), each once, in edge order.
  static std::vector<std::string> FindTaskLocations(const cHintGraph& graph);

  const std::vector<MapLocation>& GetEntries() const { return m_entries; }
  const std::string& GetCursorTextId() const { return m_cursorTextId; }
  float GetTrainTime() const { return m_trainTime; }

 private:
  void Build();
  void CollectEntries();
  void RestoreTrain();
  void PlayTrainFrom(float seconds);
  const MapLocation* FindEntry(const std::string& name) const;
  bool HoverEntry(const MapLocation& entry);
  void Travel(const std::string& name);

  std::string m_cursorTextId;
  std::vector<MapLocation> m_entries;
  std::string m_currentLocation;
  float m_trainTime = 0.0f;
};

// The map bits of a location (0 without a record or a profile).
uint32_t GetLocationMapFlags(const std::string& location);
// Sets or clears bits on the location's record, made when missing; false
// without a current profile.
bool SetLocationMapFlags(const std::string& location, uint32_t bits, bool on);
// Travel to the location allowed or denied, visited or not; the record, or
// null without a profile.
LocationFormProfile* SetLocationMapAllowed(const std::string& location, bool allowed);
