/*
 * Plays one logo and hands the screen to the next form in the chain. The next form is shown as
 * soon as this one starts to disappear, but its "logo_end" turns true only when this one has
 * finished, so the two overlap. s_running rises in the constructor and falls once per logo, at its
 * finish or its destruction, whichever comes first.
 */
#include "frontend/cGameLogo.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "resources/cResourceManager.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

std::atomic<int> cGameLogo::s_running{0};

namespace {

// The larger current time and the larger length of whatever plays in the subtree.
void MeasureLogoClips(cGameObject* object, float& time, float& length) {
  if (object->GetMotion().IsAnyPlaying()) {
    time = std::max(time, object->GetMotion().GetMaxTime());
    length = std::max(length, object->GetMotion().GetMaxLength());
  }
  if (object->GetAnimation().IsAnyPlaying()) {
    time = std::max(time, object->GetAnimation().GetMaxTime());
    length = std::max(length, object->GetAnimation().GetMaxLength());
  }
  for (cGameObject* child : object->GetChildren()) MeasureLogoClips(child, time, length);
}

}  // namespace

cGameLogo::cGameLogo(const sLogoEntry& entry, cGameForm* next) : cGameForm(entry.scene, nullptr), m_next(next) {
  ++s_running;
  if (cSceneResource* scene = cSceneResource::Find(entry.scene)) {
    if (const cSceneNode* root = scene->GetRootNode()) Load(*root);
    cResourceManager::ReleaseResource(scene);
  } else {
    DK_WARNING("GameLogo: scene \"%s\" is missing", entry.scene.c_str());
  }
  if (m_next) m_next->SetProperty("logo_end", "false");
  GetTransform().m_local.SetTranslation(0, 0, -1000);
  GetTransform().m_worldDirty = true;
  if (cSceneManager* manager = cSceneManager::Existing())
    manager->PostDeferred(this, manager->GetDefaultCamera(), nullptr);
}

cGameLogo::~cGameLogo() { StopRunning(); }

void cGameLogo::StopRunning() {
  // A finished logo comes here again from its destructor; m_running keeps the count from falling
  // twice.
  if (m_running) --s_running;
  m_running = false;
}

void cGameLogo::SetTexture(const std::string& name) {
  cResource* texture = name.empty() ? nullptr : cResourceManager::FindTexture(name);
  if (!texture) {
    DK_LOG("GameLogo: texture not found");
    return;
  }
  SetFirstStageTexture(FindChildRecursive("logo"), texture);
  texture->Release();
}

void cGameLogo::Update(float dt) {
  cGameForm::Update(dt);
  m_skipDelay -= dt;
  // Either kind of clip keeps the logo up; with neither playing it hides at the first update in
  // the working state.
  if (GetState() == gfsWorking && !GetAnimation().IsPlaying("working") && !GetMotion().IsPlaying("working"))
    Hide();
}

bool cGameLogo::OnInput() {
  const int state = GetState();
  if (m_skipDelay >= 0 || !IsPrimaryButtonPressed() || state == gfsDisappear || state == gfsFinished)
    return false;
  float time = 0, length = 0;
  // Has to come before Hide, which changes the clips that play.
  MeasureLogoClips(this, time, length);
  Hide();
  // A logo skipped early also leaves quickly: 0.5 s into a 2 s clip gives a rest of 0.75, so a 1 s
  // "disappear" starts at 0.75 s. With nothing playing the rest is 0 and "disappear" runs in full.
  const float rest = length > 0 ? 1.0f - time / length : 0.0f;
  GetMotion().SetProgressAll(rest);
  float time2 = 0, length2 = 0;
  MeasureLogoClips(this, time2, length2);
  GetAnimation().SetTime("disappear", rest * length2);
  return false;
}

void cGameLogo::SelectState(int state) {
  cGameForm::SelectState(state);
  // A logo whose scene gave it no children has nothing to show, so it moves the chain on at once.
  if (state == gfsWorking && GetChildren().empty()) Hide();
  if (state == gfsDisappear && m_next) m_next->Show();
  if (state == gfsFinished) {
    StopRunning();
    if (m_next) m_next->SetProperty("logo_end", "true");
    HideMessageBoxes();
  }
}
