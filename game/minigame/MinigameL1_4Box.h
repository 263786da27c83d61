#pragma once
// The ball box minigame: a ball rolls in a 2D physics world (gravity down,
// 30 scene units a metre) inside the box wall ("physics_back") among four
// turning rings ("ring_1".."ring_4"), each carrying static outlines
// ("physics_<m>", points "contour_<k>"). A click on a ring turns it by 15
// degrees and its neighbours by 15 degrees the other way; while rings turn
// the physics runs at real speed, otherwise seven times as fast. When the
// ball's centre enters "ball_end_position" the claw ("chela", clip "end")
// carries it away by "chela_ball", the victory sound plays and the game is
// won. A scene without "ball", "ghost_ball", "ball_end_position" or
// "physics_back", or whose "ghost_ball" has no size, is refused with an
// error: nothing moves and only a skip wins. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "foundation/cBox3.h"
#include "minigame/cMinigameBase.h"
#include "scene/cPhysicsBody.h"
#include "scene/cPhysicsWorld.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

class MinigameL1_4Box : public cMinigameBase {
 public:
  static constexpr float kRingStep = 0.2617994f;  // 15 degrees
  static constexpr float kGravity = -9.8f;
  // Physics time per game time while no ring turns.
  static constexpr float kFastForward = 7.0f;

  enum eState { kPlaying = 0, kTurning = 1, kCarried = 2, kWon = 3 };

  struct Ring {
    cGameObject* object = nullptr;
    float angle = 0.0f;
    float target = 0.0f;
    cMatrix4 startMatrix;
    bool rotating = false;
    int direction = 0;
    std::vector<SharedPtr<cPhysicsBody>> bodies;
  };

  MinigameL1_4Box(const std::string& name, cGameObject* parent);
  ~MinigameL1_4Box() override;

  const char* GetTypeName() const override { return "l1_4_minigames_box"; }
  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;

  void Reset();
  void StartRingRotation(int index);
  void OnPhysicsStep(float step);
  bool IsBallInEndArea() const;

  // " state=S" after the base's part.
  std::string DescribeState() const override;
  int GetGameState() const { return m_state; }
  bool IsRefused() const { return m_refused; }
  const std::vector<Ring>& GetRings() const { return m_rings; }
  cPhysicsWorld* GetPhysicsWorld() const { return m_world.get(); }
  const cPhysicsBody& GetBallBody() const { return m_ballBody; }
  const cBox3& GetEndArea() const { return m_endArea; }

 private:
  class cStepListener : public cPhysicsStepListener {
   public:
    explicit cStepListener(MinigameL1_4Box& owner) : m_owner(owner) {}
    void OnStep(float step) override { m_owner.OnPhysicsStep(step); }

   private:
    MinigameL1_4Box& m_owner;
  };

  bool FindRequiredObjects(cGameObject* ghost, cGameObject* end, cGameObject* back);
  void BuildBall(float radius);
  // A static outline through the contours below the holder, each moved by
  // the holder's own matrix when asked, at the place given; null without a body.
  b2Body* BuildChain(cPhysicsBody& body, cGameObject* holder, bool holderSpace, const cVector3& place);
  void OnBallArrived();

  cStepListener m_stepListener{*this};
  int m_state = kPlaying;
  cGameObject* m_ball = nullptr;
  cGameObject* m_chela = nullptr;
  cGameObject* m_chelaBall = nullptr;
  cBox3 m_endArea;
  cVector3 m_ballStart;
  cMatrix4 m_ballCarry;
  std::vector<Ring> m_rings;
  // Handles first: the world goes before them (see the destructor).
  cPhysicsBody m_ballBody;
  cPhysicsBody m_wallBody;
  std::unique_ptr<cPhysicsWorld> m_world;
  cSoundRef m_rotateSound;
  cSoundRef m_victorySound;
  bool m_refused = false;
};
