/*
 * Shows one tutorial window at a time and holds the input until it closes. ShowTutorial asks the
 * profile whether the tutorial may appear, picks an arrow, places the window in front of the
 * target and makes the manager modal. Update then runs down the input guard and pulses the lock
 * object, while OnInput waits for a press that may close the window. Closing by a press records
 * the id as shown in the profile; ResetTutorial takes the window down without recording it.
 */
#include "gui/cHelpManager.h"

#include <utility>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cGamePanel.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

const char* const kHelpArrowKeys[] = {"d", "lt", "rt", "dr"};
// The help window goes in front of its target: at least at this depth.
constexpr float kHelpFrontDepth = -1000.0f;
constexpr float kHelpDepthStep = 100.0f;
// A lock object fainter than this no longer locks the input.
constexpr float kHelpLockMinAlpha = 0.0001f;
constexpr float kHelpPulseLowAlpha = 0.4f;
// Steps of 0.1 s add up short of the ends in float: within this, an end is
// reached, so the pulse turns after 0.6 s whatever the frame time.
constexpr float kHelpPulseEndTolerance = 1e-4f;

// The search starts with the object itself and climbs to the root; null gives false.
bool IsInsideLocationForm(cGameObject* object) {
  for (; object; object = object->GetParent())
    if (std::string(object->GetTypeName()) == "location_form") return true;
  return false;
}

}  // namespace

// The manager is built without a parent and its attachment under the layer is posted; with a null
// layer it stays detached.
cHelpManager::cHelpManager(cGameObject* layer) : cHelpManagerBase(kName, nullptr) {
  BuildHelpForm();
  for (const char* key : kHelpArrowKeys) {
    cGameObject* arrow = m_helpForm->FindChildByPath(std::string("arrow_") + key);
    // An arrow the scene lacks is left out of the map, so GetArrow returns null for it and callers
    // must check.
    if (!arrow) continue;
    arrow->SetVisible(false);
    m_arrows[key] = arrow;
  }
  // The location logic never takes the manager for a clickable object.
  SetStringPropertyFromCString(this, "ignore", "true");
  if (layer) GetSceneManager()->PostDeferred(this, layer, SharedPtr<cObjectHandler>());
}

void cHelpManager::BuildHelpForm() {
  // The form is made before the model is looked up, so m_helpForm is valid for the other methods
  // even when the model is missing.
  m_helpForm = new cGameForm("help", this);
  cSceneResource* scene = cSceneResource::Find(kModelName);
  if (!scene) {
    DK_WARNING("Help manager: no model \"%s\", tutorials show no window", kModelName);
    return;
  }
  if (const cSceneNode* root = scene->GetRootNode()) m_helpForm->Load(*root);
  cResourceManager::ReleaseResource(scene);
}

cGameObject* cHelpManager::GetArrow(const std::string& direction) const {
  auto found = m_arrows.find(direction);
  return found == m_arrows.end() ? nullptr : found->second;
}

void cHelpManager::HideArrows() {
  for (auto& entry : m_arrows) entry.second->SetVisible(false);
}

void cHelpManager::Show() {
  m_helpForm->SetVisible(false);
  HideArrows();
  cGameForm::Show();
  SelectState(gfsWorking);
  m_active = false;
}

void cHelpManager::Update(float dt) {
  cGameForm::Update(dt);
  // The guard keeps falling below zero; only its sign matters, and ShowTutorial sets it anew.
  m_inputGuard -= dt;
  PulseLockObject(dt);
}

// The lock object breathes between 0.4 and 1.0 alpha, one unit a second.
void cHelpManager::PulseLockObject(float dt) {
  cGameObject* lock = m_lockObject.Get();
  if (!lock) return;
  cColorRGBA color = lock->GetTransform().m_color;
  // A step past an end is clamped to it: falling from 0.45 by 0.1 gives 0.35, stored as 0.4, and
  // the next such frame rises to 0.5.
  if (m_pulseRising) {
    color.a += dt;
    if (color.a >= 1.0f - kHelpPulseEndTolerance) {
      color.a = 1.0f;
      m_pulseRising = false;
    }
  } else {
    color.a -= dt;
    if (color.a <= kHelpPulseLowAlpha + kHelpPulseEndTolerance) {
      color.a = kHelpPulseLowAlpha;
      m_pulseRising = true;
    }
  }
  lock->GetTransform().SetColor(color);
}

