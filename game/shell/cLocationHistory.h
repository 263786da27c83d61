#pragma once
// The player's current location (the default scope of profile variables) and
// the locations left on the way there, oldest first. Walking back to the
// location left last takes it off the list, so going back and forth does not
// grow it.

#include <list>
#include <string>

class cStream;
class cStateReader;

class cLocationHistory {
 public:
  void Clear();
  // Makes name current; true when this went back to the last location left.
  bool Push(const std::string& name);

  const std::string& GetCurrent() const { return m_current; }
  const std::list<std::string>& GetEarlier() const { return m_earlier; }

  // The current name, then the list of earlier locations.
  void Write(cStream& stream) const;
  // Empties the list before filling it; false (one log line) on short data.
  bool Read(cStream& stream);
  // The same inside the game state section.
  bool Read(cStateReader& reader);

 private:
  std::list<std::string> m_earlier;
  std::string m_current;
};
