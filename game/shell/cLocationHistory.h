#pragma once
// The player's current location and the locations they can walk back to,
// oldest first. Going to the location left last takes it off the list.

#include <list>
#include <string>

class cLocationHistory {
 public:
  void Clear() {
    m_earlier.clear();
    m_current.clear();
  }
  // Makes name current; true when that went back to the last location left.
  bool Push(const std::string& name);
  const std::string& GetCurrent() const { return m_current; }
  const std::list<std::string>& GetEarlier() const { return m_earlier; }

 private:
  std::list<std::string> m_earlier;
  std::string m_current;
};