void cHelpManager::ShowTutorial(const std::string& direction, const std::string& id, cGameObject* target,
                                cGameObject* lockObject, bool force) {
  DK_LOG("Tutorial message \"%s\" on\"%s\"", id.c_str(), target ? target->GetName().c_str() : "<NULL>");
  if (cGameProfile* profile = GetCurrentGameProfile()) {
    if (profile->IsExpertMode()) return;
    // The force flag passes over this switch only: expert mode and an id already shown still
    // refuse the tutorial. Without a profile none of the three checks apply.
    if (!force && !profile->IsTutorialsEnabled()) return;
    const auto& shown = profile->GetShownTutorials();
    // An empty id counts as not shown, and CloseByPress does not record one either, so such a
    // tutorial can appear again.
    auto found = id.empty() ? shown.end() : shown.find(id);
    if (found != shown.end() && found->second) return;
  }
  // Asked for before a location showed the manager: it shows itself first.
  if (!IsOpen()) Show();
  m_inputGuard = kInputGuardSeconds;
  m_tutorialId = id;
  m_direction = direction;
  // Kept as a handle and fetched with Get at each use, where null means there is nothing to pulse,
  // lock on or restore.
  m_lockObject = lockObject ? lockObject->GetHandle() : cGameObjectHandle();
  m_inLocation = false;
  HideArrows();
  // Without a target the window still opens and takes the input, but with the arrows hidden and
  // its position unchanged.
  if (target) {
    for (cGameObject* child : target->GetChildren()) SetStringPropertyFromCString(child, "light", "true");
    if (cGameObject* arrow = GetArrow(direction)) {
      arrow->SetVisible(true);
      // For the id "map" the text id is "help\help_map".
      SetStringPropertyFromString(arrow->FindChildByPath("help_window/text_help"), "text_id", "help\\help_" + id);
      BindSkipBox(arrow);
    }
    PlaceHelpFormAt(target);
    m_inLocation = IsInsideLocationForm(target);
  }
  m_helpForm->Show();
  PlayAnimation(m_helpForm, "appear2");
  cSoundRef sound;
  sound.SetByName(kSound);
  GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
  m_active = true;
  // Only the tutorial takes input until it closes.
  GetSceneManager()->SetModal(this, true);
  if (GameMainForm* screen = GetGameMainForm()) screen->ResetCursorText();
}

void cHelpManager::BindSkipBox(cGameObject* arrow) {
  cGameObject* box = arrow->FindChildRecursive("skiptutor");
  if (!box) return;
  // The box starts unticked each time its arrow is shown, whatever was chosen before.
  SetStringPropertyFromCString(box, "checked", "false");
  box->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                       [this](cGameObject* sender) { OnSkipTutorialClick(sender); })));
}

void cHelpManager::PlaceHelpFormAt(cGameObject* target) {
  const cVector3 at = target->GetTransform().m_world.GetTranslation();
  // A smaller z is nearer the front. A target at -500 puts the window at -1000, and one at -1500
  // puts it at -1600, always in front of the target.
  const float depth = at.z > kHelpFrontDepth ? kHelpFrontDepth : at.z - kHelpDepthStep;
  cMatrix4 world = cMatrix4::Identity();
  world.SetTranslationRow(cVector3(at.x, at.y, depth));
  m_helpForm->GetTransform().SetWorldMatrix(world);
  m_helpForm->SetSortOrder(0);
}

void cHelpManager::OnSkipTutorialClick(cGameObject* box) {
  const bool checked = ParseBoolValue(GetStringProperty(box, "checked"));
  if (cGameProfile* profile = GetCurrentGameProfile()) {
    // The box means "skip", so the stored values are its opposite. Ticking it also takes the
    // window down, while unticking leaves it open.
    profile->SetTutorialsEnabled(!checked);
    profile->GetVariable("global.show_help") = checked ? "false" : "true";
  }
  if (checked) ResetTutorial();
}

