/*
 * Shows the hidden-object list as text lines and flies found items to them. m_counts holds how
 * many items of a display name are still to find, and its order ties names to lines: the entry at
 * index n belongs to m_lines[n]. A find goes through OnItemFound and StartItemFlight to
 * OnItemArrived, which lowers the count and strikes the line at zero. Update keeps the flights
 * going until their trails are done. Bind rebuilds items, counts and lines from the list's record
 * when that is active.
 */
#include "gamepanel/cTextIspyControl.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cIspyItemFlight.h"
#include "gamepanel/cIspyManager.h"
#include "location/cLocationForm.h"
#include "scenario/cDelayManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameText.h"
#include "scene/cTextComponent.h"
#include "shell/GameMainForm.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

void PlayTextListSound(const cSoundRef& sound) {
  if (sound.Get()) GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
}

// Puts the line in the clip's last pose without showing the movement, and stops the clip so that a
// strict IsComplete does not wait for it.
void RestTextLineAtEnd(cGameObject* line, const char* clip) {
  PlayAnimation(line, clip);
  SetAnimationToEnd(line, clip);
  StopAnimation(line, clip);
}

// A line's "strike" child spans the words the line shows, at their middle
// height: its bar is stretched from the model's width to the laid-out
// text's (its height stays the scene's). Lines without alignment only: the
// bounds are the layout's, before an alignment shift.
void FitStrikeToText(cGameObject* line) {
  cGameObject* strike = line->FindChild("strike");
  auto* textObject = dynamic_cast<cGameText*>(line);
  if (!strike || !textObject) return;
  cTextComponent& text = textObject->GetTextComponent();
  if ((text.GetAlignment() & 0xF) != 0) return;
  // UpdateLines has just set the text and font, so bounds read without a rebuild could be those of
  // the old words.
  text.RebuildIfNeeded();
  const cBox3& words = text.GetGeometry().GetBounds();
  cBox3 bar;
  for (cGameObject* part : strike->GetChildren())
    if (!part->GetTransform().m_localBounds.IsEmpty()) bar = part->GetTransform().m_localBounds;
  const float barWidth = bar.max.x - bar.min.x;
  if (text.GetGeometry().GetVertexCount() == 0 || words.IsEmpty() || barWidth <= 0.0f) return;
  cMatrix4& local = strike->GetTransform().m_local;
  // The width is worked out from the model's bar, not from the present scale, so repeated calls do
  // not add up. For a bar from 0 to 100 and words from 20 to 220, scale.x is 2 and at.x is (240 -
  // 200) / 2 = 20, which puts the bar at 20 to 220.
  const cVector3 scale((words.max.x - words.min.x) / barWidth, local.m[1][1], 1.0f);
  const cVector3 at((words.min.x + words.max.x - scale.x * (bar.min.x + bar.max.x)) * 0.5f,
                    (words.min.y + words.max.y - scale.y * (bar.min.y + bar.max.y)) * 0.5f,
                    local.GetTranslation().z);
  local.SetScaleTranslation(at, scale);
  strike->GetTransform().m_worldDirty = true;
}

}  // namespace

cTextIspyControl::cTextIspyControl(const std::string& name, cIspyManager* manager) : cIspyControl(name, manager) {
  cGamePanel* panel = manager ? manager->GetOwner() : nullptr;
  // Without a panel m_lines stays empty, and the index checks below treat the names as having no
  // line.
  m_panelObject = panel ? panel->FindChildRecursive("ispy_panel") : nullptr;
  if (m_panelObject) {
    m_panelObject->CollectNumberedChildren(m_lines, "ispy_text_", 1);
    m_description = m_panelObject->FindChildRecursive("description");
  }
  m_panelChangeSound.SetByName("panel_change");
  m_strikeSound.SetByName("i_spy_strike_out");
}

cTextIspyControl::~cTextIspyControl() = default;

bool cTextIspyControl::IsComplete(bool strict) {
  // The strict answer also waits for flights, trails included, and for line animations; Close asks
  // without it, since items may still be in the air.
  if (strict) {
    if (!m_flights.empty()) return false;
    for (cGameObject* line : m_lines)
      if (line->GetAnimation().IsAnyPlaying()) return false;
  }
  return cIspyControl::IsComplete(strict);
}

void cTextIspyControl::OnItemFound(const cIspyItemRef& item) {
  cIspyControl::OnItemFound(item);
  cSoundRef fly;
  if (fly.SetByName("ispy_item_fly2")) PlayTextListSound(fly);
  StartItemFlight(item);
}

