#include "sound/cSoundManager.h"

#include <algorithm>

#include "foundation/PropertyBinding.h"
#include "foundation/StringUtils.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cWin32Application.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundSource.h"

namespace {

const char kMusicKey[] = "music_volume";
const char kSoundKey[] = "sound_volume";

// Whole percent truncated toward zero, in double: the float 0.7 is 69.99...
// percent and must stay 69, as the settings always gave. The configuration
// is outside input: a value outside 0..1 is the nearer end, one that is not
// a number silence.
int ToPercent(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 100;
  return static_cast<int>(static_cast<double>(value) * 100.0);
}

}  // namespace

cSoundManager* GetSoundManager() {
  cSoundManager* manager = cSoundManager::Instance();
  cSoundImpl::SetManagerExists(true);
  return manager;
}

cSoundManager::cSoundManager() {
  ++s_generation;
  cApplicationConfig* config = GetApplicationConfig();
  float music = ParseFloat(config->GetString(kMusicKey));
  float sound = ParseFloat(config->GetString(kSoundKey));
  m_active = true;
  s_managerAlive = true;
  RegisterSoundResources();
  m_impl.SetUpdateJob(MakeDelegate(this, &cSoundManager::UpdateStep));
  m_impl.Resume();
  BindConfiguration();
  ApplyConfiguration(music, sound);
  GetWin32Application()->AddActivationListener(MakeDelegate(this, &cSoundManager::OnActivate));
  m_lastUpdateTime = Now();
}

cSoundManager::~cSoundManager() {
  m_impl.Stop();
  cSoundImpl::SetManagerExists(false);
  {
    Lock lock(m_impl.GetSoundLock());
    // Each source leaves its list as it goes, so the lists are walked as copies.
    std::deque<cSoundSource*> music = m_musicSources, effects = m_effectSources;
    for (cSoundSource* source : music) delete source;
    for (cSoundSource* source : effects) delete source;
    m_musicSources.clear();
    m_effectSources.clear();
  }
  UnbindConfiguration();
  s_managerAlive = false;
  if (cWin32Application* app = cWin32Application::Existing())
    app->RemoveActivationListener(MakeDelegate(this, &cSoundManager::OnActivate));
}

void cSoundManager::BindConfiguration() {
  cApplicationConfig* config = GetApplicationConfig();
  cBindingTable& values = config->GetValues();
  BindFloatPropertyMethods(values, kMusicKey, this, &cSoundManager::GetMusicVolumeValue,
                           &cSoundManager::OnMusicVolumeChanged);
  BindFloatPropertyMethods(values, kSoundKey, this, &cSoundManager::GetSoundVolumeValue,
                           &cSoundManager::OnSoundVolumeChanged);
  config->AddSavedName(kMusicKey);
  config->AddSavedName(kSoundKey);
}

// The keys outlive the manager: they go back to holding their text, so the
// configuration neither calls a dead manager nor loses the volumes.
void cSoundManager::UnbindConfiguration() {
  cApplicationConfig* config = cApplicationConfig::Existing();
  if (!config) return;
  InstallBinding(config->GetValues(), kMusicKey, new cTextBinding);
  InstallBinding(config->GetValues(), kSoundKey, new cTextBinding);
}

void cSoundManager::ApplyConfiguration(float music, float sound) {
  SetSoundVolume(ToPercent(sound));
  SetMusicVolume(ToPercent(music));
}

void cSoundManager::OnMusicVolumeChanged(float value) {
  if (value != GetGroupVolume(true)) SetMusicVolume(ToPercent(value));
}

void cSoundManager::OnSoundVolumeChanged(float value) {
  if (value != GetGroupVolume(false)) SetSoundVolume(ToPercent(value));
}

double cSoundManager::Now() {
  cWin32Application* app = cWin32Application::Existing();
  return app ? app->GetTime() : m_lastUpdateTime;
}

cSoundSource* cSoundManager::CreateSource(const cSoundRef& sound, bool isMusic) {
  if (!sound || !sound->GetReader()) return nullptr;
  Lock lock(m_impl.GetSoundLock());
  auto* source = new cSoundSource(this, &m_impl, sound, isMusic);
  (isMusic ? m_musicSources : m_effectSources).push_back(source);
  if (!m_active) source->Suspend();
  return source;
}

void cSoundManager::DestroySource(cSoundSource* source) {
  if (!s_managerAlive || !source) return;
  Lock lock(m_impl.GetSoundLock());
  delete source;
}

bool cSoundManager::RemoveSource(cSoundSource* source) {
  if (!s_managerAlive) return false;
  Lock lock(m_impl.GetSoundLock());
  for (std::deque<cSoundSource*>* list : {&m_musicSources, &m_effectSources}) {
    auto it = std::find(list->begin(), list->end(), source);
    if (it != list->end()) {
      list->erase(it);
      return true;
    }
  }
  return false;
}

void cSoundManager::SetGroupVolume(bool isMusic, int percent) {
  Lock lock(m_impl.GetSoundLock());
  {
    std::lock_guard<std::mutex> volumeLock(m_volumeLock);
    (isMusic ? m_musicVolume : m_soundVolume) = static_cast<float>(percent) / 100.f;
  }
  // A fading source takes the new volume at its next fade step.
  for (cSoundSource* source : isMusic ? m_musicSources : m_effectSources)
    source->SetVolume(source->GetVolume());
}

void cSoundManager::SetSoundVolume(int percent) { SetGroupVolume(false, percent); }

void cSoundManager::SetMusicVolume(int percent) { SetGroupVolume(true, percent); }

float cSoundManager::GetGroupVolume(bool isMusic) {
  std::lock_guard<std::mutex> lock(m_volumeLock);
  return isMusic ? m_musicVolume : m_soundVolume;
}

void cSoundManager::OnActivate(bool active) {
  m_active = active;
  Lock lock(m_impl.GetSoundLock());
  for (std::deque<cSoundSource*>* list : {&m_musicSources, &m_effectSources}) {
    for (cSoundSource* source : *list) {
      if (active) {
        source->Resume();
      } else {
        source->Suspend();
      }
    }
  }
}

void cSoundManager::Update() {
  if (!m_impl.IsFrameStepped()) return;
  UpdateStep();
  m_impl.MixUntil(Now());
}

void cSoundManager::UpdateStep() {
  // One hold of the lock for the clock and both groups: whichever caller (the
  // thread or a test) reads an interval also applies it to every source.
  Lock lock(m_impl.GetSoundLock());
  double now = Now();
  float dt = std::max(0.f, static_cast<float>(now - m_lastUpdateTime));
  m_lastUpdateTime = now;
  for (cSoundSource* source : m_musicSources) source->Update(dt);
  for (cSoundSource* source : m_effectSources) source->Update(dt);
}
