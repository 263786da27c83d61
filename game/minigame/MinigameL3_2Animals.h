#pragma once
// The rotating animal tiles minigame: nine picture tiles ("tile_<r>_<c>") in
// a 3 x 3 grid, scrambled by a fixed start layout on every Show. Four
// buttons ("button_<r>_<c>") each turn the 2 x 2 block whose top left cell
// they name one step counter-clockwise: the rotator ("anim_rotate") is put
// on the button and plays "rotate", and the four tiles follow its guides
// ("obj_<r>_<c>"). A row holding the three tiles of one picture row in order
// lights up ("light_on"); three lit rows win. Its type name stays the scene
// object's; its settings section is its id. Nothing is saved. Main thread
// only.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

struct AnimalTile {
  cGameObject* m_object = nullptr;
  int m_homeRow = 0;  // the cell its name gives
  int m_homeColumn = 0;
  bool m_lit = false;
  cVector3 m_slot;  // in the start layout: where Show places it
};

struct RotateButton {
  cGameObject* m_object = nullptr;
  int m_column = 0;  // the top left cell of the block it turns
  int m_row = 0;
};

class MinigameL3_2Animals : public cMinigameBase {
 public:
  static constexpr const char* kId = "l3_2_minigames_animals";
  static constexpr int kSide = 3;
  static constexpr int kCellCount = kSide * kSide;

  MinigameL3_2Animals(const std::string& name, cGameObject* parent);
  ~MinigameL3_2Animals() override;

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  // "busy=0|1 cells=<home cell (3 row + column) of the tile in each cell>
  // lit=<lit flag of each row's first tile>".
  std::string DescribeState() const override;

  const std::vector<AnimalTile>& GetTiles() const { return m_tiles; }
  const std::vector<RotateButton>& GetButtons() const { return m_buttons; }
  bool IsBusy() const { return m_busy; }

 private:
  bool IsRowSolved(int row) const;
  bool SetRowLight(int row, bool lit);
  void ResetTiles();
  void MoveBlockTiles(const RotateButton& button);

  std::vector<AnimalTile> m_tiles;       // by cell, as they stand now
  std::vector<AnimalTile> m_startTiles;  // the scrambled start layout
  std::vector<RotateButton> m_buttons;
  cGameObject* m_rotator = nullptr;
  std::vector<cGameObject*> m_guides;  // by block offset (0,0), (0,1), (1,0), (1,1)
  cSoundRef m_moveSound;
  cSoundRef m_lineSound;
  int m_selectedButton = -1;
  bool m_busy = false;
  // Every tile, guide and the rotator exist: only then a turn can start.
  bool m_canTurn = true;
};
