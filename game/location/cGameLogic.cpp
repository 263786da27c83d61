#include "location/cGameLogic.h"

#include "foundation/cMemoryStream.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cDelayManager.h"
#include "scenario/cObjectRef.h"
#include "scenario/cStateDeclarationCmd.h"

cGameLogic::cGameLogic(cLocationForm* form) : m_form(form), m_scenario(form) {}

void cGameLogic::Update() {
  // A command that shows or updates the form must not step the script again.
  if (m_inScriptUpdate) return;
  m_inScriptUpdate = true;
  m_scenario.Update();
  m_inScriptUpdate = false;
}

void cGameLogic::OnShow() {
  m_scenario.RunOnRun();
  m_scenario.Update();
}

void cGameLogic::CallState(const std::string& name) {
  cStateDeclarationCmd* state = m_scenario.FindState(name);
  cScriptThread* thread = m_scenario.GetCurrentThread();
  if (state && thread) thread->m_frames.push_back({state, state});
}

void cGameLogic::ReturnFromState() {
  cScriptThread* thread = m_scenario.GetCurrentThread();
  if (thread && thread->m_frames.size() > 1) thread->m_frames.pop_back();
}

cStateDeclarationCmd* cGameLogic::GetState(const std::string& name) const {
  if (!name.empty()) return m_scenario.FindState(name);
  cScriptThread* thread = m_scenario.GetCurrentThread();
  return thread ? thread->m_frames.back().state : nullptr;
}

void cGameLogic::SaveScriptThreads() {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile) return;
  cMemoryStream* stream = profile->GetScriptStream(m_form->GetName(), eScriptStream::Threads, true);
  stream->Seek(0, cStream::soBegin);
  m_scenario.SaveThreads(*stream);
}

bool cGameLogic::LoadScriptThreads() {
  IScriptProfile* profile = GetScriptProfile();
  cMemoryStream* stream =
      profile ? profile->GetScriptStream(m_form->GetName(), eScriptStream::Threads, false) : nullptr;
  if (stream) stream->Seek(0, cStream::soBegin);
  if (stream && m_scenario.LoadThreads(*stream)) return true;
  ResetLocation();
  return false;
}

void cGameLogic::ResetLocation() {
  m_form->GetDelays().FinishAll();
  m_scenario.Restart("startup");
}

void cGameLogic::RaiseEvent(const std::string& text) {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile) return;
  cObjectRef ref;
  ref.Resolve(m_form->GetName(), text);
  if (profile->HasLocation(ref.m_locationName)) profile->AddEvent(ref.m_locationName, ref.m_path);
}

void cGameLogic::AddRandomAnimation(const std::string& name, float weight) {
  m_randomAnimationWeight += weight;
  m_randomAnimations.push_back({name, weight});
}
