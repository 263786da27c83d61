#pragma once
// The full-screen picture viewer of the bonus galleries and the strategy
// guide: one picture at a time, cross-faded over 0.3 s, with the menu's
// "prev", "next", "page", "close" and, for wallpapers, "set". Configured by
// its properties: "menu" names the menu scene, "pictures" the pictures (one
// scene whose children are the pictures in name order, or the numbered
// scenes name_1, name_2, ... up to the first missing one). Pictures are
// built with shared materials and load their textures when first shown.

#include <string>
#include <vector>

#include "gui/cFadingForm.h"
#include "scene/cKeyFrameAnimator.h"
#include "scene/cSceneResource.h"

class cResource;

class cPicturesForm : public cFadingForm {
 public:
  static constexpr float kCrossFadeTime = 0.3f;
  // Depths of the picture leaving and the picture coming in.
  static constexpr float kOutgoingZ = -10.0f;
  static constexpr float kIncomingZ = -11.0f;

  cPicturesForm(const std::string& name, cGameObject* parent, bool modal);
  ~cPicturesForm() override;

  void Update(float dt) override;
  // Takes the modal stack when built modal and jumps, unfaded, to the
  // picture shown last.
  void Show() override;
  void Hide() override;

  void SetMenu(const std::string& scene);
  void SetPictures(const std::string& name);
  // Ignored during a cross-fade and for an index outside the pictures.
  void ShowPicture(int index, bool animated);
  void ShowNext() { ShowPicture(m_current + 1, true); }
  void ShowPrevious() { ShowPicture(m_current - 1, true); }
  // Stage 0 of the picture's first part; nothing for an invalid index.
  void SetPictureTexture(int index, cResource* texture);
  // The first picture of exactly that name, else -1.
  int FindPicture(const std::string& name) const;
  // The shown picture's texture (by the picture's name) becomes the desktop
  // wallpaper; the player hears of it only when it worked.
  void SetAsWallpaper();

  bool IsCrossFading() const { return m_fadeIn.m_playing || m_fadeOut.m_playing; }
  int GetCurrent() const { return m_current; }
  const std::vector<cGameObject*>& GetPictures() const { return m_pictures; }
  cGameObject* GetMenu() const { return m_menu; }

 private:
  cGameObject* m_menu = nullptr;
  cGameObject* m_picturesRoot = nullptr;
  cGameObject* m_nextButton = nullptr;
  cGameObject* m_prevButton = nullptr;
  std::vector<cGameObject*> m_pictures;
  std::string m_picturesName;
  cModelRef m_picturesScene;
  cKeyFrameAnimator m_fadeIn;
  cKeyFrameAnimator m_fadeOut;
  int m_current = 0;
  bool m_modal = false;
};
