#pragma once
// "sound_effects": the location's ambient sounds, given to its sound manager
// when the script is attached to the form: a mean interval (180 s without
// one), then sounds with weights (1 without one).

#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cSoundEffectsCmd : public cCommand {
 public:
  struct AmbientEntry {
    std::string name;
    float weight = 1.0f;
  };

  void Start() override {}
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  void OnAttach() override;
  std::string GetName() const override { return "sound_effects"; }

  float GetInterval() const { return m_interval; }
  const std::vector<AmbientEntry>& GetAmbient() const { return m_ambient; }

 private:
  bool m_intervalRead = false;
  float m_interval = 0.0f;
  std::vector<AmbientEntry> m_ambient;
};
