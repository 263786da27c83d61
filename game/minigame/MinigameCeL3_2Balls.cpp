/*
 * Runs a board of three lines with three levels each and one free place: dropping the free ball
 * into a line pushes that line on by a level and its last ball out to the free place. The
 * positions in m_balls are the game state and change at once, while the objects catch up through
 * clips played on one shared carrier, whose local matrix each ball copies. Update drives m_state
 * and calls CheckLines once the balls have landed; three full lines lead through kEnding to the
 * win. Reset and skip go through PlaceBalls, which needs no clips to run.
 */
#include "minigame/MinigameCeL3_2Balls.h"

#include "foundation/cInputManager.h"
#include "foundation/cRay.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectMotion.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

// Serves as the number of lines, of levels and of balls per colour; the position arithmetic and
// the index into kBallKinds depend on these being equal.
constexpr int kBallLines = 3;
// The start: blue at level 1, red at level 2, gold at level 3, black free.
constexpr int kBallStart[MinigameCeL3_2Balls::kBallCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Solved: gold in line 1, blue in line 2, red in line 3, black free.
constexpr int kBallSolved[MinigameCeL3_2Balls::kBallCount] = {1, 4, 7, 2, 5, 8, 0, 3, 6, 9};
// A carried ball rides this far in front of the board.
constexpr float kHeldBallDepth = -20.0f;

struct sBallKind {
  const char* templateName;
  int kind;
  char letter;
};
// By ball index / 3: blue, red, gold; the last ball is black.
constexpr sBallKind kBallKinds[] = {{"ball_blue", MinigameCeL3_2Balls::kBlue, 'B'},
                                    {"ball_red", MinigameCeL3_2Balls::kRed, 'R'},
                                    {"ball_gold", MinigameCeL3_2Balls::kGold, 'G'},
                                    {"ball_black", MinigameCeL3_2Balls::kBlack, 'K'}};

int LineOf(int position) { return position % kBallLines + 1; }
int LevelOf(int position) { return position / kBallLines + 1; }
// A line's last clip ends at the free place, so the end pose of this one serves to put a ball
// there.
const char* FreePlaceMove() { return "move3_3_to_4"; }

}  // namespace

// Builds the balls from templates in the minigame's own scene. A ball whose template is missing
// has no object but keeps its position, so the rules still count it.
MinigameCeL3_2Balls::MinigameCeL3_2Balls(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  CollectNumberedDescendants(m_holes, "hole_", 1);
  m_free = FindChildRecursive("free");
  m_carrier = FindChildRecursive("ball_parent");
  m_lever = FindChildRecursive("lever");

  m_balls.resize(kBallCount);
  cSceneResource* scene = static_cast<cSceneResource*>(cResourceManager::FindScene(kId));
  const cSceneNode* root = scene ? scene->GetRootNode() : nullptr;
  for (int i = 0; i < kBallCount; ++i) {
    LeverBall& ball = m_balls[size_t(i)];
    const sBallKind& kind = kBallKinds[i / kBallLines];
    ball.m_kind = kind.kind;
    ball.m_position = kBallStart[i];
    const cSceneNode* node = root ? scene->FindNode(kind.templateName, root) : nullptr;
    if (node) ball.m_object = GetSceneManager()->CreateObject(node, this);
    if (ball.m_object && !ball.m_object->GetChildren().empty()) {
      // The first child marks the point by which the cursor holds the ball; OnInput subtracts this
      // offset.
      const cVector3 grip = ball.m_object->GetChildren().front()->GetTransform().m_local.GetTranslation();
      ball.m_gripX = grip.x;
      ball.m_gripY = grip.y;
    }
  }
  // The template nodes come from the scene, so it is released after the last ball is created.
  if (scene) cResourceManager::ReleaseResource(scene);
  if (!m_carrier) WarnMissingMinigameObject(name, "ball_parent");

  BindMinigameSound(m_finalBallsSound, kId, "final");
  BindMinigameSound(m_startSound, kId, "start");
  BindMinigameSound(m_takeSound, kId, "take");
  BindMinigameSound(m_putCenterSound, kId, "put_center");
  BindMinigameSound(m_putSound, kId, "put");
  BindMinigameSound(m_resetSound, kId, "reset");
  BindMinigameSound(m_lineSound, kId, "line");
  BindMinigameSound(m_dropSound, kId, "drop_ball");
}

MinigameCeL3_2Balls::~MinigameCeL3_2Balls() = default;

std::string MinigameCeL3_2Balls::MakeMoveName(int line, int level) {
  return "move" + std::to_string(line) + "_" + std::to_string(level) + "_to_" + std::to_string(level + 1);
}

// The local matrix is written directly, so the world matrix has to be marked stale by hand.
void MinigameCeL3_2Balls::TakeCarrierPose(LeverBall& ball) {
  if (!m_carrier || !ball.m_object) return;
  cTransform& transform = ball.m_object->GetTransform();
  transform.m_local = m_carrier->GetTransform().m_local;
  transform.m_worldDirty = true;
}

