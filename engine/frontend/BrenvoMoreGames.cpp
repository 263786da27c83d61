/*
 * Turns the promotion's XML into an image path, a texture and a list of clickable rectangles, then
 * hands them to a window. The constructor reads the configuration, LoadPromo loads the picture,
 * and ShowWindow lets Configure fill the window. The available flag links the steps: ReadConfig
 * sets it, while LoadPromo does nothing without it and clears it when the picture fails.
 * ShowWindow does not test the flag, so that check is left to its caller.
 */
#include "frontend/BrenvoMoreGames.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "foundation/cFileStream.h"
#include "foundation/cPath.h"
#include "foundation/cXmlDocument.h"
#include "frontend/cAppLinks.h"
#include "graphics/cResourceITexture.h"
#include "resources/cResourceFile.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "foundation/XmlUtils.h"

namespace {

// Only the number after the first "." counts, and it must be at least 2.
bool IsPromoVersionAccepted(const std::string& version) {
  // "1.2" gives 2 and "1.10" gives 10, so both pass; "3.1" gives 1 and a plain "2" has no dot, so
  // both are turned down.
  const size_t dot = version.find('.');
  return dot != std::string::npos && ParseInt(version.substr(dot + 1)) >= 2;
}

}  // namespace

BrenvoMoreGames* GetBrenvoMoreGames() { return BrenvoMoreGames::Instance(); }

BrenvoMoreGames::BrenvoMoreGames() : m_slot(MakeFormCreator<cMoreGamesWindow>()) {
  m_slot.SetName("more_games_window");
  if (cSceneManager* scene = cSceneManager::Existing()) m_slot.SetParent(scene->GetDefaultCamera());
  ReadConfig();
}

bool BrenvoMoreGames::ReadConfig() {
  // Old results go first, so a failed read cannot leave links or an image path from an earlier one
  // behind.
  m_links.clear();
  m_imagePath.clear();
  m_available = false;
  std::string text;
  if (!ReadWholeFile(GetCurrentFolder() + "/" + kFileName, text)) return false;
  cXmlDocument document;
  if (!document.ParseText(text)) return false;
  m_available = ReadRoot(document.GetRoot());
  return m_available;
}

bool BrenvoMoreGames::ReadRoot(const cXmlNode& root) {
  if (root.GetName() != "BrenvoMoreGames") {
    DK_WARNING("Reading vxqk.xml: bad file scheme, it's not an BrenvoMoreGames.");
    return false;
  }
  if (!IsPromoVersionAccepted(XmlGetAttribute(&root, "version", ""))) {
    DK_WARNING("Reading vxqk.xml: bad version number");
    return false;
  }
  if (const cXmlNode* image = root.FindChild("image")) {
    m_imagePath = image->GetValue();
    std::replace(m_imagePath.begin(), m_imagePath.end(), '\\', '/');
  }
  if (const cXmlNode* links = root.FindChild("links")) ReadLinks(*links);
  // A missing image or links element is no error here; LoadPromo decides later whether there is a
  // usable picture.
  return true;
}

void BrenvoMoreGames::ReadLinks(const cXmlNode& links) {
  for (const cXmlNode* node = links.GetFirstChild(); node; node = node->GetNext()) {
    if (node->GetName() != "URL") continue;
    sPromoLink link;
    link.x = ParseInt(XmlGetAttribute(node, "x", ""));
    link.y = ParseInt(XmlGetAttribute(node, "y", ""));
    link.width = ParseInt(XmlGetAttribute(node, "width", ""));
    link.height = ParseInt(XmlGetAttribute(node, "height", ""));
    link.address = node->GetValue();
    // Entries without a positive width and height are dropped; x and y are not checked.
    if (link.width > 0 && link.height > 0) m_links.push_back(link);
  }
}

void BrenvoMoreGames::LoadPromo() {
  if (!m_available) return;
  cResourceManager* manager = GetResourceManager();
  cResourceFile* pack = manager->GetFile(kPackName);
  if (!pack) pack = manager->CreatePack(kPackName);
  const cPath path(m_imagePath);
  // This lower-cased name is the key for creating the resource and for finding it again below, so
  // both calls must use the same text.
  m_promoTexture = ToLowerNarrow(path.GetName());
  // Resolved against the working folder here, not by changing it: loader
  // threads may read files at the same time.
  const std::string source = GetCurrentFolder() + "/" + m_imagePath;
  cResource* resource = manager->CreateByExtension(path.GetExtension(), m_promoTexture, cResourceSource(source, false));
  if (pack && resource) pack->AddResource(resource);
  // Found means loaded: a picture whose file is missing or broken is not.
  cResource* texture = cResourceManager::FindTexture(m_promoTexture);
  auto* loaded = dynamic_cast<cResourceITexture*>(texture);
  // Only another ReadConfig can make the service available again after this.
  if (!loaded || !loaded->GetTexture()) m_available = false;
  // Released last, because `loaded` points to the same object and is still read above.
  cResourceManager::ReleaseResource(texture);
}

void BrenvoMoreGames::ShowWindow() {
  // Set before ShowOrLoad, so the callback is in place by the time the window appears.
  m_slot.SetShownCallback(SharedPtr<cObjectHandler>(
      MakeObjectHandler([this](cGameObject* window) { Configure(window); })));
  m_slot.ShowOrLoad();
}

void BrenvoMoreGames::Configure(cGameObject* object) {
  auto* window = dynamic_cast<cMoreGamesWindow*>(object);
  if (!window) return;
  window->SetLinkHandler([](const std::string& address) { OpenAppAddress(address); });
  window->SetPicture(m_promoTexture);
  window->SetLinks(m_links);
}
