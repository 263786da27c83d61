#pragma once
// The game's id and the version of its saved data, written into every
// profile and save slot; tools that write the game's files use the same.

#include <cstdint>

namespace gamesave {
constexpr uint32_t kGameId = 30;
constexpr uint32_t kDataVersion = 1;
}  // namespace gamesave
