#pragma once
// The more-games promotion: "vxqk.xml" in the working folder names a picture
// and the rectangles of it that open web addresses. Unavailable (and silent)
// without the file; the menu then offers its plain link. The window is built
// once, on a loader thread behind the working form, and reused. Addresses
// open only through OpenUrl (http and https). Main thread only.

#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "frontend/cFormSlot.h"
#include "frontend/cMoreGamesWindow.h"

class cXmlNode;

class BrenvoMoreGames : public cSingleton<BrenvoMoreGames> {
 public:
  static constexpr const char* kFileName = "vxqk.xml";
  static constexpr const char* kPackName = "::brenvo_more_games_promo";

  BrenvoMoreGames();

  bool IsAvailable() const { return m_available; }
  // Reads "vxqk.xml" again; the result is the available flag.
  bool ReadConfig();
  // Adds the picture to a pack of its own; a picture that does not load
  // makes the service unavailable.
  void LoadPromo();
  void ShowWindow();

  const std::vector<sPromoLink>& GetLinks() const { return m_links; }
  const std::string& GetImagePath() const { return m_imagePath; }
  const std::string& GetPromoTextureName() const { return m_promoTexture; }
  cFormSlot& GetSlot() { return m_slot; }

 private:
  bool ReadRoot(const cXmlNode& root);
  void ReadLinks(const cXmlNode& links);
  void Configure(cGameObject* window);

  cFormSlot m_slot;
  std::vector<sPromoLink> m_links;
  bool m_available = false;
  std::string m_imagePath;
  std::string m_promoTexture;
};

BrenvoMoreGames* GetBrenvoMoreGames();
