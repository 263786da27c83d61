#pragma once
// "music": "pause" or "resume" the game music, or declare a music source
// (type, name, parameters) and make it the location's music; a bare
// parameter "only-here" ties the source to this location.

#include <string>
#include <vector>

#include "music/GameMusicSource.h"
#include "scenario/cCommand.h"

class cMusicCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "music"; }

  const std::string& GetSourceType() const { return m_sourceType; }
  const std::string& GetSourceName() const { return m_sourceName; }
  const std::vector<MusicParam>& GetParams() const { return m_params; }

 private:
  std::string m_sourceType;
  std::string m_sourceName;
  std::vector<MusicParam> m_params;
};
