#pragma once
// The silent colouring picture: the colouring minigame's pencils, eraser,
// canvas and error signs without any sound, settings section or finish; its
// skip wins at once and leaves the areas as they are. Main thread only.

#include "minigame/MinigameCeL2_3Coloring.h"

class MinigameL4_1Coloring : public MinigameCeL2_3Coloring {
 public:
  static constexpr const char* kId = "l4_1_minigames_coloring";

  MinigameL4_1Coloring(const std::string& name, cGameObject* parent);
  ~MinigameL4_1Coloring() override;

  const char* GetTypeName() const override { return kId; }
};
