#pragma once
// The more-games window: the promo picture on "map" with clickable link
// boxes and a "close" button, built from the scene "more_games". A link box
// lies in the picture's local space; a new left press inside one opens its
// address through the link handler. Built on a loader thread (nothing here
// touches the live tree), configured on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/cBox3.h"
#include "scene/cGameForm.h"

// One link of "vxqk.xml": a rectangle in picture pixels (x right, y down
// from the top-left corner) and its address.
struct sPromoLink {
  int32_t x = 0, y = 0, width = 0, height = 0;
  std::string address;
};

class cMoreGamesWindow : public cModalForm {
 public:
  struct sLinkBox {
    cBox3 box;
    std::string address;
  };
  using LinkHandler = std::function<void(const std::string& address)>;

  cMoreGamesWindow(const std::string& name, cGameObject* parent);
  // The links act only while the window works; never consumes the input.
  bool OnInput() override;
  void OnFinished() override;

  void SetLinkHandler(LinkHandler handler) { m_linkHandler = std::move(handler); }
  // The promo texture on the picture; false when there is none to show.
  bool SetPicture(const std::string& textureName);
  // Rebuilt from the links; nothing without a picture size or object.
  void SetLinks(const std::vector<sPromoLink>& links);

  cGameObject* GetPicture() const { return m_picture; }
  cGameObject* GetCloseButton() const { return m_close; }
  const std::vector<sLinkBox>& GetLinkBoxes() const { return m_boxes; }
  int GetPictureWidth() const { return m_pictureWidth; }
  int GetPictureHeight() const { return m_pictureHeight; }
  void SetPictureSize(int width, int height) {
    m_pictureWidth = width;
    m_pictureHeight = height;
  }

 private:
  bool IsOverClose();

  cGameObject* m_picture = nullptr;
  cGameObject* m_close = nullptr;
  LinkHandler m_linkHandler;
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;
  std::vector<sLinkBox> m_boxes;
};