// The carrier is shared, so its pose must be copied before the next ball is posed. The progress
// runs from 0 to 1.
void MinigameCeL3_2Balls::PoseBall(LeverBall& ball, const std::string& move, float progress) {
  if (!m_carrier) return;
  SetObjectAnimationTime(m_carrier, move, progress);
  TakeCarrierPose(ball);
}

// A clip's length is known once it is the carrier's current one: the
// carrier is posed at its start first (the next pose replaces that).
float MinigameCeL3_2Balls::MoveLength(const std::string& move) {
  if (!m_carrier) return 0.0f;
  SetObjectAnimationTime(m_carrier, move, 0.0f);
  return GetAnimationLength(m_carrier, move);
}

// Puts the balls in their places without a slide and lets go of a held one. CheckLines comes last
// because it reads the new positions.
void MinigameCeL3_2Balls::PlaceBalls(const int (&positions)[kBallCount]) {
  m_held = -1;
  for (size_t i = 0; i < m_balls.size(); ++i) {
    LeverBall& ball = m_balls[i];
    ball.m_position = positions[i];
    // A move still running would carry the ball off its new place.
    ball.m_move.clear();
    if (ball.m_position == kFreePosition)
      PoseBall(ball, FreePlaceMove(), 1.0f);
    else
      PoseBall(ball, MakeMoveName(LineOf(ball.m_position), LevelOf(ball.m_position)), 0.0f);
  }
  m_state = kIdle;
  CheckLines();
}

void MinigameCeL3_2Balls::ResetBalls() { PlaceBalls(kBallStart); }

// This fills the three lines, so Update starts the ending by itself once nothing else is playing.
void MinigameCeL3_2Balls::FinishNow() { PlaceBalls(kBallSolved); }

void MinigameCeL3_2Balls::CheckLines() {
  // Blue, red, gold: the line each kind must fill.
  const int kinds[3] = {kBlue, kRed, kGold};
  const int lines[3] = {2, 3, 1};
  for (int f = 0; f < 3; ++f) {
    bool complete = true;
    for (const LeverBall& ball : m_balls)
      if (ball.m_kind == kinds[f] && (ball.m_position == kFreePosition || LineOf(ball.m_position) != lines[f]))
        complete = false;
    if (complete != m_lines[f]) {
      PlayPuzzleSound(m_lineSound);
      m_lines[f] = complete;
    }
  }
}

// Advances the balls that have a move and tells whether one is still under way. The step in which
// the last one lands sets kIdle and returns false, which lets the caller act on the landing.
bool MinigameCeL3_2Balls::StepBallAnimations(float dt) {
  bool moving = false;
  for (LeverBall& ball : m_balls) {
    if (ball.m_move.empty()) continue;
    ball.m_elapsed += dt;
    // At 0.2 of 0.5 seconds the progress is 0.4. A zero duration takes the other branch, so there
    // is no division by it.
    if (ball.m_duration > ball.m_elapsed) {
      PoseBall(ball, ball.m_move, ball.m_elapsed / ball.m_duration);
      moving = true;
    } else {
      PoseBall(ball, ball.m_move, 1.0f);
      ball.m_move.clear();
    }
  }
  if (!moving) m_state = kIdle;
  return moving;
}

int MinigameCeL3_2Balls::FindFreeBall() const {
  for (size_t i = 0; i < m_balls.size(); ++i)
    if (m_balls[i].m_position == kFreePosition) return int(i);
  return -1;
}

// A carried ball keeps its free position until it is dropped into a line, so restoring the pose is
// enough.
void MinigameCeL3_2Balls::ReturnHeldBall() {
  if (m_held >= 0) PoseBall(m_balls[size_t(m_held)], FreePlaceMove(), 1.0f);
  m_held = -1;
}

bool MinigameCeL3_2Balls::IsHit(cGameObject* object) const { return object && IsMouseOverShape(object); }

// Needs a held ball, which is the one from the free place. From the start, hole 1 sends the ball
// at 1 to 4, 4 to 7, 7 to the free place and the held one to 1.
void MinigameCeL3_2Balls::DropIntoLine(int hole) {
  PlayPuzzleSound(hole == 1 ? m_putCenterSound : m_putSound);
  m_state = kMoving;
  const int line = hole + 1;
  for (LeverBall& ball : m_balls) {
    // Taken from the old position, which the end of this pass overwrites.
    const bool free = ball.m_position == kFreePosition;
    if (!free && LineOf(ball.m_position) != line) continue;
    ball.m_move = MakeMoveName(line, free ? 0 : LevelOf(ball.m_position));
    ball.m_duration = MoveLength(ball.m_move);
    ball.m_elapsed = 0.0f;
    // Adding 3 goes up one level in the same line. Positions 6 to 8 are on the last level, so a
    // ball there leaves the line.
    ball.m_position = free ? hole : ball.m_position >= 2 * kBallLines ? kFreePosition : ball.m_position + kBallLines;
  }
  m_balls[size_t(m_held)].m_position = hole;
  m_held = -1;
}

