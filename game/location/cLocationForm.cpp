#include "location/cLocationForm.h"

#include "foundation/StringUtils.h"
#include "foundation/cColorRGBA.h"
#include "location/cGameLogic.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cDelayManager.h"
#include "scenario/cObjectRef.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"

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

bool cLocationForm::ApplyObjectState(int code, const std::string& path, const std::string& first,
                                     const std::string& second) {
  // Only the animation commands may address the location itself.
  cGameObject* target = path.empty() ? (code <= rcPlayAnimationLoop ? this : nullptr) : FindObjectByPath(path);
  if (!target) return false;
  switch (code) {
    case rcPlayAnimation:
      PlayAnimation(target, first);
      break;
    case rcStopAnimation:
      if (first.empty())
        StopAllAnimations(target);
      else
        StopAnimation(target, first);
      break;
    case rcPlayAnimationLoop:
      // Only the flag: a looping animation given "false" plays to its end.
      target->GetAnimation().SetLoop(first, ParseBoolValue(second));
      target->GetMotion().SetLoop(first, ParseBoolValue(second));
      break;
    case rcAlpha: {
      cColorRGBA color = target->GetTransform().m_color;
      color.a = ParseFloat(first);
      target->GetTransform().SetColor(color);
      break;
    }
    case rcVisible:
      if (ParseBoolValue(first))
        ShowUpToHiddenRoot(target, true)->SetVisible(true);
      else
        SetObjectVisible(target, false);
      break;
    case rcClickEnable:
      SetClickEnable(target, ParseBoolValue(first));
      break;
    default:
      break;
  }
  return true;
}