void cTextIspyControl::Open() {
  cIspyControl::Open();
  m_counts.clear();
  if (m_description) m_description->SetVisible(false);
  PlayAnimation(m_panelObject, "show");
  if (cGamePanel* panel = m_manager->GetOwner()) panel->SetPanelType(cGamePanel::kIspyPanel, 0.8f, m_openDelay);
  PlayTextListSound(m_panelChangeSound);
}

void cTextIspyControl::Close() {
  cIspyControl::Close();
  PlayTextListSound(m_panelChangeSound);
  // An unfinished list leaves the panel type as it is.
  if (IsComplete(false))
    if (cGamePanel* panel = m_manager->GetOwner()) panel->SetPanelType(cGamePanel::kInventoryPanel, 0.5f, 0.0f);
  FinishFlights();
}

// Null for a name not in the list and for one placed past the last line.
cGameObject* cTextIspyControl::FindLine(const std::u16string& displayName) const {
  size_t index = 0;
  for (auto it = m_counts.begin(); it != m_counts.end(); ++it, ++index)
    if (it->first == displayName) return index < m_lines.size() ? m_lines[index] : nullptr;
  return nullptr;
}

cGameObject* cTextIspyControl::ShowFlyingObject(const cIspyItemRef& item, bool stopFades) {
  if (!item.invObject) return item.object;
  item.invObject->SetVisible(true);
  item.invObject->GetTransform().SetColor(cColorRGBA{1, 1, 1, 1});
  if (cLocationForm* location = item.location) {
    if (stopFades && item.object) location->GetDelays().StopFade(item.object);
    std::string path;
    LocationFormProfile* record = location->GetRecord();
    if (record && item.object && location->GetPath(item.object, path)) record->AddBoolCommand(6, path, false);
  }
  return item.invObject;
}

cIspyItemFlight& cTextIspyControl::AddFlight(const cIspyItemRef& item, cGameObject* flying, cMatrix4& start) {
  // Flights are held by pointer, so the reference returned here survives growth of m_flights.
  auto& flight = m_flights.emplace_back(std::make_unique<cIspyItemFlight>(this, item, flying));
  // The item's found look is logged after the flight starts, when the item
  // has left its scene: an item flying itself is logged hidden here.
  if (flying == item.object) LogIspyLook(item.location, flying, false);
  if (cLocationForm* current = GetGameMainLocation()) flying->SetParent(current, true);
  flying->SetProperty("filter", "true");
  // Read after the change of parent; x and y stay the object's, the depth becomes the one flights
  // share.
  start = flying->GetTransform().m_world;
  start.m[3][2] = cIspyItemFlight::kFlightDepth;
  return *flight;
}

void cTextIspyControl::StartItemFlight(const cIspyItemRef& item) {
  cGameObject* line = FindLine(item.displayName);
  cGameObject* flying = ShowFlyingObject(item, true);
  if (!line || !flying) return;
  StopAllAnimations(flying);
  cMatrix4 start;
  cIspyItemFlight& flight = AddFlight(item, flying, start);
  flight.AddPulseKeys(start, 1.0f, 1.0f);
  const cVector3 target = line->GetTransform().m_world.GetTranslation();
  if (!flight.AddPathKeys(start, target.x, target.y)) {
    // Already on its line: it arrives now and is put back in the next
    // Update, after the taking has logged its found look.
    flight.arrivalTime = cIspyItemFlight::kReported;
    OnItemArrived(item.displayName);
    return;
  }
  flight.StartTrail();
  flight.Start();
}

