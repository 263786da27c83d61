#pragma once
// The program's settings as named text values: defaults set here, values put
// in by start-up and the services, and the per-user configuration file.
// Services bind a setting to a member or getter/setter of their own (the
// Bind* functions of foundation/PropertyBinding.h on GetValues()) and add
// its name to the saved names; only saved names are written back. The store
// has no lock: settings live on the main thread.

#include <string>
#include <vector>

#include "foundation/PropertyBinding.h"
#include "foundation/SingletoneBase.h"

class cApplicationConfig : public cSingleton<cApplicationConfig> {
 public:
  cApplicationConfig();
  ~cApplicationConfig() override = default;

  cBindingTable& GetValues() { return m_values; }
  const cBindingTable& GetValues() const { return m_values; }

  // Appends the name to the saved names unless it is there already.
  void AddSavedName(const std::string& name);
  const std::vector<std::string>& GetSavedNames() const { return m_savedNames; }

  // Computes and creates the per-user folder (mode 0700), sets the folder
  // values and reads the configuration file. A folder reached through a link
  // of this user is used as it is. False, after an error box and a line on
  // standard error saying which folder and why, when the folder cannot be
  // created or is not private: no folder value is set then, and the caller
  // writes no player file anywhere.
  bool Load();
  // Writes the saved names with their current texts: a temporary file in the
  // same folder, synced, then renamed over the file. False (one error line,
  // the old file untouched) when that fails or Load never found the folder.
  bool Save();

  // The text of a setting, "" when it has none.
  std::string GetString(const std::string& name) const;
  void SetString(const std::string& name, const std::string& text);

  const std::string& GetProfileFolder() const { return m_profileFolder; }
  const std::string& GetFilePath() const { return m_filePath; }

 private:
  void ReadFile();

  cBindingTable m_values;
  std::vector<std::string> m_savedNames;
  std::string m_profileFolder;
  std::string m_filePath;
};

cApplicationConfig* GetApplicationConfig();
