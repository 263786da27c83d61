/*
 * Plays back an order of caskets and checks the player's answer as a state machine. Update shows
 * the sequence and moves the states on, while OnInput acts only in kAnswering and judges clicks.
 * Both share m_step, the index shown in kShowing and the count of clicks in kAnswering.
 * m_currentAnimation is the one animation the states wait for. A right answer goes through kPause
 * to the next level or Win, a wrong one back to kPrepare.
 */
#include "minigame/MinigameCeL4_1Caskets.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

// DescribeState prints these as numbers and IsCompleted in the header compares with a literal 8,
// so kSolved has to keep that value.
enum eCasketState {
  kPrepare = 0,
  kShowing = 1,
  kClosingShown = 2,
  kAnswering = 3,
  kLevelRight = 4,
  kWrongCasket = 5,
  kPause = 6,
  kSkipping = 7,
  kSolved = 8,
};

}  // namespace

MinigameCeL4_1Caskets::MinigameCeL4_1Caskets(const std::string& name, cGameObject* parent)
    : cMinigameBase(name, parent) {
  // The first gap in the numbering ends the search, so casket_n sits at index n - 1, which the
  // sequences and animation names rely on.
  for (int n = 1;; ++n) {
    cGameObject* casket = FindChildRecursive("casket_" + IntToString(n));
    if (!casket) break;
    CasketRecord record;
    record.m_object = casket;
    BindMinigameSound(record.m_sound, kId, "clown_" + IntToString(n));
    m_caskets.push_back(std::move(record));
  }
  SetFinishAnimation("secret_open");
  m_sequences[0] = {7, 4, 1};
  m_sequences[1] = {2, 8, 5, 3};
  m_sequences[2] = {1, 8, 6, 5, 4};
  m_winSounds.resize(kLevelCount);
  for (int level = 0; level < kLevelCount; ++level)
    BindMinigameSound(m_winSounds[size_t(level)], kId, "win_" + IntToString(level + 1));
  BindMinigameSound(m_hideClowns, kId, "hide_clowns");

  // Every casket a sequence names must exist; the first missing one is told.
  int highest = 0;
  for (const auto& [level, sequence] : m_sequences)
    for (int number : sequence) highest = number > highest ? number : highest;
  // These sequences make highest 8, so seven caskets set m_broken and the warning names casket_8.
  if (size_t(highest) > m_caskets.size()) {
    m_broken = true;
    WarnMissingMinigameObject(name, "casket_" + IntToString(highest), true);
  }
}

MinigameCeL4_1Caskets::~MinigameCeL4_1Caskets() = default;

bool MinigameCeL4_1Caskets::IsCurrentAnimationPlaying() {
  return !m_currentAnimation.empty() && IsAnimationPlaying(this, m_currentAnimation);
}

void MinigameCeL4_1Caskets::StartCasketAnimation(const char* prefix, size_t index) {
  m_currentAnimation = prefix + IntToString(int(index) + 1);
  PlayAnimation(this, m_currentAnimation);
}

// Starts a close for each open casket at once; the last one started is what the next state waits
// for. With none open, m_currentAnimation keeps its earlier value.
void MinigameCeL4_1Caskets::CloseOpenCaskets() {
  for (size_t i = 0; i < m_caskets.size(); ++i) {
    if (!m_caskets[i].m_open) continue;
    StartCasketAnimation("close_", i);
    m_caskets[i].m_open = false;
  }
}

