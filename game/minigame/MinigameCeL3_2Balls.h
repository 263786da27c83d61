#pragma once
// The coloured balls: three blue, three red, three gold and a black one;
// three lines hold three balls each and one ball waits at the free place.
// The player takes the free ball and drops it into the top of a line: the
// line moves down one level and its bottom ball becomes the free one. Gold
// in line 1, blue in line 2 and red in line 3 wins; the lever resets. Every
// ball is posed by posing the carrier "ball_parent" along its named moves
// and copying its local matrix. Nothing is saved. Main thread only.

#include <string>
#include <vector>

#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

struct LeverBall {
  int m_position = 0;  // 0..8: line p % 3 + 1, level p / 3 + 1; 9: the free place
  int m_kind = 0;      // 1 red, 2 gold, 3 blue, 4 black
  cGameObject* m_object = nullptr;
  float m_gripX = 0.0f;
  float m_gripY = 0.0f;
  float m_elapsed = 0.0f;
  float m_duration = 0.0f;
  std::string m_move;  // the running move; empty when still
};

class MinigameCeL3_2Balls : public cMinigameBase {
 public:
  static constexpr const char* kId = "ce_l3_2_minigames_balls";
  static constexpr int kBallCount = 10;
  static constexpr int kFreePosition = 9;

  enum eState { kIdle = 0, kMoving = 1, kLever = 2, kEnding = 3, kSolved = 4, kStarting = 5 };
  enum eKind { kRed = 1, kGold = 2, kBlue = 3, kBlack = 4 };

  MinigameCeL3_2Balls(const std::string& name, cGameObject* parent);
  ~MinigameCeL3_2Balls() override;

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  const char* GetTypeName() const override { return kId; }
  bool IsCompleted() override { return m_state == kSolved; }
  void FinishNow() override;
  // "state=S held=B|- pos=" the kind at positions 0..9 (B blue, R red, G gold,
  // K black) " lines=" the blue, red and gold flags.
  std::string DescribeState() const override;

  // "move<line>_<level>_to_<level + 1>".
  static std::string MakeMoveName(int line, int level);

  int GetBoardState() const { return m_state; }
  int GetHeldBall() const { return m_held; }
  const std::vector<LeverBall>& GetBalls() const { return m_balls; }

 private:
  void ResetBalls();
  // Each ball at its position, posed where the carrier has one.
  void PlaceBalls(const int (&positions)[kBallCount]);
  void PoseBall(LeverBall& ball, const std::string& move, float progress);
  void TakeCarrierPose(LeverBall& ball);
  float MoveLength(const std::string& move);
  void CheckLines();
  bool StepBallAnimations(float dt);
  int FindFreeBall() const;
  void ReturnHeldBall();
  void DropIntoLine(int hole);
  bool IsHit(cGameObject* object) const;

  std::vector<cGameObject*> m_holes;
  cGameObject* m_free = nullptr;
  cGameObject* m_lever = nullptr;
  cGameObject* m_carrier = nullptr;
  cSoundRef m_startSound;
  cSoundRef m_takeSound;
  cSoundRef m_putCenterSound;
  cSoundRef m_putSound;
  cSoundRef m_resetSound;
  cSoundRef m_lineSound;
  cSoundRef m_dropSound;
  cSoundRef m_finalBallsSound;
  std::vector<LeverBall> m_balls;
  int m_held = -1;
  int m_state = kIdle;
  // Blue (line 2), red (line 3), gold (line 1) complete.
  bool m_lines[3] = {false, false, false};
};
