/*
 * Turns dotted text into a location name, a path and, when wanted, the loaded object. Resolve
 * clears the earlier result, then branches on the first part: the game panel, the locations map,
 * or something inside a location. The last case may call itself to step from a close-up to its
 * parent. The profile is asked for a record at the end, once the location name is settled.
 */
#include "scenario/cObjectRef.h"

#include "location/cLocationForm.h"
#include "scenario/IGameScreen.h"
#include "scenario/IScriptProfile.h"
#include "scene/cGameObject.h"

namespace {

void SplitObjectRefHead(const std::string& text, std::string& head, std::string& rest) {
  size_t dot = text.find('.');
  // Without a dot, find gives npos and substr returns the whole text, so "door" becomes the head
  // with an empty rest.
  head = text.substr(0, dot);
  rest = dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// The form of that name in the current location's tree, or null.
cLocationForm* FindLoadedLocation(const std::string& name) {
  cLocationForm* current = GetGameScreenLocation();
  return current ? current->FindLocationForm(name) : nullptr;
}

}  // namespace

// Goes down one child per part: "a.b" looks for "a" under the root, then "b" under that. An empty
// path asks for a child with an empty name, not for the root.
cGameObject* cObjectRef::FindObjectByPath(const std::string& path, cGameObject* root) {
  size_t start = 0;
  while (root) {
    size_t dot = path.find('.', start);
    root = root->FindChild(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return root;
    start = dot + 1;
  }
  return nullptr;
}

void cObjectRef::Resolve(const std::string& context, const std::string& text) {
  std::string rest;
  SplitObjectRefHead(text, m_locationName, rest);
  m_path = rest;
  m_object = nullptr;
  m_form = nullptr;
  m_hasRecord = false;
  m_outsideScene = false;
  IGameScreen* screen = GetGameScreen();
  cGameObject* map = screen ? screen->GetLocationsMap() : nullptr;
  IScriptProfile* profile = GetScriptProfile();
  if (m_locationName == "gpanel") {
    cGameObject* panel = screen ? screen->GetGamePanel() : nullptr;
    ResolveOutsideScene(panel, rest);
    // A panel path not found from the panel itself gets a second try below its "hide_panel_parent"
    // child.
    if (!m_object && panel) m_object = FindObjectIfWanted(rest, panel->FindChild("hide_panel_parent"));
  } else if (map && m_locationName == map->GetName()) {
    ResolveOutsideScene(map, rest);
    // Has to come before the HasLocation call below, which sets m_hasRecord.
    if (profile) profile->CreateLocation(m_locationName);
  } else {
    ResolveInLocation(context, text);
  }
  m_hasRecord = profile && profile->HasLocation(m_locationName);
}

void cObjectRef::ResolveName(const std::string& context, const std::string& text) {
  // The flag is switched off just for this call, so a later Resolve on the same reference looks
  // objects up again.
  m_findObjects = false;
  Resolve(context, text);
  m_findObjects = true;
}

cGameObject* cObjectRef::FindObjectIfWanted(const std::string& path, cGameObject* root) const {
  return m_findObjects ? FindObjectByPath(path, root) : nullptr;
}

void cObjectRef::ResolveOutsideScene(cGameObject* root, const std::string& rest) {
  m_object = FindObjectIfWanted(rest, root);
  m_form = GetGameScreenLocation();
  m_outsideScene = true;
}

void cObjectRef::ResolveInLocation(const std::string& context, const std::string& text) {
  SplitObjectRefHead(text, m_locationName, m_path);
  IScriptProfile* profile = GetScriptProfile();
  if (m_locationName == "parent") {
    std::string rest = m_path;  // the members are refilled by the next step
    if (cLocationForm* closeUp = FindLoadedLocation(context)) {
      // The direct parent may be an ordinary object, so the climb goes on until it meets a
      // location form.
      cGameObject* parent = closeUp->GetParent();
      while (parent && std::string(parent->GetTypeName()) != "location_form") parent = parent->GetParent();
      if (parent) ResolveInLocation(parent->GetName(), rest);
      return;
    }
    std::string parentName;
    // With the close-up not loaded, the profile's record of its parent location takes over.
    if (profile && profile->GetParentLocation(context, parentName)) ResolveInLocation(parentName, rest);
    return;
  }
  if (cLocationForm* form = FindLoadedLocation(m_locationName)) {
    m_form = form;
    m_object = m_findObjects ? form->FindObjectByPath(m_path) : nullptr;
    return;
  }
  // A head that is no known location is part of an object path of the context.
  if (!profile || !profile->HasLocation(m_locationName)) {
    // In the context "kitchen", the text "table.drawer" with no location "table" becomes location
    // "kitchen" and path "table.drawer".
    m_locationName = context;
    m_path = text;
    if (cLocationForm* form = FindLoadedLocation(context)) {
      m_form = form;
      m_object = m_findObjects ? form->FindObjectByPath(text) : nullptr;
    }
  }
}
