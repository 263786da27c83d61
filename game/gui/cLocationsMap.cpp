/*
 * Shows the areas of the game as a map page and lets the player travel from it. CollectEntries
 * turns the loaded scene into m_entries, and the other methods work on that list together with the
 * map bits in the profile. SetCurrentLocation records where the player is; Show then recomputes
 * the task bits and lets UpdatePieces turn the bits into visible pieces, in that order. OnInput
 * finds the hovered entry, sets the cursor text and passes a press on to Travel. The train's clock
 * runs in Update and is saved by OnFinished for the next map.
 */
#include "gui/cLocationsMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/cInputManager.h"
#include "hints/cGameHintManager.h"
#include "hints/cHintGraph.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "scenario/cHintNode.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "foundation/StringUtils.h"

namespace {
constexpr const char* kMapTrainVariable = "global.__map_train";
constexpr const char* kMapTrainClip = "train";

bool MapNameStartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

void SetMapPieceVisible(cGameObject* piece, bool visible) {
  if (piece) piece->SetVisible(visible);
}

// A wait step counts as it is; an i-spy or action step counts only when it names an object, an
// item or a target.
bool IsTaskEdge(const cHintAction& action) {
  if (action.type != hlIspy && action.type != hlAction && action.type != hlWait) return false;
  return action.type == hlWait || !action.object.empty() || !action.item.empty() || !action.target.empty();
}

// The location a vertex belongs to: its own name when it names a location,
// else that of the source of its first incoming edge; empty at a root.
std::string OwningMapLocation(const cHintGraph& graph, int vertex) {
  // A graph is acyclic along first in-edges in practice; the bound keeps a
  // cycle from hanging the map.
  for (size_t steps = 0; vertex != cHintGraph::kNullVertex && steps <= graph.GetVertexCount(); ++steps) {
    const std::string& name = graph.GetVertexName(vertex);
    // The search is not tied to the start of the name, so "ce_location_1_1" matches as well.
    if (name.find("location") != std::string::npos) return name;
    const std::vector<cHintGraph::Edge> in = graph.GetInEdges(vertex);
    // Steps back one edge: a vertex without a location name whose first in-edge comes from
    // "location_1_2" belongs to "location_1_2".
    vertex = in.empty() ? cHintGraph::kNullVertex : cHintGraph::GetSource(in.front());
  }
  return std::string();
}
}  // namespace

uint32_t GetLocationMapFlags(const std::string& location) {
  cGameProfile* profile = GetCurrentGameProfile();
  const LocationFormProfile* record = profile ? profile->FindLocation(location) : nullptr;
  return record ? record->m_mapFlags : 0;
}

bool SetLocationMapFlags(const std::string& location, uint32_t bits, bool on) {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return false;
  uint32_t& flags = profile->GetLocationRecord(location).m_mapFlags;
  // `flags` is a reference into the record, so this writes to the profile; bits outside the mask
  // keep their value.
  flags = on ? (flags | bits) : (flags & ~bits);
  return true;
}

LocationFormProfile* SetLocationMapAllowed(const std::string& location, bool allowed) {
  if (!SetLocationMapFlags(location, LocationFormProfile::kMapReachable, allowed)) return nullptr;
  // The call above succeeded, so a current profile exists and its record has been made.
  return GetCurrentGameProfile()->FindLocation(location);
}

cLocationsMap::cLocationsMap(const std::string& name, cGameObject* parent) : cFadingForm(name, parent) { Build(); }

// The order matters: entries hold pointers to objects that Load creates, and the train's clip
// lengths are known only once the scene is in.
void cLocationsMap::Build() {
  if (cSceneResource* scene = cSceneResource::Find(GetName())) {
    Load(*scene->GetRootNode());
    cResourceManager::ReleaseResource(scene);
  }
  CollectEntries();
  // No current location is known yet, so the "you are here" markers start hidden until
  // UpdatePieces shows the right one.
  for (cGameObject* child : GetChildren())
    if (MapNameStartsWith(child->GetName(), "i_")) child->SetVisible(false);
  RestoreTrain();
}

void cLocationsMap::CollectEntries() {
  m_entries.clear();
  for (cGameObject* block : GetChildren()) {
    if (!MapNameStartsWith(block->GetName(), "l_block_")) continue;
    // Puts a block's plain locations before its "ce_" ones. A name fits just one of the prefixes,
    // so none is entered twice.
    for (const char* prefix : {"location_", "ce_location_"}) {
      for (cGameObject* location : block->GetChildren()) {
        const std::string& name = location->GetName();
        if (!MapNameStartsWith(name, prefix)) continue;
        const bool ce = name.size() >= 4 && MapNameStartsWith(name, "ce_");
        // The prefixes are 9 and 12 characters long: "location_1_2" and "ce_location_1_2" both
        // leave "1_2", with the text ids "map_1_2" and "ce/map/map_1_2".
        const std::string suffix = name.substr(ce ? 12 : 9);
        MapLocation entry;
        entry.name = name;
        entry.block = block->GetName();
        entry.textId = (ce ? "ce/map/map_" : "map_") + suffix;
        // The pieces are looked up in the whole map, not just in the block, and one the scene
        // lacks stays null.
        entry.travelPiece = FindChildRecursive("act_" + suffix);
        entry.taskPiece = FindChildRecursive("fill_" + suffix);
        entry.areaPiece = location;
        entry.herePiece = FindChildRecursive("i_" + suffix);
        entry.clickArea = FindChildRecursive("c_map_" + suffix);
        m_entries.push_back(entry);
      }
    }
  }
}

