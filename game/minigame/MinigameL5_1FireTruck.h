#pragma once
// The fire truck minigame: a truck on a built-in road map of 13 x 25 cells
// (6 x 12 nodes on the odd rows and columns, roads between them, walls on
// the even corners and the border). An arrow turns the truck and it then
// drives until a wall, a fire or, with an empty tank, a hydrant stops it.
// A hydrant fills the tank, a fire in front of a full tank goes out and
// empties it, a fire under an empty tank wrecks the truck, which comes back
// on the start. Every fire out wins; the restart button sets everything up
// anew. The scene gives the pictures and the places ("point_<row>_<column>",
// "fire_<n>", "hydrant_<n>", "firetruck", "water", the arrows "up", "down",
// "left", "right" and "button_restart"); nothing is saved. A scene without
// the truck, a node point or enough fires and hydrants is refused with an
// error at construction: nothing moves and only a skip wins. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "minigame/cMinigameBase.h"
#include "scene/cKeyFrameAnimator.h"

class MinigameL5_1FireTruck : public cMinigameBase {
 public:
  static constexpr int kRows = 13;
  static constexpr int kColumns = 25;
  static constexpr int kCells = kRows * kColumns;
  // Scene units a second.
  static constexpr int kSpeed = 220;

  enum eCellType { kRoad = 0, kWall = 1, kHydrant = 2, kFire = 3, kNode = 4 };
  enum eDirection { kLeft = 1, kUp = 2, kRight = 3, kDown = 4 };
  enum eState { kWaiting = 0, kWon = 1, kTurning = 2, kDriving = 3, kStepping = 4, kCrashed = 5 };

  struct sCell {
    int type = kWall;
    int item = -1;  // the fire or hydrant object on a fire or hydrant node
    cGameObject* point = nullptr;
  };

  MinigameL5_1FireTruck(const std::string& name, cGameObject* parent);
  ~MinigameL5_1FireTruck() override;

  const char* GetTypeName() const override { return "l5_1_minigames_fire"; }
  bool OnInput() override;
  void Update(float dt) override;

  void Restart();
  void Turn(int direction);

  // "state=S node=R,C dir=D water=W out=N" after the base's part.
  std::string DescribeState() const override;
  int GetGameState() const { return m_state; }
  bool IsRefused() const { return m_refused; }
  const sCell& GetCell(int row, int column) const { return m_cells[size_t(row * kColumns + column)]; }

 private:
  void StartDrive();
  void Arrive();
  void ReturnToStart();
  void SetWater(bool full);
  void PlaceGridItem(const sCell& cell);
  void BuildFade(cKeyFrameAnimator& animator, cGameObject* object, float start, float duration, bool fadeIn);
  void BuildMove(cKeyFrameAnimator& animator, cGameObject* object, const cGameObject* target);
  float TravelTime(const cGameObject* object, const cGameObject* target) const;
  bool FindRequiredObjects();
  sCell& CellAt(int row, int column) { return m_cells[size_t(row * kColumns + column)]; }

  cGameObject* m_restartButton = nullptr;
  cGameObject* m_up = nullptr;
  cGameObject* m_down = nullptr;
  cGameObject* m_left = nullptr;
  cGameObject* m_right = nullptr;
  std::vector<cGameObject*> m_fires;
  std::vector<cGameObject*> m_hydrants;
  std::array<sCell, kCells> m_cells{};
  std::array<int, kCells> m_layout{};
  cGameObject* m_truck = nullptr;
  cGameObject* m_water = nullptr;
  int m_direction = kDown;
  bool m_waterFull = true;
  int m_truckRow = -1;
  int m_truckColumn = -1;
  int m_state = kWaiting;
  std::string m_clip;
  std::string m_queuedClip;
  int m_firesOut = 0;
  // The fire nodes of the map: the count that wins.
  int m_fireNodes = 0;
  float m_crashTimer = 0.0f;
  // The scene lacks a required object: nothing moves, a skip still wins.
  bool m_refused = false;
  std::vector<cKeyFrameAnimator> m_fireAnimators;
  std::vector<cKeyFrameAnimator> m_hydrantAnimators;
  cKeyFrameAnimator m_truckAnimator;
};
