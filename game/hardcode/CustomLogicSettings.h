#pragma once
// Sounds and parameters of the puzzles and minigames, read once from the XML
// resource "logic_settings": texts by section (a puzzle's type or a
// minigame's id), tag ("sound", "param") and id. The table never changes
// after loading, so lookups take no lock; the getter builds it under one,
// as the first caller may be the loader thread building a location.

#include <map>
#include <string>

#include "foundation/SingletoneBase.h"

class cXmlNode;

class CustomLogicSettings : public cSingleton<CustomLogicSettings> {
 public:
  CustomLogicSettings();

  // The stored text, or the one shared empty string; never creates entries.
  const std::string& GetValue(const std::string& section, const std::string& tag, const std::string& id) const;
  int GetVersion() const { return m_version; }
  // Forgets the table and reads the resource again. Main thread, while no
  // loader thread builds a location (the readers take no lock); for the
  // tools that feed the reader one file after another.
  void Reload();

 private:
  using IdMap = std::map<std::string, std::string>;
  using TagMap = std::map<std::string, IdMap>;

  void Load();
  void ReadSection(const cXmlNode& element);

  std::map<std::string, TagMap> m_settings;
  int m_version = 0;
};

CustomLogicSettings* GetCustomLogicSettings();
