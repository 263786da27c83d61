/*
 * Runs a sliding-block style puzzle in which a click turns four neighbouring tiles by one step.
 * OnInput starts a turn and sets m_busy; Update then makes the tiles follow the rotator until its
 * clip ends, and only after that moves their records in m_tiles. Row lights and the win are judged
 * from those records between turns. Show must have filled m_tiles before Update has anything to
 * do.
 */
#include "minigame/MinigameL3_2Animals.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "sound/cSoundPlayer.h"

namespace {

// The start layout: cell i holds the tile whose home cell is kAnimalStart[i].
// No row of it is solved.
constexpr int kAnimalStart[MinigameL3_2Animals::kCellCount] = {7, 6, 2, 4, 0, 1, 3, 5, 8};

std::string AnimalCellName(const char* prefix, int row, int column) {
  return std::string(prefix) + IntToString(row) + "_" + IntToString(column);
}

}  // namespace

MinigameL3_2Animals::MinigameL3_2Animals(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  std::vector<AnimalTile> authored;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      AnimalTile tile;
      tile.m_object = FindChildRecursive(AnimalCellName("tile_", r, c));
      // A missing tile still gets its record, so the list keeps nine entries and the cell indices
      // stay right; m_canTurn blocks the turns that would use the null object.
      if (!tile.m_object) {
        WarnMissingMinigameObject(name, AnimalCellName("tile_", r, c));
        m_canTurn = false;
      }
      tile.m_homeRow = r;
      tile.m_homeColumn = c;
      tile.m_slot = GetObjectLocalTranslation(tile.m_object);
      authored.push_back(tile);
    }
  for (int i = 0; i < kCellCount; ++i) {
    // Identity comes from one cell and position from another: for i = 0 the tile of home cell 7
    // (row 2, column 1) gets the slot of cell 0.
    AnimalTile tile = authored[size_t(kAnimalStart[i])];
    tile.m_slot = authored[size_t(i)].m_slot;
    m_startTiles.push_back(tile);
  }
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) m_buttons.push_back({FindChildRecursive(AnimalCellName("button_", r, c)), c, r});
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      cGameObject* guide = FindChildRecursive(AnimalCellName("obj_", r, c));
      if (!guide) {
        WarnMissingMinigameObject(name, AnimalCellName("obj_", r, c));
        m_canTurn = false;
      }
      m_guides.push_back(guide);
    }
  m_rotator = FindChildRecursive("anim_rotate");
  if (!m_rotator) {
    WarnMissingMinigameObject(name, "anim_rotate");
    m_canTurn = false;
  }
  BindMinigameSound(m_finalSound, kId, "final");
  BindMinigameSound(m_moveSound, kId, "move");
  BindMinigameSound(m_lineSound, kId, "line");
}

MinigameL3_2Animals::~MinigameL3_2Animals() = default;

void MinigameL3_2Animals::Show() {
  ResetTiles();
  cMinigameBase::Show();
}

void MinigameL3_2Animals::ResetTiles() {
  for (const AnimalTile& tile : m_startTiles) {
    if (!tile.m_object) continue;
    cMatrix4 placed;
    placed.SetTranslation(tile.m_slot);
    // The whole matrix is replaced, not just its translation, so nothing of earlier turns remains
    // in it.
    tile.m_object->GetTransform().m_local = placed;
    tile.m_object->GetTransform().m_worldDirty = true;
    PlayAnimation(tile.m_object, "light_off");
    // Jumping to the end of the clip shows the tile unlit at once, without a fade.
    SetAnimationToEnd(tile.m_object, "light_off");
    StopAnimation(tile.m_object, "light_off");
  }
  // m_startTiles is never changed after construction, so this copy also clears each m_lit flag.
  m_tiles = m_startTiles;
  m_busy = false;
  m_selectedButton = -1;
}

// Just the order and a common home row count, not which grid row it is: home cells 6, 7, 8 in the
// top row are solved too. m_tiles must not be empty.
bool MinigameL3_2Animals::IsRowSolved(int row) const {
  const AnimalTile* cells = &m_tiles[size_t(row * kSide)];
  for (int c = 0; c < kSide; ++c)
    if (cells[c].m_homeColumn != c || cells[c].m_homeRow != cells[0].m_homeRow) return false;
  return true;
}

