/*
 * Shows the whole hidden-object list as one line with a running total. The counts per display name
 * come from cTextIspyControl; an arrival lowers one of them and UpdateLines sums them again into
 * the text template.
 */
#include "gamepanel/cSingleTextIspyControl.h"

#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "gamepanel/cIspyItemFlight.h"
#include "resources/cTextManager.h"
#include "scene/cGameObject.h"

cSingleTextIspyControl::cSingleTextIspyControl(const std::string& name, cIspyManager* manager)
    : cTextIspyControl(name, manager) {
  if (cTextManager* texts = GetTextManager()) {
    m_textTemplate = texts->FindText("default", name, name);
    if (m_textTemplate.empty()) m_textTemplate = texts->FindText("ce", name, name);
  }
}

// With 3 left, "%1 items left" gives "3 items left" and a template without %1, such as "Find",
// gives "Find (3)". A negative total shows as 0, and only the first %1 is replaced.
std::u16string cSingleTextIspyControl::FormatCounter(int left) const {
  std::u16string text = m_textTemplate;
  if (text.empty())
    text = u"<Here text_id \"" + StringToWide(GetName()) + u"\", check the text tables>\n%1 items left";
  const std::u16string number = IntToWideString(left < 0 ? 0 : left);
  const size_t at = text.find(u"%1");
  if (at == std::u16string::npos)
    text += u" (" + number + u")";
  else
    text.replace(at, 2, number);
  return text;
}

void cSingleTextIspyControl::UpdateLines() {
  cGameObject* description = GetDescription();
  if (!description) return;
  description->SetVisible(true);
  int left = 0;
  for (const auto& [name, count] : Counts()) left += count;
  description->SetProperty("text", WideToString(FormatCounter(left)));
}

void cSingleTextIspyControl::OnItemArrived(const std::u16string& displayName) {
  --Counts()[displayName];
  UpdateLines();
}

void cSingleTextIspyControl::StartItemFlight(const cIspyItemRef& item) {
  cGameObject* flying = ShowFlyingObject(item, false);
  if (!flying) return;
  cMatrix4 start;
  cIspyItemFlight& flight = AddFlight(item, flying, start);
  // Pulse keys alone: with no line per item there is no path to add and no trail to start.
  flight.AddPulseKeys(start, 0.5f, 0.0f);
  flight.Start();
}
