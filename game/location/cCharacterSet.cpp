/*
 * Keeps a list of characters and, whenever the set's motion reports nothing playing, picks one by
 * weighted chance and starts it. The list only refers to the characters: AddCharacter also makes
 * each one a child of the set, and a character being destroyed takes itself out through
 * RemoveCharacter.
 */
#include "location/cCharacterSet.h"

#include <algorithm>
#include <cstdint>

#include "foundation/MathUtils.h"
#include "location/cCharacter.h"

cCharacterSet::cCharacterSet(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {}

cCharacterSet::~cCharacterSet() { m_characters.clear(); }

void cCharacterSet::AddCharacter(cCharacter* character) {
  if (!character) return;
  // A character is in one set at a time.
  if (auto* previous = dynamic_cast<cCharacterSet*>(character->GetParent())) previous->RemoveCharacter(character);
  m_characters.push_back(character);
  character->SetVisible(false);
  character->SetParent(this, true);
}

void cCharacterSet::RemoveCharacter(cCharacter* character) {
  m_characters.erase(std::remove(m_characters.begin(), m_characters.end(), character), m_characters.end());
}

cCharacter* cCharacterSet::ChooseCharacter() const {
  if (m_characters.empty()) return nullptr;
  // 64 bits: weights come from scene text.
  int64_t total = 0;
  for (const cCharacter* character : m_characters) total += std::max(character->GetWeight(), 0);
  if (total <= 0) return m_characters.front();
  // Weights 1, 3 and 0 make a total of 4: r = 0 picks the first, 1 to 3 the second, and the third
  // is never chosen.
  const int64_t r = Random() % total;
  int64_t sum = 0;
  for (cCharacter* character : m_characters) {
    sum += std::max(character->GetWeight(), 0);
    if (sum > r) return character;
  }
  return m_characters.back();
}

void cCharacterSet::Update(float dt) {
  if (!GetMotion().IsAnyPlaying()) {
    if (cCharacter* chosen = ChooseCharacter()) {
      for (cCharacter* character : m_characters) character->SetVisible(false);
      chosen->SetVisible(true);
      chosen->GetMotion().Play("idle");
    }
  }
  cGameObject::Update(dt);
}