void cLocationsMap::RestoreTrain() {
  cGameProfile* profile = GetCurrentGameProfile();
  const std::string saved = profile ? profile->GetVariable(kMapTrainVariable) : std::string();
  m_trainTime = saved.empty() ? 0.0f : ParseFloat(saved);
  const float length = std::max(GetAnimation().GetLength(kMapTrainClip), GetMotion().GetLength(kMapTrainClip));
  // A saved time past the clip's end means the train has already gone by: with a clip of 5 s and a
  // saved 5.5 s nothing plays until Update reaches the period.
  if (length > m_trainTime) PlayTrainFrom(m_trainTime);
}

void cLocationsMap::PlayTrainFrom(float seconds) {
  GetAnimation().Play(kMapTrainClip);
  GetMotion().Play(kMapTrainClip);
  // The times are set after Play, because the motion takes one only for the clip that is current.
  GetAnimation().SetTime(kMapTrainClip, seconds);
  GetMotion().SetTimeIfCurrent(kMapTrainClip, seconds);
}

// The pointer leads into m_entries and holds until CollectEntries runs again.
const cLocationsMap::MapLocation* cLocationsMap::FindEntry(const std::string& name) const {
  for (const MapLocation& entry : m_entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

void cLocationsMap::SetCurrentLocation(const std::string& name) {
  m_currentLocation = name;
  if (const MapLocation* entry = FindEntry(name)) {
    // Read before any bit is written: the first entry into an area reveals every location of its
    // block, and later entries skip that loop.
    const bool areaKnown = GetLocationMapFlags(name) & LocationFormProfile::kMapAreaKnown;
    SetLocationMapFlags(name, LocationFormProfile::kMapEntered, true);
    if (!areaKnown && !entry->block.empty())
      for (const MapLocation& other : m_entries)
        if (other.block == entry->block) SetLocationMapFlags(other.name, LocationFormProfile::kMapAreaKnown, true);
  }
  cGameProfile* profile = GetCurrentGameProfile();
  // A first visit opens the location for travel. One visited before keeps its bit, so a ban set by
  // SetVisitedMapAccess survives entering it.
  if (profile && !profile->IsVisited(name)) SetLocationMapAllowed(name, true);
}

void cLocationsMap::SetVisitedMapAccess(bool allowed) {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  for (const MapLocation& entry : m_entries)
    if (profile->IsVisited(entry.name))
      SetLocationMapAllowed(entry.name, allowed);
}

std::vector<std::string> cLocationsMap::FindTaskLocations(const cHintGraph& graph) {
  std::vector<std::string> locations;
  for (const cHintGraph::Edge& edge : graph.GetEdges()) {
    if (!IsTaskEdge(cHintGraph::GetEdgeProperty(edge).action)) continue;
    const std::string location = OwningMapLocation(graph, cHintGraph::GetSource(edge));
    // Drops an empty owner, and also a name that has "location" without the underscore, which
    // OwningMapLocation accepts.
    if (location.find("location_") == std::string::npos) continue;
    if (std::find(locations.begin(), locations.end(), location) == locations.end()) locations.push_back(location);
  }
  return locations;
}

void cLocationsMap::FlagTaskLocations() {
  // Cleared first, so a location whose work is done loses its mark; without a current location the
  // graph adds none back.
  for (const MapLocation& entry : m_entries) SetLocationMapFlags(entry.name, LocationFormProfile::kMapHasTask, false);
  GameMainForm* screen = GetGameMainForm();
  cLocationForm* location = screen ? screen->GetCurrentLocation() : nullptr;
  if (location) {
    cHintGraph graph;
    cGameHintManager(location).BuildGraph(graph);
    for (const std::string& name : FindTaskLocations(graph))
      SetLocationMapFlags(name, LocationFormProfile::kMapHasTask, true);
  }
  // A minigame or hidden-object list in play is work left here.
  cObjectsManagerBase* objects = screen ? screen->GetGameObjectsManager() : nullptr;
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  const bool playing = (objects && objects->IsMinigameOpen()) || (panel && panel->HasIspyControls());
  if (playing && !m_currentLocation.empty())
    SetLocationMapFlags(m_currentLocation, LocationFormProfile::kMapHasTask, true);
}

void cLocationsMap::UpdatePieces() {
  for (const MapLocation& entry : m_entries) {
    const uint32_t flags = GetLocationMapFlags(entry.name);
    // Everything is hidden first, so a piece shown for an earlier state cannot stay behind when
    // its bit is gone.
    for (cGameObject* piece : {entry.travelPiece, entry.taskPiece, entry.areaPiece, entry.herePiece})
      SetMapPieceVisible(piece, false);
    SetMapPieceVisible(entry.areaPiece, flags & LocationFormProfile::kMapAreaKnown);
    const uint32_t open = LocationFormProfile::kMapEntered | LocationFormProfile::kMapReachable;
    // Both bits are needed: a location entered but closed to travel shows neither piece. With
    // both, the task piece replaces the travel piece.
    if ((flags & open) == open)
      SetMapPieceVisible((flags & LocationFormProfile::kMapHasTask) ? entry.taskPiece : entry.travelPiece, true);
    SetMapPieceVisible(entry.herePiece, entry.name == m_currentLocation);
  }
}

void cLocationsMap::Show() {
  // The task bits must be fresh before UpdatePieces reads them, and the pieces must be right
  // before the form fades in.
  FlagTaskLocations();
  UpdatePieces();
  cFadingForm::Show();
  if (cGameObject* diary = GetParent()) PlayAnimation(diary, "map_show");
  PlayAnimation(this, "main");
}

void cLocationsMap::Hide() {
  // A second call during the fade-out stops here, so "map_hide" does not start again on the diary.
  if (GetState() != gfsAppear && GetState() != gfsWorking) return;
  cFadingForm::Hide();
  if (cGameObject* diary = GetParent()) PlayAnimation(diary, "map_hide");
}

void cLocationsMap::Update(float dt) {
  cFadingForm::Update(dt);
  m_trainTime += dt;
  if (m_trainTime >= kTrainPeriod) {
    // The remainder carries over: 7.3 s becomes 0.3 s, and after a long step 15 s becomes 1 s. The
    // clip itself restarts from 0.
    m_trainTime = std::fmod(m_trainTime, kTrainPeriod);
    PlayTrainFrom(0.0f);
  }
}

// Sets the cursor text of a hovered entry; true when it can be travelled to.
bool cLocationsMap::HoverEntry(const MapLocation& entry) {
  const uint32_t flags = GetLocationMapFlags(entry.name);
  // The text depends on the area being known, so a location closed to travel can still show its
  // name.
  if (flags & LocationFormProfile::kMapAreaKnown) m_cursorTextId = entry.textId;
  cGameProfile* profile = GetCurrentGameProfile();
  return entry.name != m_currentLocation && (flags & LocationFormProfile::kMapReachable) && profile &&
         profile->IsVisited(entry.name);
}

void cLocationsMap::Travel(const std::string& name) {
  GameMainForm* screen = GetGameMainForm();
  if (!screen) return;
  // The diary stays over the switch and closes once the new location works.
  if (cGameObject* diary = GetParent()) diary->SetEnabled(false);
  // The diary may be another kind of object or null, so the cast decides whether the flag can be
  // set.
  if (auto* diary = dynamic_cast<cDiaryBase*>(GetParent())) diary->SetCloseWithLocation(false);
  cLocationForm* location = screen->GetCurrentLocation();
  // The open sublocation is closed while its location is still the current one, before the switch
  // begins.
  if (location) location->GetSublocations().CloseActive(true);
  screen->GoToLocation(name, std::string());
}

bool cLocationsMap::OnInput() {
  // Starts empty on each call, so the text of an area the mouse has left does not linger.
  m_cursorTextId.clear();
  cGameObject* hovered = nullptr;
  bool canTravel = false;
  if (GetState() == gfsAppear || GetState() == gfsWorking) {
    for (const MapLocation& entry : m_entries) {
      cGameObject* area = entry.clickArea;
      // The pick ray is taken in the area's own space, to match its shape.
      if (!area || !area->GetTransform().m_shape.IsValid() ||
          !area->GetTransform().m_shape.HitTest(area->GetLocalPickRay()))
        continue;
      hovered = area;
      canTravel = HoverEntry(entry);
      if (canTravel && GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0)) Travel(entry.name);
      // The first hit in entry order wins where areas overlap, so one press starts at most one
      // journey.
      break;
    }
  }
  GameMainForm* screen = GetGameMainForm();
  if (screen && screen->GetPanel()) {
    const std::u16string text = m_cursorTextId.empty() ? std::u16string() : GetTextManager()->GetText(m_cursorTextId);
    // Also called with no hovered area and an empty text, which replaces the text set earlier.
    screen->SetCursorText(hovered, text, false);
    cCursorManagerBase* cursor = screen->GetPanel()->GetCursorManager();
    if (canTravel && cursor && !cursor->IsLocked()) cursor->RequestCursorName("finger");
  }
  // The base still gets its turn, but its answer is dropped and the map reports false even after a
  // press.
  cFadingForm::OnInput();
  return false;
}

void cLocationsMap::OnFinished() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  // RestoreTrain reads this back when the next map is built; without a profile the train starts
  // again from 0.
  profile->GetVariable(kMapTrainVariable) = FloatToString(m_trainTime);
}
