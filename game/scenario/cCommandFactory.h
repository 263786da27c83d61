#pragma once
// Creates script commands by element name. The constructor registers every
// command type of the scripts once, in a fixed order (the positions are
// stable).

#include <cstdint>
#include <string>

#include "foundation/SingletoneBase.h"
#include "foundation/cObjectFactory.h"

class cCommand;

class cCommandFactory : public cSingleton<cCommandFactory> {
 public:
  using Creator = cCommand* (*)();

  cCommandFactory();
  // Hides the unguarded getter: the first location of a game is parsed on the
  // screen loader thread while the main thread runs frames.
  static cCommandFactory* Instance();

  // A new command (owned by the caller), or null for a name not registered.
  cCommand* Create(const std::string& name) const;
  // -1 when the name is not registered.
  int32_t FindIndex(const std::string& name) const;
  // A later registration of a name wins.
  void Register(const std::string& name, Creator creator);
  // Swaps the creator of a registered name, keeping its position.
  bool Replace(const std::string& name, Creator creator);
  size_t GetCreatorCount() const { return m_factory.GetCreatorCount(); }

 private:
  cObjectFactory<cCommand> m_factory;
};

cCommandFactory* GetCommandFactory();

// The creator of a command class.
template <class T>
cCommand* NewCommand() {
  return new T();
}
