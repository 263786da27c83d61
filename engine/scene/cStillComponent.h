#pragma once
// A component that only draws: it has no motions, model or bounds, so every
// motion query answers "nothing plays" and every motion request is ignored.

#include <string>

#include "scene/cGameComponent.h"

class cStillComponent : public cGameComponent {
 public:
  float GetLength() override { return 0.0f; }
  float GetTime() override { return 0.0f; }
  void Play(const std::string&) override {}
  void SetLoop(const std::string&, bool) override {}
  void SetTime(float) override {}
  void SetProgress(float) override {}
  void Stop() override {}
  bool IsAnyPlaying() override { return false; }
  bool IsPlaying(const std::string&) override { return false; }
  bool IsCurrent(const std::string&) override { return false; }
  const std::string& GetCurrentName() override {
    static const std::string kNone;
    return kNone;
  }
  bool IsLooping() override { return false; }
  void Update(float) override {}
  void UpdateOwnerBounds() override {}
  void SetModel(const std::string&) override {}
  void SetSpeed(const std::string&, float) override {}
  void SetTextureOffset(float, float) override {}
};
