/*
 * Builds the link table at construction and opens its addresses through OpenUrl. The product id is
 * cached outside the instance, so ForgetProductId makes the next request read the configuration
 * again but leaves the addresses of an existing table as they are.
 */
#include "frontend/cAppLinks.h"

#include <cstdio>

#include "foundation/FileSystem.h"
#include "foundation/cApplicationConfig.h"

namespace {
std::string g_appLinksProductId;
bool g_appLinksProductIdRead = false;
}  // namespace

cAppLinks* GetAppLinks() { return cAppLinks::Instance(); }

cAppLinks::cAppLinks() {
  const std::string rate = std::string(kLinkBase) + GetProductId() + "-Rate";
  m_links[kRate] = rate;
  m_links[kRateCopy] = rate;
  m_links[kMoreGames] = std::string(kLinkBase) + GetProductId() + "-More";
}

const std::string& cAppLinks::GetProductId() {
  // A separate flag, not a test for an empty string, lets an empty "short_name" count as read too.
  if (!g_appLinksProductIdRead) {
    g_appLinksProductIdRead = true;
    g_appLinksProductId = PercentEncode(GetApplicationConfig()->GetString("short_name"));
  }
  return g_appLinksProductId;
}

void cAppLinks::ForgetProductId() {
  g_appLinksProductIdRead = false;
  g_appLinksProductId.clear();
}

bool cAppLinks::OpenLink(int id) { return OpenAppAddress(m_links[id]); }

bool OpenAppAddress(const std::string& address) { return OpenUrl(address); }

std::string PercentEncode(const std::string& text) {
  std::string out;
  // Unsigned, so that a byte above 127 gives two hex digits: E9 becomes "%E9", which with the
  // terminator just fills the buffer of 4.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}