// Clips start only when a tile's flag changes, so calling this each frame is harmless. The flag
// travels with the tile's record, and the playing check keeps three tiles lighting together from
// starting the sound three times.
bool MinigameL3_2Animals::SetRowLight(int row, bool lit) {
  for (int c = 0; c < kSide; ++c) {
    AnimalTile& tile = m_tiles[size_t(row * kSide + c)];
    if (lit && !tile.m_lit) {
      tile.m_lit = true;
      PlayAnimation(tile.m_object, "light_on");
      cSoundPlayer* player = GetSoundPlayer();
      if (m_lineSound && player && !player->IsSoundPlaying(m_lineSound)) PlayPuzzleSound(m_lineSound);
    } else if (!lit && tile.m_lit) {
      tile.m_lit = false;
      PlayAnimation(tile.m_object, "light_off");
    }
  }
  return m_tiles[size_t(row * kSide)].m_lit;
}

bool MinigameL3_2Animals::OnInput() {
  if (!m_result.empty() || !IsPrimaryButtonPressed() || m_busy) return cMinigameBase::OnInput();
  for (size_t b = 0; b < m_buttons.size(); ++b) {
    const RotateButton& button = m_buttons[b];
    if (!button.m_object || !IsMouseOverShape(button.m_object)) continue;
    // Without every tile, guide and the rotator a turn could not place its tiles.
    if (!m_canTurn) break;
    // The rotator takes over the button's local matrix, so one rotator and one set of guides serve
    // all four blocks.
    m_rotator->GetTransform().m_local = button.m_object->GetTransform().m_local;
    m_rotator->GetTransform().m_worldDirty = true;
    PlayAnimation(m_rotator, "rotate");
    PlayPuzzleSound(m_moveSound);
    m_selectedButton = int(b);
    m_busy = true;
    return false;
  }
  return cMinigameBase::OnInput();
}

// Needs every object it touches, which m_canTurn ensured before the turn began. For button row 1,
// column 0 the offset (1, 1) is cell (1 + 1) * 3 + 0 + 1 = 7 and guide 3.
void MinigameL3_2Animals::MoveBlockTiles(const RotateButton& button) {
  const cMatrix4& rotator = m_rotator->GetTransform().m_local;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      cGameObject* tile = m_tiles[size_t((button.m_row + i) * kSide + button.m_column + j)].m_object;
      tile->GetTransform().m_local = m_guides[size_t(i * 2 + j)]->GetTransform().m_local * rotator;
      tile->GetTransform().m_worldDirty = true;
    }
}

void MinigameL3_2Animals::Update(float dt) {
  cMinigameBase::Update(dt);
  // Before the first Show no tile is placed.
  if (!m_result.empty() || m_tiles.empty()) return;
  if (m_busy && m_selectedButton >= 0) {
    const RotateButton& button = m_buttons[size_t(m_selectedButton)];
    // Done before the clip is tested, so the tiles also take the pose of the frame in which it
    // ends.
    MoveBlockTiles(button);
    if (!IsAnimationPlaying(m_rotator, "rotate")) {
      // One step counter-clockwise: each record moves to the next cell.
      const size_t topLeft = size_t(button.m_row * kSide + button.m_column);
      const size_t topRight = topLeft + 1, bottomLeft = topLeft + kSide, bottomRight = bottomLeft + 1;
      // The first record is saved because the cycle overwrites it. Turning the top left block of
      // the start layout changes cells 0, 1, 3, 4 from 7, 6, 4, 0 to 6, 0, 7, 4.
      const AnimalTile first = m_tiles[topLeft];
      m_tiles[topLeft] = m_tiles[topRight];
      m_tiles[topRight] = m_tiles[bottomRight];
      m_tiles[bottomRight] = m_tiles[bottomLeft];
      m_tiles[bottomLeft] = first;
      m_busy = false;
    }
    return;
  }
  bool all = true;
  // SetRowLight stands before "&& all" so that it runs for each row; the other way round, an
  // unsolved row would keep the later ones from updating their lights.
  for (int row = 0; row < kSide; ++row) all = SetRowLight(row, IsRowSolved(row)) && all;
  if (!all) return;
  for (const RotateButton& button : m_buttons)
    if (button.m_object) button.m_object->SetEnabled(false);
  Win();
}

// Right after Show the added part reads "busy=0 cells=762401358 lit=000"; before the first Show
// both lists are blank.
std::string MinigameL3_2Animals::DescribeState() const {
  std::string cells, lit;
  for (const AnimalTile& tile : m_tiles) cells += IntToString(tile.m_homeRow * kSide + tile.m_homeColumn);
  for (int row = 0; row < kSide && !m_tiles.empty(); ++row) lit += m_tiles[size_t(row * kSide)].m_lit ? '1' : '0';
  return cMinigameBase::DescribeState() + " busy=" + (m_busy ? "1" : "0") + " cells=" + cells + " lit=" + lit;
}
