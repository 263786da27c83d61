/*
 * Passes true as the base constructor's third argument and adds nothing else.
 */
#include "minigame/MinigameL4_1Coloring.h"

MinigameL4_1Coloring::MinigameL4_1Coloring(const std::string& name, cGameObject* parent)
    : MinigameCeL2_3Coloring(name, parent, true) {}

MinigameL4_1Coloring::~MinigameL4_1Coloring() = default;
