#pragma once
// The saved state of one hidden-object list (i-spy) in the game profile: its
// listed items with their found flags, the list's name and control type, and
// whether its panel control is open. The controls look their record up in the
// current profile each time and keep no pointer to it across frames.

#include <array>
#include <map>
#include <string>

struct cIspyItemInfo {
  bool found = false;
  // Listed as interactive by the script: the text list draws it in another
  // font while it is not found.
  bool interactive = false;
  // Written as zeros by the script; kept and saved with the item.
  std::array<float, 3> position{};
  // The location the script listed the item in (for the "not found" line).
  std::string location;
};

// By item object name, byte-wise order; operator[] makes the default entry.
using cIspyItemMap = std::map<std::string, cIspyItemInfo>;

struct cIspyState {
  cIspyItemMap items;
  std::string name;
  // "text", "single_text" or "spirits".
  std::string type = "text";
  bool active = false;
};
