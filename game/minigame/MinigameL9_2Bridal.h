#pragma once
// The bride and fiance grid: two figures step, one cell at a time in any of
// eight directions, over a grid read from the XML resource named like the
// minigame, onto free cells no enemy watches, until both stand on goals.
// After every step the enemies turn a quarter clockwise; a figure they then
// watch fades back to its start. The "button" sends the figures back and
// turns the enemies back. Nothing is saved. Main thread only.

#include <string>
#include <vector>

#include "foundation/cBox3.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"
#include "sound/cResourceSound.h"

class cSceneNode;

struct BridalCell {
  int m_column = 0;
  int m_row = 0;
  // 'o' floor, 'f' goal, 'x' a start, '1'..'4' an enemy, anything else blocked.
  char m_type = 'o';
  cBox3 m_box;
};

struct BridalFigure {
  int m_startColumn = 0;
  int m_startRow = 0;
  int m_column = 0;
  int m_row = 0;
  cGameObject* m_object = nullptr;
  cGameObject* m_finish = nullptr;
  cGameObject* m_light = nullptr;
  cKeyFrameAnimator m_animator;
  bool m_done = false;
  // Its finish played: a clip leaves the object's own alpha as it is.
  bool m_finished = false;
};

struct BridalEnemy {
  int m_column = 0;
  int m_row = 0;
  int m_direction = 0;
  int m_firstDirection = 0;
  cGameObject* m_object = nullptr;

  // Plays the turn that ends in direction d ("move_<from>_<to>", 0 is 4);
  // with jump, at its end at once.
  void SetDirection(int direction, bool jump);
  // The two by two block of the direction holds the cell.
  bool Watches(int column, int row) const;
};

class MinigameL9_2Bridal : public cMinigameBase {
 public:
  static constexpr const char* kId = "l9_2_minigames_bridal";
  static constexpr int kLightSquareCount = 8;

  enum eState { kWaiting = 0, kMoving = 1, kTurning = 2, kResetting = 3, kHome = 4, kDone = 5, kSkipped = 6 };

  MinigameL9_2Bridal(const std::string& name, cGameObject* parent);
  ~MinigameL9_2Bridal() override;

  bool OnInput() override;
  void Update(float dt) override;
  const char* GetTypeName() const override { return kId; }
  bool IsCompleted() override { return m_state == kDone; }
  void FinishNow() override;
  // "state=S sel=F|- figs=c,r[,d];... dirs=" each enemy's direction.
  std::string DescribeState() const override;

  int FindCellUnderPointer();
  void HideLightSquares();
  bool IsCellWatched(int column, int row) const;
  void ShowMoveTargets();
  void MoveFigure(int index, int column, int row, bool fade);
  void ResetFigures();

  int GetBoardState() const { return m_state; }
  const std::vector<BridalCell>& GetCells() const { return m_cells; }
  const std::vector<BridalFigure>& GetFigures() const { return m_figures; }
  const std::vector<BridalEnemy>& GetEnemies() const { return m_enemies; }
  const std::vector<cGameObject*>& GetLightSquares() const { return m_lightSquares; }
  // The cell at that column and row, or null.
  const BridalCell* FindCell(int column, int row) const;

 private:
  void ReadLayout(int& anchorColumn, int& anchorRow);
  void BindFigures();
  void PlaceCells(cGameObject* anchor, int anchorColumn, int anchorRow);
  void CreateEnemy(const BridalCell& cell, const cSceneNode* enemyTemplate);
  bool IsStepTarget(const BridalCell& cell, const BridalFigure& figure) const;

  std::vector<BridalCell> m_cells;
  std::vector<BridalFigure> m_figures;
  std::vector<cGameObject*> m_lightSquares;
  std::vector<BridalEnemy> m_enemies;
  int m_selected = -1;
  int m_state = kWaiting;
  cGameObject* m_button = nullptr;
  cGameObject* m_finalLight = nullptr;
  cSoundRef m_selectSound;
  cSoundRef m_moveSound;
  cSoundRef m_deathSound;
  cSoundRef m_figureDoneSound;
  cSoundRef m_finalBridalSound;
};
