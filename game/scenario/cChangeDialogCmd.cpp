/*
 * Collects item names in document order and passes the first and last to the dialog manager; names
 * between are ignored.
 */
#include "scenario/cChangeDialogCmd.h"

#include "foundation/XmlUtils.h"
#include "gui/cDialogManager.h"

void cChangeDialogCmd::ParseItem(const cXmlNode& node) { m_names.push_back(XmlGetAttribute(&node, "name", "")); }

void cChangeDialogCmd::Start() {
  cDialogManager* dialogs = GetDialogManager();
  if (dialogs && !m_names.empty()) dialogs->ChangeDialog(m_names.front(), m_names.back());
}
