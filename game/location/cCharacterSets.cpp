/*
 * Maps names to set objects and passes each character on to its set.
 */
#include "location/cCharacterSets.h"

#include "location/cCharacterSet.h"

cCharacterSet* cCharacterSets::AddCharacter(const std::string& setName, cCharacter* character) {
  // For a new name operator[] inserts null, which the next line replaces through the reference.
  cCharacterSet*& set = m_sets[setName];
  if (!set) set = new cCharacterSet(setName, m_form);
  set->AddCharacter(character);
  return set;
}

cCharacterSet* cCharacterSets::Find(const std::string& setName) const {
  const auto found = m_sets.find(setName);
  return found == m_sets.end() ? nullptr : found->second;
}
