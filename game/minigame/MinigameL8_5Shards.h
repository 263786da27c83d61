#pragma once
// The shards minigame: the pieces "part_<n>" of a broken picture lie
// scattered and turned a quarter step at a time (they start at three
// quarters). A piece is picked up (40 forward, its shadow gone), dragged
// inside "boundingbox", turned with the right button and dropped; dropped
// or turned unturned within 25 of its outline "silhouette_<n>" it snaps
// there for good. A drop over another piece's "border_<n>" is refused. The
// last piece in place fades "boy_done" in and wins; the skip fades the
// missing pieces in on their outlines first. Without "boundingbox" the drag
// is free, without "boy_done" the end comes at once, and a piece without
// outline never snaps (the skip leaves it). Nothing is saved. Main thread
// only.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"
#include "sound/cResourceSound.h"

struct ShardPiece {
  cGameObject* piece = nullptr;
  cGameObject* shadow = nullptr;
  cGameObject* border = nullptr;
  cGameObject* silhouette = nullptr;
  cKeyFrameAnimator animator;
  // 1 unturned, then a quarter turn more for each step up to 4.
  int step = 4;
  // The outline's x and y; z takes the depth of the last drop.
  cVector3 target;
  cVector3 shadowHome;
  float baseZ = 0.0f;
  bool placed = false;
};

class MinigameL8_5Shards : public cMinigameBase {
 public:
  static constexpr const char* kId = "l8_5_minigames_shards";
  enum eState { kPlaying = 0, kSkipping = 1, kSkipPicture = 2, kSolvedPicture = 3, kDone = 4 };
  static constexpr float kSnapDistance = 25.0001f;
  static constexpr float kLift = 40.0f;
  static constexpr float kShadowOffset = 20.0f;

  MinigameL8_5Shards(const std::string& name, cGameObject* parent);
  ~MinigameL8_5Shards() override;

  const char* GetTypeName() const override { return kId; }
  bool OnInput() override;
  void Update(float dt) override;
  bool IsCompleted() override { return m_state == kDone; }
  void FinishNow() override;

  // "state=S held=H steps=a,b,... placed=0101..." (H from 1, "-" for none)
  // after the base's part.
  std::string DescribeState() const override;
  const std::vector<ShardPiece>& GetPieces() const { return m_pieces; }
  int GetGameState() const { return m_state; }
  int GetHeld() const { return m_held; }

 private:
  void BindPieces();
  void ApplyRotation(int k);
  void PlaceShadow(int k);
  void LiftPiece(int k);
  void DropPiece(int k);
  bool IsOverBorder(int held, int k);
  bool AllPlaced() const;
  void TurnDown(int k);
  void BeginFinish();
  void FollowPointer();
  // The depth of a piece in place.
  float PlacedZ(const ShardPiece& piece) const;

  std::vector<ShardPiece> m_pieces;
  cGameObject* m_boundingBox = nullptr;
  cGameObject* m_picture = nullptr;
  int m_held = -1;
  cVector3 m_grabOffset;
  int m_state = kPlaying;
  cSoundRef m_putRightSound;
  cSoundRef m_putWrongSound;
  cSoundRef m_takeSound;
  cSoundRef m_rotateSound;
  cSoundRef m_finalSoundOwn;
  cKeyFrameAnimator m_pictureAnimator;
};
