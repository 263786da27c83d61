#pragma once
// The bonus section, screen "extra_content": the scene "extracontent_diary"
// with six tabs (wallpapers, outtakes, music, video, minigames, concept
// art), each opening a page. A direct child's "activate" ("always",
// "se_finished", "ce_finished") switches it on by the player's progress at
// every Show; pressing a locked one says why. The music page's track lines
// take the menu music over and give it back at the same point when stopped
// or when the section is left. Built on the screen loader off the tree;
// everything else on the main thread.

#include <string>
#include <vector>

#include "gui/cFadingForm.h"
#include "gui/cPopupForm.h"

class cActivateObject;

// A tab's page: takes input only while fully shown.
class cExtraContentPage : public cFadingForm {
 public:
  using cFadingForm::cFadingForm;
  void SelectState(int state) override;
};

class ExtraContentForm : public cPopupForm {
 public:
  static constexpr const char* kFormName = "extra_content";
  static constexpr const char* kMenuTrack = "main_menu_track";

  ExtraContentForm(const std::string& name, cGameObject* parent);
  ~ExtraContentForm() override;

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;

  void OnTrackPlay(cGameObject* entry);
  void OnTrackStop(cGameObject* entry);
  void OnTrackSaved(cGameObject* entry);

  cActivateObject* GetTabControl() const { return m_tabControl; }
  float GetMenuMusicPosition() const { return m_menuMusicPos; }
  cGameObject* GetPlayingEntry() const { return m_playingEntry; }

 private:
  void AddTabs();
  void FillPage(int row, cGameObject* page);
  void BindTrackEntries(cGameObject* page);
  // The form takes the input: no message window shows and nothing else is modal.
  bool IsActive();

  struct sTabHint {
    cGameObject* button;
    cGameObject* hint;  // null for a tab without one
  };

  cActivateObject* m_tabControl = nullptr;
  std::vector<sTabHint> m_tabHints;
  float m_menuMusicPos = 0.0f;
  bool m_menuMusicSuspended = false;
  cGameObject* m_playingEntry = nullptr;
};
