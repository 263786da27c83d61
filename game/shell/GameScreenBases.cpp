/*
 * Keeps one process-wide set of creators; setting replaces the whole set, empty ones included.
 */
#include "shell/GameScreenBases.h"

#include <utility>

namespace {
sGameScreenCreators g_gameScreenCreators;
}  // namespace

const sGameScreenCreators& GetGameScreenCreators() { return g_gameScreenCreators; }

void SetGameScreenCreators(sGameScreenCreators creators) { g_gameScreenCreators = std::move(creators); }
