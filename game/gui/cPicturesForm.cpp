/*
 * Shows a named set of pictures one at a time, with buttons to page, close and set the wallpaper.
 * SetMenu builds the buttons and the fade keys, SetPictures builds the pictures, all transparent,
 * and ShowPicture makes one of them visible. A cross-fade runs on two animators, one per picture,
 * which Update advances. SetPictures leaves m_current as it was, so the index is checked against
 * the present list wherever it is used.
 */
#include "gui/cPicturesForm.h"

#include <algorithm>

#include "foundation/PropertyBinding.h"
#include "frontend/MessageBoxes.h"
#include "frontend/WallpaperManager.h"
#include "graphics/cResourceITexture.h"
#include "minigame/MinigameSettings.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"

namespace {

void SetPictureAlpha(cGameObject* picture, float alpha) {
  // Null is accepted, since ShowPicture may have no current picture.
  if (picture) picture->GetTransform().SetColor(1.0f, 1.0f, 1.0f, alpha);
}

void SetCrossFadeKeys(cKeyFrameAnimator& animator, float from, float to) {
  animator.m_keys.clear();
  animator.m_keys.emplace_back(0.0f, cMatrix4(), cColorRGBA{1.0f, 1.0f, 1.0f, from});
  animator.m_keys.emplace_back(cPicturesForm::kCrossFadeTime, cMatrix4(), cColorRGBA{1.0f, 1.0f, 1.0f, to});
  // The keys carry identity matrices only as filler; with transforms off the fade changes the
  // colour and leaves the picture where it is.
  animator.m_transformMode = cKeyFrameAnimator::kTransformNone;
  animator.m_colorMode = cKeyFrameAnimator::kColorSet;
}

void StartFade(cKeyFrameAnimator& animator, cGameObject* target) {
  // The target is stored even when null, so the animator lets go of its previous picture.
  animator.m_target = target;
  if (!target) return;
  animator.m_time = 0.0f;
  animator.m_playing = true;
  // A zero step applies the first key now, before the picture can be drawn with its old alpha.
  animator.Update(0.0f);
}

}  // namespace

cPicturesForm::cPicturesForm(const std::string& name, cGameObject* parent, bool modal)
    : cFadingForm(name, parent), m_modal(modal) {
  cBindingTable& bindings = GetProperties().GetBindings();
  AddEventHandler(bindings, "menu", this, nullptr, &cPicturesForm::SetMenu);
  AddEventHandler(bindings, "pictures", this, nullptr, &cPicturesForm::SetPictures);
}

cPicturesForm::~cPicturesForm() {
  if (cSceneManager* scene = cSceneManager::Existing()) scene->SetModal(this, false);
}

void cPicturesForm::SetMenu(const std::string& scene) {
  if (m_menu) m_menu->DeleteLater();
  m_menu = CreateSceneObject(scene, this);
  BindChildEvent("next", "on_click", MakeSharedObjectHandler([this](cGameObject*) { ShowNext(); }));
  BindChildEvent("prev", "on_click", MakeSharedObjectHandler([this](cGameObject*) { ShowPrevious(); }));
  BindChildEvent("close", "on_click", MakeSharedObjectHandler([this](cGameObject*) { Hide(); }));
  BindChildEvent("set", "on_click", MakeSharedObjectHandler([this](cGameObject*) { SetAsWallpaper(); }));
  m_nextButton = FindChildRecursive("next");
  m_prevButton = FindChildRecursive("prev");
  // The keys are set here, so SetMenu has to run before an animated ShowPicture.
  SetCrossFadeKeys(m_fadeOut, 1.0f, 0.0f);
  SetCrossFadeKeys(m_fadeIn, 0.0f, 1.0f);
}

