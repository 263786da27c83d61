/*
 * Keeps named text settings and moves them between memory and one XML file per user. The
 * constructor puts in defaults, Load settles the profile folder and reads the file over them, and
 * Save writes back only the names in m_savedNames. The folder comes from short_name_path or
 * short_name, so one of them has to be set before Load. m_filePath stays empty until Load accepts
 * a folder, and Save refuses to run while it is empty.
 */
#include "foundation/cApplicationConfig.h"

#include <algorithm>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlDocument.h"
#include "foundation/XmlUtils.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformLog.h"

cApplicationConfig::cApplicationConfig() {
  SetString("music_volume", "0.7");
  SetString("sound_volume", "0.7");
  SetString("application_name", "");
  SetString("application_version", "");
  SetString("log", "true");
  SetString("low_quality", "false");
  // The one default that is saved from the start; the volumes are written back only once their
  // names are added too.
  AddSavedName("low_quality");
}

void cApplicationConfig::AddSavedName(const std::string& name) {
  // A name listed twice would become two items in the saved file.
  if (std::find(m_savedNames.begin(), m_savedNames.end(), name) == m_savedNames.end())
    m_savedNames.push_back(name);
}

std::string cApplicationConfig::GetString(const std::string& name) const {
  std::string text;
  m_values.GetValue(name, text);
  return text;
}

void cApplicationConfig::SetString(const std::string& name, const std::string& text) {
  SetStringProperty(m_values, name, text);
}

bool cApplicationConfig::Load() {
  std::string folderName = GetString("short_name_path");
  // short_name_path decides the folder alone; the file name below comes from short_name in either
  // case.
  if (folderName.empty()) folderName = GetString("short_name");
  std::string folder = GetUserFolder(folderName);
  // It holds logs, profiles and the single-instance lock: owner only. A
  // folder that is not private is used for nothing, and no other folder takes
  // its place: the caller stops before any player file is written.
  std::string why;
  if (!platform::MakePrivateFolder(folder, &why)) {
    const std::string text = "The folder for your saved games, " + folder + ", can not be used: " + why +
                             ".\nNothing was read or written. Make it a folder of your own that only you can "
                             "write to, then start the game again.";
    platform::ShowErrorMessage("Error", text);
    return false;
  }
  m_profileFolder = folder;
  SetString("wallpaper_directory", GetDocumentsFolder() + "/");
  SetString("mymusic_directory", GetMusicFolder() + "/");
  m_filePath = folder + "/" + GetString("short_name") + ".xml";
  SetString("log_directory", folder);
  SetString("engine_directory", folder);
  // Runs last because it needs m_filePath, and because an item in the file replaces a value set
  // earlier under the same id, folder values included. A file that can not be read or parsed does
  // not fail Load: the earlier values stand.
  ReadFile();
  return true;
}

void cApplicationConfig::ReadFile() {
  // A first run has no file; opening it would log an error for nothing.
  std::vector<uint8_t> data;
  std::string reason;
  const eFileState state = ReadPlayerFile(m_filePath, data, reason);
  if (state == eFileState::kMissing) return;
  if (state != eFileState::kFile) {
    DK_ERROR("Can not read %s: %s", m_filePath.c_str(), reason.c_str());
    return;
  }
  cMemoryStream bytes;
  if (!data.empty()) bytes.Write(data.data(), static_cast<uint32_t>(data.size()));
  bytes.Seek(0, cStream::soBegin);
  cXmlDocument document;
  if (!document.ParseStream(bytes)) return;
  const cXmlNode& root = document.GetRoot();
  if (root.GetName() != "config") return;
  // An id is taken whether or not it is a saved name, and the element's own name is not checked.
  for (const cXmlNode* item = root.GetFirstChild(); item; item = item->GetNext())
    SetString(XmlGetAttribute(item, "id", ""), XmlGetAttribute(item, "value", ""));
}

bool cApplicationConfig::Save() {
  if (m_filePath.empty()) {
    DK_ERROR("Configuration not saved: the profile folder is unknown");
    return false;
  }
  cXmlDocument document("config");
  for (const std::string& name : m_savedNames) {
    cXmlNode* item = document.GetRoot().AddChild("item");
    item->AddAttribute("id", name);
    item->AddAttribute("value", GetString(name));
  }
  cMemoryStream data;
  document.Save(data);
  if (WriteFileSafely(m_filePath, data.GetData(), data.GetSize())) return true;
  DK_ERROR("Can not save configuration file: %s", m_filePath.c_str());
  return false;
}

cApplicationConfig* GetApplicationConfig() { return cApplicationConfig::Instance(); }
