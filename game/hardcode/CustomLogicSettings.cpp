/*
 * Reads one XML resource into nested maps, section to tag to id to text, and answers lookups from
 * them. The constructor calls Load, which checks the root tag and hands each hardcode or minigame
 * element to ReadSection. GetValue then walks the three levels with find. GetCustomLogicSettings
 * is the way in and puts the first construction under a mutex.
 */
#include "hardcode/CustomLogicSettings.h"

#include <mutex>

#include "foundation/Log.h"
#include "foundation/XmlUtils.h"
#include "foundation/cXmlNode.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"

namespace {

constexpr const char* kLogicSettingsResource = "logic_settings";

// GetValue returns a reference, so a miss needs a string that outlives the call.
const std::string& LogicSettingsEmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

CustomLogicSettings::CustomLogicSettings() { Load(); }

// Clearing first leaves an empty table and version 0 if the load fails, and ends the life of
// strings handed out earlier by reference.
void CustomLogicSettings::Reload() {
  m_settings.clear();
  m_version = 0;
  Load();
}

void CustomLogicSettings::Load() {
  cXmlResourceRef resource(kLogicSettingsResource);
  if (!resource) return;
  const cXmlNode& root = resource->GetRoot();
  if (root.GetName() != "logicsettings") {
    DK_ERROR("Error loading XML config from \"%s\": wrong root tag name", kLogicSettingsResource);
    return;
  }
  m_version = XmlGetIntAttribute(&root, "version", 0);
  for (const cXmlNode* element = root.GetFirstChild(); element; element = element->GetNext())
    if (element->GetName() == "hardcode" || element->GetName() == "minigame") ReadSection(*element);
}

// "hardcode" and "minigame" sections share one namespace; a later entry of
// the same tag and id replaces the earlier one.
void CustomLogicSettings::ReadSection(const cXmlNode& element) {
  const std::string name = XmlGetAttribute(&element, "name", "");
  if (name.empty()) return;
  TagMap& section = m_settings[name];
  for (const cXmlNode* entry = element.GetFirstChild(); entry; entry = entry->GetNext()) {
    const std::string id = XmlGetAttribute(entry, "id", "");
    if (entry->GetName().empty() || id.empty()) continue;
    section[entry->GetName()][id] = entry->GetValue();
  }
}

const std::string& CustomLogicSettings::GetValue(const std::string& section, const std::string& tag,
                                                 const std::string& id) const {
  const auto found = m_settings.find(section);
  if (found == m_settings.end()) return LogicSettingsEmptyText();
  const auto tagFound = found->second.find(tag);
  if (tagFound == found->second.end()) return LogicSettingsEmptyText();
  const auto idFound = tagFound->second.find(id);
  return idFound == tagFound->second.end() ? LogicSettingsEmptyText() : idFound->second;
}

CustomLogicSettings* GetCustomLogicSettings() {
  static std::mutex creation;
  // Held across Instance, so a second thread waits until the constructor has filled the table.
  std::lock_guard<std::mutex> lock(creation);
  return CustomLogicSettings::Instance();
}