void cPicturesForm::SetPictures(const std::string& name) {
  m_picturesName = name;
  m_pictures.clear();
  // The animators must let go of the old pictures before these are deleted.
  m_fadeIn.m_target = m_fadeOut.m_target = nullptr;
  if (m_picturesRoot) m_picturesRoot->DeleteLater();
  m_picturesRoot = nullptr;
  m_picturesScene.Reset();
  // Built on the bonus section's loader too: the setting is this thread's.
  cSharedMaterialsScope sharedMaterials;
  cSceneManager* manager = GetSceneManager();
  // A set comes in one of two forms: a single scene whose children are the pictures, or separate
  // scenes named with a number.
  if (m_picturesScene.SetByName(name)) {
    m_picturesRoot = manager->CreateObject(m_picturesScene->GetRootNode(), this);
    m_pictures = m_picturesRoot->GetChildren();
    // Names are compared as text, so "p10" comes before "p2"; numbers in names need leading zeros
    // to keep their order.
    std::sort(m_pictures.begin(), m_pictures.end(),
              [](const cGameObject* a, const cGameObject* b) { return a->GetName() < b->GetName(); });
  } else {
    // Counting starts at 1 and ends at the first gap: with "art_1", "art_2" and "art_4" only two
    // pictures are built.
    for (int number = 1;; ++number) {
      cSceneResource* scene = cSceneResource::Find(name + "_" + std::to_string(number));
      if (!scene) break;
      // Created with the first scene found, so an unknown name leaves no root and an empty list.
      if (!m_picturesRoot) m_picturesRoot = new cGameObject("root", this);
      if (cGameObject* picture = manager->CreateObject(scene->GetRootNode(), m_picturesRoot))
        m_pictures.push_back(picture);
      // Gives back the reference taken by Find, once the picture has been built.
      cResourceManager::ReleaseResource(scene);
    }
  }
  for (cGameObject* picture : m_pictures) SetPictureAlpha(picture, 0.0f);
}

void cPicturesForm::ShowPicture(int index, bool animated) {
  // Requests made during a cross-fade are dropped, not queued.
  if (IsCrossFading() || index < 0 || index >= static_cast<int>(m_pictures.size())) return;
  cGameObject* next = m_pictures[size_t(index)];
  cGameObject* current = m_current >= 0 && m_current < static_cast<int>(m_pictures.size()) ? m_pictures[size_t(m_current)]
                                                                                            : nullptr;
  next->PrepareMaterials();
  if (animated) {
    StartFade(m_fadeOut, current);
    StartFade(m_fadeIn, next);
  } else {
    // Outgoing first, incoming second, for alpha and depth alike: Show passes m_current, so both
    // can be the same picture, and the reverse order would leave it transparent.
    SetPictureAlpha(current, 0.0f);
    SetPictureAlpha(next, 1.0f);
  }
  SetObjectLocalDepth(current, kOutgoingZ);
  SetObjectLocalDepth(next, kIncomingZ);
  SetStringPropertyFromString(FindChildRecursive("page"), "text", std::to_string(index + 1));
  // With three pictures, index 2 shows page "3" and disables "next", as 3 < 3 fails; index 0
  // disables "prev".
  if (m_nextButton) m_nextButton->SetEnabled(index + 1 < static_cast<int>(m_pictures.size()));
  if (m_prevButton) m_prevButton->SetEnabled(index > 0);
  m_current = index;
}

void cPicturesForm::Show() {
  GetSceneManager()->SetModal(this, m_modal);
  // Puts the last viewed picture back without a fade.
  ShowPicture(m_current, false);
  cFadingForm::Show();
}

void cPicturesForm::Hide() {
  GetSceneManager()->SetModal(this, false);
  cFadingForm::Hide();
}

void cPicturesForm::Update(float dt) {
  if (m_fadeOut.m_playing) m_fadeOut.Update(dt);
  if (m_fadeIn.m_playing) m_fadeIn.Update(dt);
  cFadingForm::Update(dt);
}

void cPicturesForm::SetPictureTexture(int index, cResource* texture) {
  if (index < 0 || index >= static_cast<int>(m_pictures.size())) return;
  SetFirstStageTexture(m_pictures[size_t(index)], texture);
}

int cPicturesForm::FindPicture(const std::string& name) const {
  // The first match wins; -1 means no such picture, an index that SetPictureTexture ignores.
  for (size_t i = 0; i < m_pictures.size(); ++i)
    if (m_pictures[i]->GetName() == name) return static_cast<int>(i);
  return -1;
}

void cPicturesForm::SetAsWallpaper() {
  if (m_current < 0 || m_current >= static_cast<int>(m_pictures.size())) return;
  cTextureRef texture;
  // The texture is looked up by the picture object's name, so the two must be named alike;
  // otherwise nothing happens.
  if (!texture.SetByName(m_pictures[size_t(m_current)]->GetName())) return;
  const bool installed = WallpaperManager::SetWallpaper(texture->GetTexture());
  // The texture is released before the message is shown, and a failed installation shows none.
  texture.Reset();
  if (installed) ShowMessageOkById("", "wallpapers_installed");
}
