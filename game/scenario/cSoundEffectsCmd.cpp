/*
 * The two parsing helpers only gather values: ParseItem fills members and OnAttach hands them to
 * the form's sound manager, so the items must be parsed before the script is attached.
 */
#include "scenario/cSoundEffectsCmd.h"

#include <cstdlib>

#include "foundation/XmlUtils.h"
#include "foundation/cXmlNode.h"
#include "location/cLocationForm.h"
#include "foundation/StringUtils.h"

namespace {

constexpr float kDefaultAmbientInterval = 180.0f;

// The attribute read as a number in the C locale, or the default when absent.
float SoundEffectsNumber(const cXmlNode& node, const char* attribute, float defaultValue) {
  const cXmlNode* value = node.FindAttribute(attribute);
  return value ? ParseFloat(value->GetValue()) : defaultValue;
}

}  // namespace

void cSoundEffectsCmd::ParseItem(const cXmlNode& node) {
  // The first item is the interval by position alone: items "60" then "wind" with arg "2" give an
  // interval of 60 and one entry, wind with weight 2.
  if (!m_intervalRead) {
    m_intervalRead = true;
    m_interval = SoundEffectsNumber(node, "name", kDefaultAmbientInterval);
    return;
  }
  m_ambient.push_back(AmbientEntry{XmlGetAttribute(&node, "name", ""), SoundEffectsNumber(node, "arg", 1.0f)});
}

void cSoundEffectsCmd::OnAttach() {
  cLocationForm* form = GetContext() ? GetContext()->form : nullptr;
  if (!form) return;
  cLocationSoundManager& sounds = form->GetLocationSounds();
  // Without any item this passes 0, since the default applies only inside ParseItem.
  sounds.SetAmbientInterval(m_interval);
  for (const AmbientEntry& entry : m_ambient) sounds.AddRandomSound(entry.name, entry.weight);
}
