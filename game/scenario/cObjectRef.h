#pragma once
// A dotted reference from a script or a location: "location.path.to.object",
// a path in the context location, "gpanel.path" (the game panel) or
// "parent.path" (the parent location of a close-up), or the diary map's
// name and a path below the map. The location part also names a record of
// the player's profile and the path a variable in it. A reference is a plain
// value, valid until the next location switch.

#include <string>

class cGameObject;
class cLocationForm;

class cObjectRef {
 public:
  // Fills every field from the text, looked up from the context location.
  void Resolve(const std::string& context, const std::string& text);
  void ResolveInLocation(const std::string& context, const std::string& text);
  // As Resolve, without looking the object up: the location and path a
  // variable name stands for.
  void ResolveName(const std::string& context, const std::string& text);
  // The first part of the path is a direct child of the root with exactly
  // that name, the rest is looked up the same way below it; null when a part
  // is missing (or the root is null).
  static cGameObject* FindObjectByPath(const std::string& path, cGameObject* root);

  // The object named, null when it is not loaded or does not exist.
  cGameObject* m_object = nullptr;
  // The form the object was looked up in (the current location for the
  // panel and the map), or null.
  cLocationForm* m_form = nullptr;
  // The profile holds a record of m_locationName.
  bool m_hasRecord = false;
  std::string m_locationName;
  std::string m_path;
  // The text named the game panel or the diary's locations map.
  bool m_outsideScene = false;

 private:
  void ResolveOutsideScene(cGameObject* root, const std::string& rest);
  cGameObject* FindObjectIfWanted(const std::string& path, cGameObject* root) const;

  bool m_findObjects = true;
};
