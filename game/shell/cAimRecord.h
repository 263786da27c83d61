#pragma once
// One line of the game panel's aims list, kept in the game profile.

#include <cstdint>
#include <string>

enum eAimState : uint32_t {
  asActive = 1,
  asComplete = 2,
};

struct cAimRecord {
  uint32_t state = asActive;
  std::string id;
  std::u16string text;
};
