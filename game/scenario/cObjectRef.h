#pragma once
// A dotted reference from a script or a location: "location.path.to.object",
// a path in the context location, "gpanel.path" (the game panel) or
// "parent.path" (the parent location of a close-up). The location part also
// names a record of the player's profile and the path a variable in it.
// So far only the names are resolved; scene objects and forms come with the
// location forms.

#include <string>

class cObjectRef {
 public:
  // Fills the names from the text, looked up from the context location.
  void Resolve(const std::string& context, const std::string& text);
  void ResolveInLocation(const std::string& context, const std::string& text);

  std::string m_locationName;
  std::string m_path;
  // The text named the game panel.
  bool m_outsideScene = false;
};