// The manager's own state stays: only the window, the highlight and the
// input lock go.
void cHelpManager::ResetTutorial() {
  m_helpForm->Hide();
  m_helpForm->SetVisible(false);
  ReleaseLockObject();
  GetSceneManager()->SetModal(this, false);
  m_active = false;
  m_inLocation = false;
}

// The id is kept after a tutorial closes, so this matches the latest one shown even when its
// window has gone.
void cHelpManager::ResetTutorialFor(const std::string& id) {
  if (id == m_tutorialId) ResetTutorial();
}

void cHelpManager::Hide() {
  ReleaseLockObject();
  m_helpForm->Hide();
  GetSceneManager()->SetModal(this, false);
  cGameForm::Hide();
}

// Whatever colour the target had before, it ends opaque white.
void cHelpManager::ReleaseLockObject() {
  if (cGameObject* lock = m_lockObject.Get()) lock->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  m_lockObject.Reset();
}

void cHelpManager::RequestHeldArrowCursor() {
  cGameObject* arrow = GetArrow(m_direction);
  if (!arrow || !arrow->IsVisible()) return;
  cGameObject* window = arrow->FindChildRecursive("help_window");
  // An arrow without a "help_window" child is hit-tested as a whole.
  if (!(window ? window : arrow)->HitTestRecursive()) return;
  cGamePanel* panel = FindGamePanel();
  cCursorManager* cursor = panel ? panel->GetGameCursor() : nullptr;
  if (!cursor) return;
  cursor->RequestCursorName("cursor");
  cursor->LockRequests();
}

// True while a press that misses the lock object must be ignored.
bool cHelpManager::IsPressLocked(cGameObject* lock) {
  if (!lock || lock->HitTestRecursive()) return false;
  DK_LOG("Tutorial \"%s\" is active now, input locked on object \"%s\"", m_tutorialId.c_str(),
         lock->GetName().c_str());
  // A lock object that is hidden or almost transparent does not hold the press back, as the player
  // could not see what to click.
  return lock->GetProperties().IsEffectiveVisible() &&
         lock->GetTransform().GetEffectiveAlpha() >= kHelpLockMinAlpha;
}

bool cHelpManager::OnInput() {
  if (m_active) RequestHeldArrowCursor();
  // The guard must have fallen below zero, so a press made just as the window opens does not close
  // it.
  if (!(m_inputGuard < 0.0f && m_active && IsPrimaryButtonPressed())) return false;
  cGameObject* arrow = GetArrow(m_direction);
  cGameObject* box = arrow && arrow->IsVisible() ? arrow->FindChildRecursive("skiptutor") : nullptr;
  // The check box takes this press itself.
  if (box && box->HitTestRecursive()) return false;
  if (IsPressLocked(m_lockObject.Get())) return false;
  CloseByPress();
  return false;
}

// The closing is finished before the press is passed on. Input to the panel or the location may
// open the next tutorial, and steps run after that would undo its modal state and lock object.
void cHelpManager::CloseByPress() {
  m_active = false;
  cGameProfile* profile = GetCurrentGameProfile();
  if (profile && !m_tutorialId.empty()) profile->GetShownTutorials()[m_tutorialId] = true;
  GetSceneManager()->SetModal(this, false);
  m_helpForm->Hide();
  PlayAnimation(m_helpForm, "disappear2");
  ReleaseLockObject();
  // The press also acts on what it hit: the panel, then the location.
  GameMainForm* screen = GetGameMainForm();
  if (!screen) return;
  if (cGameObject* panel = screen->GetPanel()) panel->DispatchInput(false);
  if (cGameObject* location = screen->GetCurrentLocation()) location->DispatchInput(false);
}

// Null without a game screen, or when the screen's manager is of another type.
cHelpManager* FindHelpManager() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? dynamic_cast<cHelpManager*>(screen->GetHelpManager()) : nullptr;
}

void InstallHelpManagerCreator() {
  // The current set is copied, changed in one entry and written back, so the other creators stay
  // installed.
  sGameScreenCreators creators = GetGameScreenCreators();
  creators.help = [](cGameObject* layer) -> cHelpManagerBase* { return new cHelpManager(layer); };
  SetGameScreenCreators(std::move(creators));
}
