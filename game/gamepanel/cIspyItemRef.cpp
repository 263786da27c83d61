/*
 * Finds the objects and the text that belong to one listed item and switches their look through
 * the location's record. Bind resets the reference and fills it by name, looking for each
 * companion beside the item and then in the form's scene. SetVisible sends every object through
 * LogIspyLook, which ignores null objects, so missing companions need no check.
 */
#include "gamepanel/cIspyItemRef.h"

#include <cstring>

#include "foundation/StringUtils.h"
#include "location/cLocationForm.h"
#include "resources/cTextManager.h"
#include "shell/LocationFormProfile.h"

namespace {

cGameObject* FindIspyCompanion(cGameObject* item, cLocationForm* form, const char* suffix) {
  const std::string name = item->GetName() + suffix;
  cGameObject* found = item->GetParent() ? item->GetParent()->FindChild(name) : nullptr;
  if (!found && form && form->GetSceneRoot()) found = form->GetSceneRoot()->FindChild(name);
  return found;
}

std::u16string FindIspyDisplayName(const std::string& section, const std::string& name) {
  cTextManager* texts = GetTextManager();
  if (!texts) return std::u16string();
  // A name such as "key@2" is also tried as "key"; without '@' the whole name is kept. Both
  // spellings are tried in "default" before "ce".
  const std::string cut = name.substr(0, name.find('@'));
  for (const char* chapter : {"default", "ce"}) {
    for (const std::string* phrase : {&name, &cut}) {
      const std::u16string& text = texts->FindText(chapter, section, *phrase);
      if (!text.empty()) return text;
    }
  }
  return std::u16string();
}

}  // namespace

bool LogIspyLook(cLocationForm* location, cGameObject* object, bool visible) {
  std::string path;
  if (!location || !object || !location->GetPath(object, path)) return false;
  LocationFormProfile* record = location->GetRecord();
  if (!record) return false;
  // Alpha goes in ahead of visibility, both under the same path.
  record->AddCommand(4, path, FloatToString(visible ? 1.0f : 0.0f));
  record->AddBoolCommand(6, path, visible);
  return true;
}

cLocationForm* FindEnclosingLocationForm(cGameObject* object) {
  for (; object; object = object->GetParent())
    if (std::strcmp(object->GetTypeName(), "location_form") == 0) return static_cast<cLocationForm*>(object);
  return nullptr;
}

void cIspyItemRef::Bind(cLocationForm* form, cGameObject* item) {
  *this = cIspyItemRef();
  if (!item) return;
  location = FindEnclosingLocationForm(item);
  // The enclosing form wins over the one passed in, which serves only when the item lies under no
  // location form. The companions and the text section still go by `form`.
  if (!location) location = form;
  object = item;
  shadow = FindIspyCompanion(item, form, "_sh");
  invObject = FindIspyCompanion(item, form, "_inv");
  clickShape = FindIspyCompanion(item, form, "_c");
  displayName = FindIspyDisplayName(form ? form->GetName() : std::string(), item->GetName());
}

void cIspyItemRef::SetVisible(bool show) {
  if (!location) return;
  LogIspyLook(location, object, show);
  LogIspyLook(location, shadow, show);
  LogIspyLook(location, invObject, !show);
}

std::string cIspyItemRef::GetKey() const { return object ? object->GetName() : std::string(); }