bool MinigameCeL3_2Balls::OnInput() {
  if (m_result == kWin) return cMinigameBase::OnInput();
  if (m_held >= 0) {
    LeverBall& ball = m_balls[size_t(m_held)];
    cGameObject* parent = ball.m_object ? ball.m_object->GetParent() : nullptr;
    // The ball follows the cursor just while the board is idle and no motion plays.
    if (m_state == kIdle && parent && !GetMotion().IsAnyPlaying()) {
      const cVector3 at = parent->GetLocalPickRay().origin;
      cMatrix4 follow;
      // With a grip of (5, -3) and the cursor at (100, 40) the ball goes to (95, 43), which puts
      // the grip under the cursor.
      follow.SetTranslation(at.x - ball.m_gripX, at.y - ball.m_gripY, kHeldBallDepth);
      ball.m_object->GetTransform().m_local = follow;
      ball.m_object->GetTransform().m_worldDirty = true;
    }
    if (IsSecondaryButtonPressed()) {
      PlayPuzzleSound(m_dropSound);
      ReturnHeldBall();
    }
    SetCursor("empty");
  } else {
    SetCursor(IsHit(m_lever) || IsHit(m_free) ? "hand" : "");
  }

  if (IsPrimaryButtonPressed()) {
    // The lever comes before the other targets and works with a ball in hand, since ResetBalls
    // lets it go.
    if (m_state == kIdle && IsHit(m_lever)) {
      ResetBalls();
      PlayPuzzleSound(m_resetSound);
      PlayAnimation(m_lever, "down_level");
      // Must follow ResetBalls, which leaves kIdle. The lever cannot be pulled again until Update
      // sees its clip end.
      m_state = kLever;
    } else if (m_held < 0) {
      if (IsHit(m_free)) {
        m_held = FindFreeBall();
        if (m_held >= 0) PlayPuzzleSound(m_takeSound);
      }
    } else if (IsHit(m_free)) {
      PlayPuzzleSound(m_dropSound);
      ReturnHeldBall();
    } else {
      // The index of the hole chooses the line, so m_holes has to be in line order.
      for (size_t k = 0; k < m_holes.size(); ++k)
        if (IsHit(m_holes[k])) {
          DropIntoLine(int(k));
          break;
        }
    }
  }
  return cMinigameBase::OnInput();
}

void MinigameCeL3_2Balls::Update(float dt) {
  const bool allLines = m_lines[0] && m_lines[1] && m_lines[2];
  // Starts the ending from three full lines once other motion has stopped, or from a win that is
  // already set. The two state tests keep it from starting again.
  if (((allLines && !GetMotion().IsAnyPlaying()) || m_result == kWin) && m_state != kEnding && m_state != kSolved) {
    m_state = kEnding;
    LeverBall& black = m_balls.back();
    black.m_move = "end";
    black.m_elapsed = 0.0f;
    black.m_duration = MoveLength("end");
    PlayAnimation(this, "end");
    PlayPuzzleSound(m_finalBallsSound);
  }
  switch (m_state) {
    case kMoving:
      // The lines are judged in the step of the last landing, not when the ball is dropped.
      if (m_carrier && !StepBallAnimations(dt)) CheckLines();
      break;
    case kLever:
      if (!IsAnimationPlaying(m_lever, "down_level")) {
        PlayAnimation(m_lever, "down_level");
        StopAnimation(m_lever, "down_level");
        m_state = kIdle;
      }
      break;
    case kEnding:
      // Without the carrier nothing moves: the win follows at once.
      if (!m_carrier || !StepBallAnimations(dt)) {
        // StepBallAnimations has just set kIdle; without this state the ending would start over on
        // the next update.
        m_state = kSolved;
        Win();
      }
      TakeCarrierPose(m_balls.back());
      break;
    case kStarting:
      // While the opening clip runs the free ball takes the carrier's pose on each update, and
      // play begins when it ends.
      if (IsAnimationPlaying(this, "start_game")) {
        const int free = FindFreeBall();
        if (free >= 0) TakeCarrierPose(m_balls[size_t(free)]);
      } else {
        m_state = kIdle;
      }
      break;
    default:
      break;
  }
  cMinigameBase::Update(dt);
}

// The state is set last because ResetBalls leaves kIdle.
void MinigameCeL3_2Balls::Show() {
  ResetBalls();
  cMinigameBase::Show();
  PlayPuzzleSound(m_startSound);
  PlayAnimation(this, "start_game");
  m_state = kStarting;
}

// The start reads "BBBRRRGGGK" and the solved board "GBRGBRGBRK". The line flags come in the order
// blue, red, gold.
std::string MinigameCeL3_2Balls::DescribeState() const {
  std::string positions(kBallCount, '.');
  for (size_t i = 0; i < m_balls.size(); ++i) {
    const int at = m_balls[i].m_position;
    if (at >= 0 && at < kBallCount) positions[size_t(at)] = kBallKinds[i / kBallLines].letter;
  }
  std::string lines;
  for (bool complete : m_lines) lines += complete ? '1' : '0';
  return cMinigameBase::DescribeState() + " state=" + std::to_string(m_state) +
         " held=" + (m_held < 0 ? std::string("-") : std::to_string(m_held)) + " pos=" + positions + " lines=" + lines;
}
