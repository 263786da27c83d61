/*
 * Keeps the mouse position in scene units and draws what hangs on it: the carried item's picture,
 * the tooltip and any attached objects. Cursor names are requested during a frame and applied once
 * in Update, falling back to a default when nobody asked. A click penalty or a timed cursor
 * overrides this through m_penaltyRunning and m_penaltyTimer; requests made meanwhile are saved
 * and shown when it ends. StartClickPenalty and EndClickPenalty bracket the slow mouse, the sound
 * and the animated cursor.
 */
#include "gamepanel/cCursorManager.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cMatrix4.h"
#include "foundation/cWin32Application.h"
#include "gamepanel/cGamePanel.h"
#include "graphics/cDeviceModel.h"
#include "graphics/cDirectXGraphics.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/cBuildInfo.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

const char* const kPenaltySoundName = "click_penalty";

// Starting and stopping both build the reference from the same name, so the stop reaches the sound
// that was started.
cSoundRef PenaltySoundRef() {
  cSoundRef sound;
  sound.SetByName(kPenaltySoundName);
  return sound;
}

void SetCursorMouseSpeed(float factor) {
  if (cWin32Application* application = cWin32Application::Existing()) application->SetMouseSpeed(factor);
}

// std::clamp needs its lower bound first, and a scene rectangle may have top above bottom. With a
// = 768 and b = 0, a value of 900 gives 768.
float ClampToOrderedPair(float value, int a, int b) {
  const float lo = static_cast<float>(std::min(a, b));
  const float hi = static_cast<float>(std::max(a, b));
  return std::clamp(value, lo, hi);
}

}  // namespace

cCursorManager::cCursorManager(cGamePanel* owner, cGameObject* parent)
    : cGameObject("cursor_manager", parent), m_owner(owner) {
  GetProperties().SetFlag(ofAlwaysCollect, true);
  LoadHotAnimation();
}

cCursorManager::~cCursorManager() {
  // The menu must never inherit a slow mouse or a hidden cursor.
  if (m_penaltyRunning) {
    RestoreMouseSpeed();
    if (cSoundPlayer* player = cSoundPlayer::Existing()) player->StopSound(PenaltySoundRef(), 0.0f);
    if (cCursorSystem* cursor = cCursorSystem::Existing()) {
      cursor->SetVisible(true);
      if (!m_savedCursorName.empty()) cursor->SetCursor(m_savedCursorName);
    }
  }
}

// On failure m_hotAnimation stays null and the penalty runs without the animated cursor; the other
// methods test for that.
void cCursorManager::LoadHotAnimation() {
  cModelRef model;
  model.SetByName("cursors");
  cSceneResource* scene = model.Get();
  const cSceneNode* root = scene ? scene->GetRootNode() : nullptr;
  const cSceneNode* node = root ? scene->FindNode("hot_animation", root) : nullptr;
  if (!node) {
    DK_ERROR("CursorManager: cursors model not found!");
    return;
  }
  m_hotAnimation = GetSceneManager()->CreateObject(node, this);
  if (m_hotAnimation) m_hotAnimation->SetVisible(false);
}

