/*
 * Ties a cMagicEmitterInstance to a game object: the constructor makes the member the object's
 * component and binds two string properties to setters, OnLoaded applies the ancestor setting, and
 * the run's activity is handed on when renderables are collected.
 */
#include "particles/cMagicEmitterObject.h"

#include "foundation/PropertyBinding.h"
#include "foundation/StringUtils.h"
#include "particles/cMagicLock.h"
#include "scene/cSceneManager.h"

void RegisterMagicEmitterObjectType() {
  GetSceneManager()->GetFactory().RegisterType("magic_emitter", &cMagicEmitterObject::Create);
}

cMagicEmitterObject::cMagicEmitterObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
  SetComponent(&m_instance);
  m_instance.SetOwner(this);
  cBindingTable& bindings = GetProperties().GetBindings();
  BindStringPropertyMethods(bindings, "emitter", this, nullptr, &cMagicEmitterObject::SetEmitterName);
  BindStringPropertyMethods(bindings, "shader", this, nullptr, &cMagicEmitterObject::SetShaderName);
}

// The component is a member, destroyed before the base class, so the base has to let go of it
// first.
cMagicEmitterObject::~cMagicEmitterObject() { SetComponent(nullptr); }

cGameObject* cMagicEmitterObject::Create(const std::string& name, cGameObject* parent) {
  return new cMagicEmitterObject(name, parent);
}

// "0" is not empty, so it still turns the mode on, with zero levels.
void cMagicEmitterObject::OnLoaded() {
  const std::string levels = GetStringProperty(this, "sim_over_parent");
  if (!levels.empty()) m_instance.SetSimOverParent(true, ParseInt(levels));
}

void cMagicEmitterObject::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) {
  CollectRenderablesEx(entries, camera, m_instance.IsActive());
}

void cMagicEmitterObject::LockLibrary() { GetMagicLock()->Lock(); }

void cMagicEmitterObject::UnlockLibrary() { GetMagicLock()->Unlock(); }
