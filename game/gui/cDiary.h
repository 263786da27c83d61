#pragma once
// "diary": the heroine's book over the running game, a layered fading form
// built from the model of its name, with three tabs under one tab control:
// the journal, the locations map and the goals page. While it is open the
// panel slides away, its house and diary buttons are withdrawn and a running
// minigame is paused; a press on the areas around the book or on "close"
// closes it. The last tab and the map's train survive in the profile.

#include <string>

#include "shell/GameScreenBases.h"

class cActivateObject;
class cJournalBook;
class cLocationsMap;
class cTextPage;

class cDiary : public cDiaryBase {
 public:
  static constexpr const char* kModelName = "diary";
  static constexpr int kJournalTab = 0;
  static constexpr int kMapTab = 1;
  static constexpr int kGoalsTab = 2;

  // Built detached (on the screen loader thread); its attachment under the
  // parent is posted.
  cDiary(const std::string& modelName, cGameObject* parent);
  ~cDiary() override;

  const char* GetTypeName() const override { return "diary"; }
  bool OnInput() override;
  void Show() override;
  void Hide() override;
  bool OnDisappear(float dt) override;
  void OnFinished() override;

  // Appearing or working, or in the first disappearing frame.
  bool IsOpen() override;
  void SaveMapTrainPosition() override;
  static void SaveLastTab(int index);
  // "global.__last_diary_tab" as a tab index; anything but 0..2 is the journal.
  static int ReadLastTab();

  cJournalBook* GetJournal() const { return m_journal; }
  cLocationsMap* GetMap() const { return m_map; }
  cTextPage* GetGoals() const { return m_goals; }
  cActivateObject* GetTabControl() const { return m_tabControl; }
  cGameObject* GetMapTab() const { return m_mapTab; }
  bool IsClosing() const { return m_closing; }

 private:
  void BuildFromModel(const std::string& modelName);
  void CreatePages(cGameObject* journalButton, cGameObject* goalButton);
  void ReturnCarriedItem();
  void OpenNewestSpread();
  void UpdateMapTab();
  void PauseMinigame();
  void RestorePanel();
  cGameObject* FindHitArea() const;
  bool IsOverTabButton() const;
  void SayNoMap();

  cGameObject* m_leftArea = nullptr;
  cGameObject* m_upArea = nullptr;
  cGameObject* m_rightArea = nullptr;
  cGameObject* m_downArea = nullptr;
  cGameObject* m_closeButton = nullptr;
  cActivateObject* m_tabControl = nullptr;
  cJournalBook* m_journal = nullptr;
  cLocationsMap* m_map = nullptr;
  // The goals tab.
  cTextPage* m_goals = nullptr;
  cGameObject* m_mapTab = nullptr;
  bool m_closing = false;
};

// Makes the game screen build cDiary (keeps the other creators).
void InstallDiaryCreator();