// Attached objects take the mouse's x and y but keep their own depth. Handles whose object is gone
// are erased on the way, and the index advances only when nothing was erased. Returning false
// leaves the input to others.
bool cCursorManager::OnInput() {
  const sSceneRect& rect = GetBuildInfo()->GetSceneRect();
  const cVector3 origin = GetSceneManager()->GetPickRay().origin;
  m_mouseX = ClampToOrderedPair(origin.x, rect.left, rect.right);
  m_mouseY = ClampToOrderedPair(origin.y, rect.top, rect.bottom);
  for (size_t i = 0; i < m_followers.size();) {
    cGameObject* follower = m_followers[i].Get();
    if (!follower) {
      m_followers.erase(m_followers.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    cMatrix4 world = follower->GetTransform().m_world;
    const cVector3 at = world.GetTranslation();
    world.SetTranslation(m_mouseX, m_mouseY, at.z);
    follower->GetTransform().SetWorldMatrix(world);
    ++i;
  }
  return false;
}

bool cCursorManager::IsCloseUpOpen() const {
  cLocationForm* location = GetGameMainLocation();
  cLocationForm* closeUp = location ? location->GetOpenCloseUp() : nullptr;
  // A close-up that is disappearing or finished already counts as closed, so the item's size
  // changes when the closing starts.
  return closeUp && closeUp->GetState() != gfsDisappear && closeUp->GetState() != gfsFinished;
}

// Both factors multiply: an item with the small offset has scale 0.8 and is drawn at 0.4 outside
// close-ups when halving was asked for.
float cCursorManager::GetItemDrawScale() const {
  const float factor = m_halfOutsideCloseups && !IsCloseUpOpen() ? 0.5f : 1.0f;
  return m_itemScale * factor;
}

void cCursorManager::Draw() {
  if (!m_cursorShown) return;
  if (m_itemPicture && m_itemPicture->HasModel()) {
    const float scale = GetItemDrawScale();
    cMatrix4 world;
    world.SetScaleTranslation(cVector3(m_mouseX + m_itemOffset.x, m_mouseY + m_itemOffset.y, 0.0f),
                              cVector3(scale, scale, scale));
    cDirectXGraphics* graphics = GetGraphics();
    graphics->SetWorldMatrix(world);
    const bool depthTest = graphics->GetZEnable();
    // With the depth test on, scene objects already drawn could hide the picture. The earlier
    // setting is put back for whatever is drawn next.
    graphics->SetZEnable(false);
    m_itemPicture->Draw(1.0f, 1.0f, 1.0f, 1.0f);
    graphics->SetZEnable(depthTest);
  }
  if (!m_tooltip.IsEmpty()) m_tooltip.Draw(GetMousePoint());
}

void cCursorManager::Update(float dt) {
  cSceneManager* scene = GetSceneManager();
  if (scene->GetModalTop()) m_tooltip.SetText(std::u16string(), nullptr);
  cCursorSystem* cursor = cCursorSystem::Existing();
  if (cursor) {
    cursor->GetColor() = cColorRGBA{1.0f, 1.0f, 1.0f, 1.0f};
    cursor->UpdatePosition();
  }
  // The timer keeps falling below zero when no penalty runs; this is harmless because
  // StartClickPenalty asks only whether it is above zero.
  m_penaltyTimer -= dt;
  if (m_penaltyTimer < 0.0f && m_penaltyRunning) EndClickPenalty();
  UpdateHotAnimation();
  SetSortOrder(10000);
  // This comes after the penalty handling, so a cursor requested in the frame the penalty ends is
  // applied in that same frame.
  ApplyRequestedCursor();
  m_requestLocked = false;
  cGameObject::Update(dt);
}

void cCursorManager::UpdateHotAnimation() {
  if (!m_hotAnimation || !m_hotAnimation->IsVisible()) return;
  GameMainForm* screen = GetGameMainForm();
  if (!screen || !screen->GetPanel()) return;
  const bool menuOpen = screen->GetPanel()->IsMenuOpen();
  m_hotAnimation->GetTransform().SetColor(1.0f, 1.0f, 1.0f, menuOpen ? 0.0f : 1.0f);
  cMatrix4 world;
  world.SetTranslation(m_mouseX, m_mouseY, -1700.0f);
  m_hotAnimation->GetTransform().SetWorldMatrix(world);
  // Second half of the ending begun in EndClickPenalty. Hiding the animation first makes the
  // repeated call take its other branch, which restores the cursor and clears the penalty.
  if (m_hotFinishing) {
    m_hotFinishing = false;
    m_hotAnimation->SetVisible(false);
    EndClickPenalty();
  }
}

void cCursorManager::ApplyRequestedCursor() {
  std::string name = m_requestedCursorName.empty() ? std::string("cursor") : m_requestedCursorName;
  // A request lasts one frame; whoever wants a special cursor must ask again before each Update.
  m_requestedCursorName.clear();
  if (m_penaltyRunning) {
    // Shown once the penalty ends.
    m_savedCursorName = name;
    return;
  }
  cCursorSystem* cursor = cCursorSystem::Existing();
  if (cursor && cursor->IsVisible()) cursor->SetCursor(name);
}

// A null picture brings the normal cursor back; any other hides it, as the picture takes its
// place. Passing the picture already held changes only offset and scale.
void cCursorManager::SetCursorItem(cDeviceModel* picture, bool smallOffset, bool halfOutsideCloseups) {
  m_halfOutsideCloseups = halfOutsideCloseups;
  if (m_itemPicture.get() != picture) m_itemPicture.reset(picture);
  m_itemOffset = smallOffset ? cVector3(30.0f, -40.0f, 0.0f) : cVector3(0.0f, 0.0f, 0.0f);
  m_itemScale = smallOffset ? 0.8f : 1.0f;
  if (cCursorSystem* cursor = cCursorSystem::Existing()) cursor->SetVisible(picture == nullptr);
}

void cCursorManager::ClearCursorItem() {
  m_itemPicture.reset();
  m_halfOutsideCloseups = false;
  if (cCursorSystem* cursor = cCursorSystem::Existing()) cursor->SetVisible(true);
}

void cCursorManager::SetTooltip(const std::u16string& text) { m_tooltip.SetText(text, nullptr); }

// Hiding also stops Draw, so the carried picture and the tooltip disappear along with the cursor.
void cCursorManager::ShowSystemCursor(bool shown) {
  m_cursorShown = shown;
  if (cCursorSystem* cursor = cCursorSystem::Existing()) cursor->SetVisible(shown);
}

// The last non-empty name before Update wins, unless requests are locked for the frame.
void cCursorManager::RequestCursorName(const std::string& name) {
  if (!name.empty() && !m_requestLocked) m_requestedCursorName = name;
}

// Shows a cursor for a limited time by borrowing the penalty's flag and timer, without slowing the
// mouse. While it lasts, StartClickPenalty is refused. Returns false if that cursor is already
// shown or there is no cursor system.
bool cCursorManager::SetCursor(const std::string& name, float seconds) {
  cCursorSystem* cursor = cCursorSystem::Existing();
  if (!cursor || cursor->GetCurrentName() == name) return false;
  // During a running penalty the current name is itself temporary, so saving it would bring back
  // the wrong cursor.
  if (!m_penaltyRunning) m_savedCursorName = cursor->GetCurrentName();
  m_penaltyRunning = true;
  cursor->SetCursor(name);
  m_penaltyTimer = seconds;
  return true;
}

// The matrix is ignored, since OnInput places the object. A second attach of the same object has
// no effect.
void cCursorManager::AttachObject(const cMatrix4&, cGameObject* object) {
  if (!object) return;
  for (const cGameObjectHandle& follower : m_followers)
    if (follower.Get() == object) return;
  m_followers.push_back(object->GetHandle());
}

// Null means let go of everything: the carried picture and all attached objects.
void cCursorManager::DetachObject(cGameObject* object) {
  if (!object) {
    ClearCursorItem();
    m_followers.clear();
    return;
  }
  for (auto it = m_followers.begin(); it != m_followers.end(); ++it)
    if (it->Get() == object) {
      m_followers.erase(it);
      return;
    }
}

void cCursorManager::StartClickPenalty() {
  // Further clicks during a penalty neither extend it nor restart the sound.
  if (m_penaltyTimer > 0.0f) return;
  if (cSoundPlayer* player = cSoundPlayer::Existing()) player->PlaySound(PenaltySoundRef(), false, 0.0f, 1.0f);
  SetCursorMouseSpeed(kPenaltyMouseSpeed);
  cCursorSystem* cursor = cCursorSystem::Existing();
  // The name must be read before "empty" is set below, or the ending would restore an invisible
  // cursor.
  m_savedCursorName = cursor ? cursor->GetCurrentName() : std::string();
  m_penaltyRunning = true;
  m_penaltyTimer = kPenaltySeconds;
  if (m_owner) m_owner->PlayPanelEffect("slowdown_effect");
  ClearCursorItem();
  if (m_hotAnimation && cursor && !cursor->IsHardwareCursor() && !cursor->IsSystemCursor()) {
    m_hotAnimation->SetVisible(true);
    m_hotFinishing = false;
    PlayAnimation(m_hotAnimation, "cursor_animation");
    cursor->SetCursor("empty");
  }
  // Refreshes the mouse position at once instead of waiting for the next input pass.
  OnInput();
}

// Ends in two steps when the animated cursor is visible: the first call plays the interruption and
// sets m_hotFinishing, and UpdateHotAnimation then hides it and calls again. Without it, one call
// restores the cursor. The mouse speed returns on the first call either way.
void cCursorManager::EndClickPenalty() {
  if (m_penaltyRunning) {
    m_penaltyTimer = 0.0f;
    RestoreMouseSpeed();
    if (m_hotAnimation && m_hotAnimation->IsVisible()) {
      if (!m_hotFinishing) {
        PlayAnimation(m_hotAnimation, "interrupt");
        PlayAnimationEx(m_hotAnimation, "cursor_animation", 0);
        m_hotFinishing = true;
      }
    } else {
      if (cCursorSystem* cursor = cCursorSystem::Existing()) {
        cursor->SetVisible(true);
        if (!m_savedCursorName.empty()) cursor->SetCursor(m_savedCursorName);
      }
      m_savedCursorName.clear();
      m_penaltyRunning = false;
    }
  }
  if (cSoundPlayer* player = cSoundPlayer::Existing()) player->StopSound(PenaltySoundRef(), 0.0f);
}

void cCursorManager::RestoreMouseSpeed() { SetCursorMouseSpeed(1.0f); }
