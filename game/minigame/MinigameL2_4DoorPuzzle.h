#pragma once
// The door's picture puzzle: loose pieces ("piece_house_N") are carried to
// their places ("place_N") in the "picture"; within 10 units of it a piece
// snaps in, inside the picture it stays loose where it was dropped, outside
// it flies back to its start at 600 units a second. With more than five
// pieces the fourth and fifth first need a click to come out. Solved:
// "house_hide" and "house_finish" on the door, and "house" becomes opaque
// (the first piece of the house stage). Main thread only.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/MinigameL2_4DoorStage.h"
#include "scene/cKeyFrameAnimator.h"

class MinigameL2_4DoorPuzzle : public MinigameL2_4DoorStage {
 public:
  explicit MinigameL2_4DoorPuzzle(cGameObject* door);

  void Update(float dt) override;
  void OnInput(std::string& cursorName) override;
  bool IsCapturingInput() override { return m_held >= 0; }
  // "placed=<0|1 each> out=<0|1 each> held=<piece number or ->".
  std::string DescribeState() const override;

 private:
  struct sPiece {
    cGameObject* object = nullptr;
    cVector3 start;
    cVector3 target;
    bool out = true;
    bool placed = false;
    cKeyFrameAnimator flyBack;
  };

  void Drop(sPiece& piece);
  bool LiesInsidePicture(cGameObject* object);
  void TestSolved();

  std::vector<sPiece> m_pieces;
  cGameObject* m_picture = nullptr;
  cGameObject* m_house = nullptr;
  int m_held = -1;
  bool m_done = false;
  cSoundRef m_click, m_take, m_put, m_ready;
};
