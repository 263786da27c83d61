#pragma once
// One listed item of a hidden-object list: the item object with its shadow
// ("_sh"), found-item picture ("_inv") and click shape ("_c"), the location
// form that holds it and its display name. Switching between the listed and
// the found look goes through the location's command log, so the look
// survives a rebuild of the location.

#include <string>

class cGameObject;
class cLocationForm;

class cIspyItemRef {
 public:
  // Fills every field from the item object; `form` is the form whose scene
  // root holds companions missing beside the item and whose name is the text
  // section of the display name.
  void Bind(cLocationForm* form, cGameObject* item);
  // Listed look: item and shadow shown, picture hidden; found look: the
  // opposite. Objects outside the location's scene are left alone.
  void SetVisible(bool show);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // The item object's name (empty without one).
  std::string GetKey() const;

  bool operator==(const cIspyItemRef& other) const { return object == other.object; }
  // By the item object's name, byte-wise.
  bool operator<(const cIspyItemRef& other) const { return GetKey() < other.GetKey(); }

  cGameObject* shadow = nullptr;
  cGameObject* object = nullptr;
  cGameObject* invObject = nullptr;
  cGameObject* clickShape = nullptr;
  cLocationForm* location = nullptr;
  std::u16string displayName;
};

// Logs alpha (1 or 0) then visibility for one object of the location's
// scene; the log applies them at once. False when it has no path there.
bool LogIspyLook(cLocationForm* location, cGameObject* object, bool visible);

// The nearest object from `object` upwards (itself included) that is a
// location form, or null.
cLocationForm* FindEnclosingLocationForm(cGameObject* object);
