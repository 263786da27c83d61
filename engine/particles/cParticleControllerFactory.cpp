/*
 * Builds a table from property and kind to a creating function, so that ids known only at run time
 * can select a class fixed at compile time. The constructor fills it completely and nothing
 * changes it later, which lets Create read it without a lock.
 */
#include "particles/cParticleControllerFactory.h"

#include <mutex>
#include <utility>

#include "particles/cPropertyController.h"

namespace {

template <int Property, int Kind>
std::unique_ptr<cParticleController> CreatePropertyController(bool choosable) {
  return std::make_unique<cPropertyController<Property, Kind>>(choosable);
}

// The fold adds one entry per kind, from 0 to ckKindCount - 1, so a new kind needs no line here.
template <int Property, int... Kinds>
void AddControllerKinds(std::map<int, cParticleControllerFactory::Creator>& kinds,
                        std::integer_sequence<int, Kinds...>) {
  (kinds.emplace(Kinds, &CreatePropertyController<Property, Kinds>), ...);
}

template <int... Properties>
void AddControllerProperties(std::map<int, std::map<int, cParticleControllerFactory::Creator>>& creators,
                             std::integer_sequence<int, Properties...>) {
  (AddControllerKinds<Properties>(creators[Properties], std::make_integer_sequence<int, ckKindCount>()), ...);
}

}  // namespace

cParticleControllerFactory::cParticleControllerFactory() {
  cParticle::FillRandomTable();
  AddControllerProperties(m_creators, std::make_integer_sequence<int, ppPropertyCount>());
}

// Uses find because operator[] would insert missing ids. Callers must be ready for null.
std::unique_ptr<cParticleController> cParticleControllerFactory::Create(int property, int kind,
                                                                       bool choosable) const {
  auto kinds = m_creators.find(property);
  if (kinds == m_creators.end()) return nullptr;
  auto creator = kinds->second.find(kind);
  return creator == kinds->second.end() ? nullptr : creator->second(choosable);
}

// The lock covers the first call, which builds the table; later calls take it only to fetch the
// pointer.
cParticleControllerFactory* GetParticleControllerFactory() {
  static std::mutex creation;
  std::lock_guard<std::mutex> lock(creation);
  return cParticleControllerFactory::Instance();
}
