#pragma once
// "character_set": the characters of one set take turns. Whenever nothing
// plays on the set, one character is chosen by weight, shown alone and
// plays "idle".

#include <string>
#include <vector>

#include "scene/cGameObject.h"

class cCharacter;

class cCharacterSet : public cGameObject {
 public:
  cCharacterSet(const std::string& name, cGameObject* parent);
  ~cCharacterSet() override;

  const char* GetTypeName() const override { return "character_set"; }
  void Update(float dt) override;

  // Appends the character, hides it and moves it under this set.
  void AddCharacter(cCharacter* character);
  // A character that goes leaves the list.
  void RemoveCharacter(cCharacter* character);
  const std::vector<cCharacter*>& GetCharacters() const { return m_characters; }

  // r = Random() % total weight picks the first whose running sum exceeds r;
  // weights below 0 count 0; with a total of 0 the first. Null when empty.
  cCharacter* ChooseCharacter() const;

 private:
  std::vector<cCharacter*> m_characters;
};
