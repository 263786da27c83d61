/*
 * Reads recorded object states from the player's profile, so the answer does not need the objects
 * loaded; Start and the hint search share the same evaluation.
 */
#include "scenario/cIsVisibleCmd.h"

#include "foundation/XmlUtils.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cObjectRef.h"
#include "foundation/StringUtils.h"

void cIsVisibleCmd::ParseItem(const cXmlNode& node) { m_objects.emplace_back(XmlGetAttribute(&node, "name", "")); }

bool cIsVisibleCmd::Evaluate() {
  IScriptProfile* profile = GetScriptProfile();
  // Without a profile there is nothing to contradict the condition, so it holds.
  if (!profile) return true;
  for (cCachedNameRef& object : m_objects) {
    const cObjectRef& ref = object.Resolve(GetContextLocation());
    if (!ref.m_hasRecord) continue;
    // The flag set by the constructor picks the record: click state for "isenabled", visibility
    // for "isvisible".
    bool state = m_clickState ? profile->GetLastClickEnable(ref.m_locationName, ref.m_path)
                              : profile->GetLastVisibility(ref.m_locationName, ref.m_path);
    if (!state) return false;
  }
  return true;
}

void cIsVisibleCmd::BuildHints(cHintNode& node) { BuildAcceptingChildHints(BoolToString(Evaluate()), node); }

void cIsVisibleCmd::Describe(std::string& text) {
  cCommand::Describe(text);
  text += "(";
  for (const cCachedNameRef& object : m_objects) text += object.GetText() + ",";
  text += ")";
}
