#pragma once
// A reference text of a script command resolved as a name (location and path,
// no object lookup) and kept until something it depends on changes: the
// profile or its set of records, the game screen, the current location, the
// locations map, the loaded location forms or the context location. Rules
// read their variables on every frame; the resolution is the costly part.

#include <cstdint>
#include <string>

#include "scenario/cObjectRef.h"

class IGameScreen;
class IScriptProfile;

class cCachedNameRef {
 public:
  cCachedNameRef() = default;
  explicit cCachedNameRef(std::string text) : m_text(std::move(text)) {}

  const std::string& GetText() const { return m_text; }
  // The reference as cObjectRef::ResolveName gives it for the context.
  const cObjectRef& Resolve(const std::string& context);
  // The profile's variable of that name (IScriptProfile::FindVariable), kept
  // with the name when the profile keeps its variables.
  std::string* FindVariable(IScriptProfile& profile, const std::string& context);

  // Every creation, destruction or new close-up of a location form calls
  // this: names resolve through the loaded forms.
  static void OnLocationFormsChanged();

 private:
  struct Inputs {
    IScriptProfile* profile = nullptr;
    uint64_t records = 0;
    IGameScreen* screen = nullptr;
    void* current = nullptr;
    void* map = nullptr;
    uint64_t forms = 0;
    bool operator==(const Inputs&) const = default;
  };
  static Inputs CurrentInputs();
  bool CanKeep(const Inputs& inputs) const;

  std::string m_text;
  cObjectRef m_ref;
  Inputs m_inputs;
  std::string m_context;
  std::string* m_variable = nullptr;
  bool m_resolved = false;
};
