#pragma once
// The doll and clown plates: thirteen plates joined by fixed paths, three
// clowns ("cat00".."cat02") and three dolls ("bird00".."bird02") that must
// change sides. A click selects a piece (its free neighbour plates light),
// a click on a lit plate slides it there; a piece that ends beside one of
// the other kind is attacked and slides back. Nothing is saved. Main thread
// only.

#include <string>
#include <vector>

#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"
#include "sound/cResourceSound.h"

struct WirePiece {
  cGameObject* m_object = nullptr;
  int m_kind = 0;  // 1 clown, 2 doll
  // Only the skip's fade-in uses it.
  cKeyFrameAnimator m_fade;
};

struct WirePlate {
  cGameObject* m_plate = nullptr;
  cGameObject* m_click = nullptr;  // its shape is the plate's hit area
  cGameObject* m_light = nullptr;  // lit while a legal destination
  WirePiece* m_occupant = nullptr;
  std::vector<WirePlate*> m_neighbours;  // in plate order
  int m_targetKind = 0;                  // 0: must end empty
};

class MinigameCeL1_3Wire : public cMinigameBase {
 public:
  static constexpr const char* kId = "ce_l1_3_minigame_wire";
  static constexpr int kPlateCount = 13;
  static constexpr int kPieceCount = 6;

  enum eState { kWaiting = 0, kMoving = 1, kAttacking = 2, kReturning = 3, kFinishing = 4, kSolved = 5 };

  MinigameCeL1_3Wire(const std::string& name, cGameObject* parent);
  ~MinigameCeL1_3Wire() override;

  bool OnInput() override;
  void Update(float dt) override;
  const char* GetTypeName() const override { return kId; }
  bool IsCompleted() override { return m_state == kSolved; }
  void FinishNow() override;
  // "state=S sel=PP|- occ=" then c (clown), b (doll) or . for plates 0..12.
  std::string DescribeState() const override;

  int GetBoardState() const { return m_state; }
  const std::vector<WirePlate>& GetPlates() const { return m_plates; }
  const std::vector<WirePiece>& GetPieces() const { return m_pieces; }
  const cKeyFrameAnimator& GetMoveAnimator() const { return m_moveAnimator; }

 private:
  void BuildPlates();
  void BuildPieces();
  void BuildBoard();
  WirePiece* FindPiece(const std::string& name);
  WirePlate* PlateUnderCursor();
  void SetPieceLight(WirePlate& plate, bool on);
  void SetNeighbourLights(WirePlate& plate, bool on);
  void StartMove(WirePlate* from, WirePlate* to);
  void EndMove();
  bool IsSolved() const;
  int IndexOf(const WirePlate* plate) const;

  std::vector<WirePlate> m_plates;
  std::vector<WirePiece> m_pieces;
  cKeyFrameAnimator m_moveAnimator;
  int m_state = kWaiting;
  WirePlate* m_selected = nullptr;
  WirePlate* m_moveFrom = nullptr;
  WirePlate* m_moveTo = nullptr;
  cSoundRef m_selectClownSound;
  cSoundRef m_selectDollSound;
  cSoundRef m_dollMoveSound;
  cSoundRef m_clownMoveSound;
  cSoundRef m_attackClownSound;
  cSoundRef m_attackDollSound;
  // Every plate and piece was found: the board takes clicks.
  bool m_complete = false;
};
