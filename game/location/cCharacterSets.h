#pragma once
// A location form's character sets: set name to its "character_set" object,
// made on first use as a child of the form (the scene tree owns it).

#include <map>
#include <string>

class cCharacter;
class cCharacterSet;
class cGameObject;

class cCharacterSets {
 public:
  explicit cCharacterSets(cGameObject* form) : m_form(form) {}

  // Finds or makes the set and adds the character to it.
  cCharacterSet* AddCharacter(const std::string& setName, cCharacter* character);
  // Null when no character joined that set.
  cCharacterSet* Find(const std::string& setName) const;

 private:
  cGameObject* m_form;  // not owned
  std::map<std::string, cCharacterSet*> m_sets;
};
