#pragma once
// The door's house pieces ("house_N" on the places "place_house_N"): they
// start scrambled the same way in every game, the first one off the board;
// it comes as "house" once the picture puzzle is solved. A piece carried
// onto a place swaps with the piece there, which is then carried. Every
// piece home: "rise" on the door. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/MinigameL2_4DoorStage.h"

class MinigameL2_4DoorHouse : public MinigameL2_4DoorStage {
 public:
  // Swaps of the scramble; its generator's seed.
  static constexpr int kScrambleSwaps = 15;
  static constexpr uint32_t kScrambleSeed = 0;

  explicit MinigameL2_4DoorHouse(cGameObject* door);

  void Update(float dt) override;
  void OnInput(std::string& cursorName) override;
  bool IsCapturingInput() override { return m_held >= 0; }
  // "places=<place number of each piece or -> held=<piece number or ->".
  std::string DescribeState() const override;

 private:
  // Piece a onto place b; -1 takes it off the board (hidden, "house" shown).
  void Place(int piece, int place);
  int PieceOnPlace(int place) const;
  int FirstFreePlace() const;

  std::vector<cGameObject*> m_pieces;
  std::vector<cGameObject*> m_places;
  std::vector<cVector3> m_homes;
  std::vector<int> m_positions;
  cGameObject* m_house = nullptr;
  int m_held = -1;
  bool m_done = false;
  cSoundRef m_take, m_final, m_takeHouse;
};
