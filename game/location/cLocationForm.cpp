#include "location/cLocationForm.h"

#include "location/cGameLogic.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cDelayManager.h"
#include "scenario/cObjectRef.h"

bool GetPath(const cGameObject* root, const cGameObject* object, std::string& path) {
  std::string built;
  for (const cGameObject* node = object; node; node = node->GetParent()) {
    if (node == root) {
      path = built;
      return true;
    }
    built = built.empty() ? node->GetName() : node->GetName() + "." + built;
  }
  return false;
}

cLocationForm::cLocationForm(const std::string& name, cGameObject* parent)
    : cGameForm(name, parent),
      m_delays(std::make_unique<cDelayManager>(this)),
      m_logic(std::make_unique<cGameLogic>(this)) {}

// The logic goes first: its script detaches while the form is still whole.
cLocationForm::~cLocationForm() {
  m_logic.reset();
  m_delays.reset();
}

void cLocationForm::Update(float dt) {
  cGameForm::Update(dt);
  IScriptProfile* profile = GetScriptProfile();
  if (profile && GetState() != gfsDisappear && GetState() != gfsFinished) profile->AddRunningTime(GetName(), dt);
  m_delays->Update(dt);
  if (!m_logicDisabled) m_logic->Update();
}

bool cLocationForm::LoadScenario() {
  if (!m_logic->LoadScript()) return false;
  // Without saved threads the location starts at "startup".
  m_logic->LoadScriptThreads();
  return true;
}

bool cLocationForm::GetPath(cGameObject* object, std::string& path) const {
  return m_sceneRoot && ::GetPath(m_sceneRoot, object, path);
}

cGameObject* cLocationForm::FindObjectByPath(const std::string& path) const {
  return cObjectRef::FindObjectByPath(path, m_sceneRoot);
}

cLocationForm* cLocationForm::FindLocationForm(const std::string& name) { return name == GetName() ? this : nullptr; }

float cLocationForm::GetTime() const {
  IScriptProfile* profile = GetScriptProfile();
  return profile ? profile->GetRunningTime(GetName()) : 0.0f;
}

cGameObject* cLocationForm::FindObject(const std::string& text) const {
  cObjectRef ref;
  ref.Resolve(GetName(), text);
  return ref.m_object;
}
