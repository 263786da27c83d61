#pragma once
// Makes controllers from the (property, kind) pair of an emitter file. Made
// once, on the first controller read by any loader thread; making it also
// fills the particle random table. Afterwards it is only read.

#include <map>
#include <memory>

#include "foundation/SingletoneBase.h"
#include "particles/cParticleController.h"

class cParticleControllerFactory : public cSingleton<cParticleControllerFactory> {
 public:
  using Creator = std::unique_ptr<cParticleController> (*)(bool choosable);

  cParticleControllerFactory();

  // A controller with no keys, slot 0 and no choice; null for a property or
  // kind without a class.
  std::unique_ptr<cParticleController> Create(int property, int kind, bool choosable) const;

 private:
  std::map<int, std::map<int, Creator>> m_creators;
};

// Thread-safe: loader threads may ask for it at the same time.
cParticleControllerFactory* GetParticleControllerFactory();
