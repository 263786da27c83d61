/*
 * Collects object names while parsing and, at Start, writes one click-state entry per object into
 * the profile.
 */
#include "scenario/cEnableCmd.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cObjectRef.h"

void cEnableCmd::ParseItem(const cXmlNode& node) { m_objects.push_back(XmlGetAttribute(&node, "name", "")); }

void cEnableCmd::Start() {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile) return;
  for (const std::string& text : m_objects) {
    cObjectRef ref;
    ref.Resolve(GetContextLocation(), text);
    // Names that resolve to no record are skipped, and the rest are still handled.
    if (ref.m_hasRecord)
      profile->AddCommand(ref.m_locationName, rcClickEnable, ref.m_path, BoolToString(m_enable), std::string());
  }
}
