#pragma once
// The shared part of the three global message windows: a modal form built
// outside the scene tree from its scene (so a loader thread can build it),
// a panel child that holds the texts and buttons, the show rule (the message
// that opened the window first wins) and the answer step (the handler bound
// last runs with no sender, then the window hides). Every child lookup is
// checked: a scene that lacks a child only loses what that child does.

#include <string>

#include "foundation/SharedPtr.h"
#include "scene/cGameForm.h"
#include "scene/cObjectHandler.h"

class cMessageWindow : public cModalForm {
 public:
  // DirectInput scan codes of the keys the windows answer to.
  static constexpr int kKeyReturn = 0x1C, kKeyPadEnter = 0x9C, kKeyEscape = 0x01;

  // `panel` is the direct child that holds the parts.
  cMessageWindow(const std::string& name, const std::string& scene, const std::string& panel);
  ~cMessageWindow() override;

  // False while appearing or working: the message on show stays.
  bool AcceptsShow() const;
  // The part of the panel by name; null when the scene lacks it.
  cGameObject* Part(const std::string& name) const;

 protected:
  // Title and body, converted to UTF-8; a missing text object is skipped.
  void SetTexts(const std::u16string& title, const std::u16string& text);
  // Drawn after its siblings, then shown modally.
  void ShowOnTop();
  // The handler bound last to the slot runs with no sender, then the window hides.
  void Answer(SharedPtr<cObjectHandler>& slot);
  // A click on the part runs the action.
  template <class F>
  void OnPartClick(const std::string& part, F action) {
    if (cGameObject* button = Part(part))
      button->SetEventHandler("on_click",
                              SharedPtr<cObjectHandler>(MakeObjectHandler([action](cGameObject*) { action(); })));
  }
  // Down in this frame and not in the one before.
  static bool IsNewKeyPress(int key);
  static bool IsNewEnterPress() { return IsNewKeyPress(kKeyReturn) || IsNewKeyPress(kKeyPadEnter); }

 private:
  std::string m_panel;
};
