/*
 * Builds the rating window from a scene and carries a single result to the listener. The
 * constructor presets m_result to a rate answer, the refusing buttons overwrite it, and OnFinished
 * delivers it. Picture buttons run beside this: a click only notes the sender, Update starts the
 * tap, OnInput starts the untap on a later press, and Update finishes it.
 */
#include "frontend/cRatingWindow.h"

#include <vector>

#include "foundation/cInputManager.h"
#include "resources/cResourceManager.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {
// Lies outside eResult and means the preset stays, so the same rate button yields 0 from a prompt
// and 3 from the menu.
constexpr int kRatingKeepResult = -1;
}  // namespace

cRatingWindow::cRatingWindow(bool fromMenu, Listener listener)
    : cModalForm("rate_menu", nullptr), m_listener(std::move(listener)), m_result(fromMenu ? kRateFromMenu : kRate) {
  if (fromMenu) LoadScene("window_rating");
  // Taken for a game prompt, and for the menu when its own scene was missing or brought no
  // children.
  if (GetChildren().empty()) LoadScene("rating");
  GetMotion().SetLoop("working", true);
  BindAnswer("rate_now", kRatingKeepResult);
  BindAnswer("rate", kRatingKeepResult);
  BindAnswer("no", kNoThanks);
  BindAnswer("remind", kRemind);
  BindAnswer("cancel", kRemind);
  BindPictureButtons();
  if (cSceneManager* scene = cSceneManager::Existing()) scene->PostDeferred(this, scene->GetDefaultCamera(), nullptr);
}

void cRatingWindow::LoadScene(const std::string& scene) {
  cSceneResource* resource = cSceneResource::Find(scene);
  if (!resource) return;
  if (const cSceneNode* root = resource->GetRootNode()) Load(*root);
  cResourceManager::ReleaseResource(resource);
}

void cRatingWindow::BindAnswer(const std::string& button, int result) {
  cGameObject* object = FindChildRecursive(button);
  if (!object) return;
  object->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([this, result](cGameObject*) {
                            if (result != kRatingKeepResult) m_result = result;
                            HideUnlessDisappearing();
                          })));
}

void cRatingWindow::BindPictureButtons() {
  std::vector<cGameObject*> buttons;
  CollectNumberedDescendants(buttons, "but", 1);
  for (cGameObject* button : buttons)
    button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* sender) {
                              // Clicks are ignored while a picture is tapped, until FinishUntap
                              // clears m_tapping.
                              if (!m_tapping) m_pressed = sender;
                            })));
}

void cRatingWindow::Show() {
  cModalForm::Show();
  if (GetChildren().empty()) {
    // Replaces the preset rate answer, so a window that could not be built does not count as a
    // rating.
    m_result = kNoThanks;
    Hide();
  }
}

void cRatingWindow::Update(float dt) {
  cModalForm::Update(dt);
  if (m_pressed) StartTap();
  if (m_untapping && !GetMotion().IsPlaying("untap")) FinishUntap();
}

void cRatingWindow::StartTap() {
  cGameObject* pressed = m_pressed;
  m_pressed = nullptr;
  for (cGameObject* child : pressed->GetChildren()) {
    // Only an alpha of exactly 1 counts as opaque. If no child qualifies, m_tapping stays null and
    // the next click is accepted.
    if (child->GetTransform().GetAlpha() != 1.0f) continue;
    GetMotion().StopIfCurrent("working");
    m_tapping = child;
    child->GetMotion().Play("tap");
    return;
  }
}

bool cRatingWindow::OnInput() {
  const bool press = GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0);
  // The press is consumed only once "tap" has finished playing; before that, and during "untap",
  // input goes to the base form.
  if (press && m_tapping && !m_untapping && !m_tapping->GetMotion().IsPlaying("tap")) {
    m_tapping->GetMotion().Play("untap");
    m_untapping = true;
    return true;
  }
  return cModalForm::OnInput();
}

void cRatingWindow::FinishUntap() {
  m_untapping = false;
  GetMotion().Play("working");
  if (m_tapping) {
    m_tapping->GetMotion().Play("working");
    // Copies the form's loop position so that the child moves in step with it again.
    m_tapping->GetMotion().SetTime("working", GetMotion().GetTime("working"));
  }
  m_tapping = nullptr;
}

void cRatingWindow::OnFinished() {
  if (m_answered) return;
  // Set before the call, so the listener hears one answer even if this runs again. Deletion is
  // deferred because the window is still executing its own method.
  m_answered = true;
  if (m_listener) m_listener(m_result);
  DeleteLater();
}
