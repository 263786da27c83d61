#pragma once
// Web pages the menus open: a link id becomes the link base, the product id
// (the configuration value "short_name", read once per run, percent-encoded)
// and a suffix. Addresses reach the desktop only through OpenUrl, which opens
// nothing but http and https. Main thread only.

#include <map>
#include <string>

#include "foundation/SingletoneBase.h"

class cAppLinks : public cSingleton<cAppLinks> {
 public:
  static constexpr int kMoreGames = 0, kRate = 2, kRateCopy = 4;
  // Every address starts here.
  static constexpr const char* kLinkBase = "https://go.droveks.example/";

  cAppLinks();
  // An unknown id enters the table with an empty address, which OpenUrl
  // refuses with one log line.
  bool OpenLink(int id);
  const std::map<int, std::string>& GetLinks() const { return m_links; }

  // The product id as read on the first request of the run.
  static const std::string& GetProductId();
  // Forgets the product id read so far (tests start runs over).
  static void ForgetProductId();

 private:
  std::map<int, std::string> m_links;
};

cAppLinks* GetAppLinks();
// Opens an address as the links do.
bool OpenAppAddress(const std::string& address);
// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string PercentEncode(const std::string& text);