void MinigameCeL4_1Caskets::Update(float dt) {
  cMinigameBase::Update(dt);
  // Without every casket only the skip goes on.
  if (m_broken && m_state != kSkipping) return;
  switch (m_state) {
    case kPrepare:
      if (IsCurrentAnimationPlaying()) break;
      // kShowing adds 1 before it reads, so -1 makes index 0 the first one shown.
      m_step = -1;
      m_currentAnimation.clear();
      m_state = kShowing;
      break;
    case kShowing: {
      if (IsCurrentAnimationPlaying()) break;
      ++m_step;
      // On level 0, steps 0, 1 and 2 open caskets 7, 4 and 1, each after the previous animation
      // has ended; step 3 equals the size and closes them.
      const std::vector<int>& sequence = m_sequences[m_level];
      if (size_t(m_step) < sequence.size()) {
        const size_t index = size_t(sequence[size_t(m_step)] - 1);
        StartCasketAnimation("open_", index);
        PlayPuzzleSound(m_caskets[index].m_sound);
        m_caskets[index].m_open = true;
      } else {
        PlayPuzzleSound(m_hideClowns);
        CloseOpenCaskets();
        m_state = kClosingShown;
      }
      break;
    }
    case kClosingShown:
      if (IsCurrentAnimationPlaying()) break;
      m_step = 0;
      m_state = kAnswering;
      break;
    case kLevelRight:
      if (IsCurrentAnimationPlaying()) break;
      PlayPuzzleSound(m_winSounds[size_t(m_level)]);
      CloseOpenCaskets();
      ++m_level;
      m_timer = kLevelPause;
      m_state = kPause;
      break;
    case kWrongCasket:
      if (IsCurrentAnimationPlaying()) break;
      PlayPuzzleSound(m_hideClowns);
      CloseOpenCaskets();
      m_state = kPrepare;
      break;
    case kPause:
      m_timer -= dt;
      if (m_timer >= 0.0f) break;
      // kLevelRight has already raised m_level, so 3 here means that the last sequence was
      // answered.
      if (m_level == int(m_sequences.size())) {
        m_state = kSolved;
        Win();
      } else {
        m_state = kPrepare;
      }
      break;
    case kSkipping:
      if (IsCurrentAnimationPlaying()) break;
      m_state = kSolved;
      Skip();
      break;
    default:
      break;
  }
}

bool MinigameCeL4_1Caskets::OnInput() {
  if (m_state != kAnswering || m_broken) {
    SetCursor("cursor");
    return false;
  }
  const bool click = IsPrimaryButtonPressed();
  std::string cursor = "cursor";
  const std::vector<int>& sequence = m_sequences[m_level];
  for (size_t i = 0; i < m_caskets.size(); ++i) {
    CasketRecord& casket = m_caskets[i];
    if (casket.m_open || !IsMouseOverShape(casket.m_object)) continue;
    cursor = "finger";
    if (!click) continue;
    casket.m_open = true;
    ++m_step;
    m_lastClicked = int(i);
    StartCasketAnimation("open_", i);
    PlayPuzzleSound(casket.m_sound);
    const int number = int(i) + 1;
    // m_step is already raised, so the first click on level 0 is compared with sequence[0], which
    // is 7. The loop goes on after a hit, and the size test comes first to keep the index in
    // range.
    if (size_t(m_step) > sequence.size() || sequence[size_t(m_step - 1)] != number)
      m_state = kWrongCasket;
    else if (size_t(m_step) == sequence.size())
      m_state = kLevelRight;
  }
  SetCursor(cursor);
  return false;
}

// Also works in a broken scene, because Update lets kSkipping through; Skip then waits for the
// closing animation.
void MinigameCeL4_1Caskets::FinishNow() {
  if (m_state == kSolved) return;
  PlayPuzzleSound(m_winSounds.back());
  CloseOpenCaskets();
  m_state = kSkipping;
}

std::string MinigameCeL4_1Caskets::DescribeState() const {
  std::string open;
  for (size_t i = 0; i < m_caskets.size(); ++i)
    if (m_caskets[i].m_open) open += (open.empty() ? "" : ",") + IntToString(int(i) + 1);
  return cMinigameBase::DescribeState() + " state=" + IntToString(m_state) + " level=" + IntToString(m_level) +
         " step=" + IntToString(m_step) + " open=" + (open.empty() ? "-" : open);
}