void cTextIspyControl::Update(float dt) {
  for (size_t i = 0; i < m_flights.size();) {
    cIspyItemFlight& flight = *m_flights[i];
    flight.Update(dt);
    // Both must be over: the trail may outlast the item's own movement, and erasing the flight
    // earlier would cut it off.
    if (!flight.m_playing && flight.IsTrailFinished())
      m_flights.erase(m_flights.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void cTextIspyControl::FinishFlights() {
  for (auto& flight : m_flights) flight->Restore();
  m_flights.clear();
}

bool cTextIspyControl::AddItem(const cIspyItemRef& item) {
  if (!item.object || !cIspyControl::AddItem(item)) return false;
  const cIspyItemInfo* info = FindRecordItem(item.GetKey());
  // The entry is made even for a found item, so its name keeps a line. Of two items named "key"
  // with one found the count is 1; with both found it is 0 and RestoreLineStates shows the line as
  // complete.
  int& count = m_counts[item.displayName];
  if (!info || !info->found) {
    ++count;
  } else if (item.location) {
    std::string path;
    LocationFormProfile* record = item.location->GetRecord();
    if (record && item.location->GetPath(item.object, path)) record->AddBoolCommand(6, path, false);
  }
  UpdateLines();
  return true;
}

void cTextIspyControl::MergeRecordItems(cLocationForm* ispyForm, std::vector<cIspyItemRef>& bound) {
  // Used without a null test, so call this only once Bind has checked the record.
  const cIspyState* record = FindRecord();
  // Kept references first: they count again, since the counts start empty.
  for (cIspyItemRef& item : m_items) {
    auto it = record->items.find(item.GetKey());
    // A kept item that has left the record is dropped here.
    if (it == record->items.end()) continue;
    // A found item keeps its found look.
    if (!it->second.found) item.Show();
    bound.push_back(item);
  }
  for (const auto& entry : record->items) {
    const std::string& key = entry.first;
    const cIspyItemInfo& info = entry.second;
    auto listed = std::find_if(m_items.begin(), m_items.end(), [&key](const cIspyItemRef& item) { return item.GetKey() == key; });
    if (listed != m_items.end()) continue;
    cGameObject* object = ispyForm ? ispyForm->FindChildRecursive(key) : nullptr;
    if (!object) {
      DK_ERROR("Ispy object \"%s\" not found in \"%s\"", key.c_str(), info.location.c_str());
      continue;
    }
    cIspyItemRef& added = bound.emplace_back();
    added.Bind(ispyForm, object);
  }
}

void cTextIspyControl::Bind(cLocationForm* ispyForm) {
  const cIspyState* record = FindRecord();
  if (!record || !record->active) return;
  m_counts.clear();
  std::vector<cIspyItemRef> bound;
  MergeRecordItems(ispyForm, bound);
  m_items.clear();
  // Found items go through AddItem as well, because that gives their names an entry in m_counts;
  // DropFoundItems takes them out only after the lines are set.
  for (const cIspyItemRef& item : bound) AddItem(item);
  std::sort(m_items.begin(), m_items.end());
  // UpdateLines writes only lines that have a name, so the surplus ones would keep their old text.
  for (cGameObject* line : m_lines) line->SetProperty("text", std::string());
  UpdateLines();
  RestoreLineStates();
  DropFoundItems();
}

void cTextIspyControl::RestoreLineStates() {
  size_t index = 0;
  for (const auto& [name, count] : m_counts) {
    if (index >= m_lines.size()) break;
    RestTextLineAtEnd(m_lines[index++], count > 0 ? "show" : "complete");
  }
}

void cTextIspyControl::DropFoundItems() {
  m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                               [this](const cIspyItemRef& item) {
                                 const cIspyItemInfo* info = FindRecordItem(item.GetKey());
                                 return info && info->found;
                               }),
                m_items.end());
}

void cTextIspyControl::UpdateLines() {
  size_t index = 0;
  for (const auto& [name, count] : m_counts) {
    if (index >= m_lines.size()) break;
    cGameObject* line = m_lines[index++];
    std::string text = WideToString(name);
    // Three left of "key" read "key x 3"; at 1 and below the name stands alone.
    if (count > 1) text += " x " + IntToString(count);
    line->SetProperty("text", text);
    bool interactive = false;
    for (const cIspyItemRef& item : m_items) {
      if (item.displayName != name) continue;
      const cIspyItemInfo* info = FindRecordItem(item.GetKey());
      // One unfound interactive item of this name is enough to change the line's font.
      interactive = interactive || (info && info->interactive && !info->found);
    }
    line->SetProperty("font_id", interactive ? "17" : "62");
    FitStrikeToText(line);
  }
}

void cTextIspyControl::OnItemArrived(const std::u16string& displayName) {
  // From 2, the first arrival leaves 1 and only the text changes; the second leaves 0 and strikes
  // the line.
  --m_counts[displayName];
  size_t index = 0;
  for (auto it = m_counts.begin(); it != m_counts.end(); ++it, ++index) {
    if (it->first != displayName || it->second != 0) continue;
    if (index >= m_lines.size()) {
      // An entry past the last line can go without shifting the lines shown. The erase invalidates
      // `it`, so the loop has to break.
      m_counts.erase(it);
    } else {
      cGameObject* line = m_lines[index];
      PlayAnimation(line, "complete");
      PlayTextListSound(m_strikeSound);
      // The entry stays, marked with -1, since removing it would move the names behind it onto
      // other lines.
      it->second = -1;
      OnLineStruck(line);
    }
    break;
  }
  UpdateLines();
}
