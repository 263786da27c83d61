/*
 * Lets the player carry strips of bits from a tray onto a board and counts those that match the
 * plates beneath. OnInput takes a strip with LiftPaper, moves it with the cursor and hands it to
 * Drop, which looks for the plate under it and calls PlacePaper or sends it back with ToTray. The
 * free flags in m_rows, the placed row and column of a strip and m_correctCount have to change
 * together, which PlacePaper and LiftPaper do. m_state also sets the depth that MovePaper gives a
 * strip, so it must be changed before the strip is moved. The skip path goes through FinishNow,
 * and Update ends it once the fades have run.
 */
#include "minigame/MinigameL5_3.h"

#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectAnimation.h"
#include "sound/cSoundPlayer.h"

namespace {

// The bit that a strip's cell must equal on each plate, by row and column.
constexpr int kPlateBits[MinigameL5_3::kSize][MinigameL5_3::kSize] = {
    {0, 0, 1, 0, 1, 1, 1, 0}, {1, 0, 0, 0, 0, 1, 1, 1}, {1, 0, 1, 0, 1, 0, 1, 1}, {1, 1, 1, 1, 1, 0, 0, 1},
    {0, 1, 1, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 1, 1, 0}, {1, 1, 0, 1, 0, 0, 0, 1}, {0, 1, 1, 1, 0, 1, 0, 1},
};

// The rows of the table below cover the 64 plates once, without overlap, and agree with kPlateBits
// there. Strip 2, "0100" at row 6, column 2, lies on plates reading 0, 1, 0, 0. An edit to one
// table needs the other checked, as FinishNow counts on the match.
struct sPaperRow {
  int row;
  int column;
  const char* pattern;
};

// Strip n (from 1): its place on the board and its bits, first cell first.
constexpr sPaperRow kPaperTable[MinigameL5_3::kPaperCount] = {
    {1, 0, "1"},    {6, 2, "0100"}, {2, 2, "101"},  {6, 0, "11"},   {0, 5, "110"},  {5, 4, "0110"}, {1, 5, "111"},
    {4, 0, "0111"}, {6, 6, "01"},   {7, 0, "0111"}, {1, 1, "0000"}, {7, 4, "0101"}, {0, 0, "0"},    {0, 1, "0"},
    {5, 0, "0001"}, {0, 2, "101"},  {3, 4, "1001"}, {3, 0, "1111"}, {2, 0, "10"},   {4, 4, "1000"}, {2, 5, "011"},
};

constexpr float kPaperSkipFade = 2.0f;
// A light switched off runs back from here.
constexpr float kPaperLightBackFrom = 0.99f;
// Depth on the board: the first column plus this.
constexpr int kPaperBoardDepth = -12;

}  // namespace

MinigameL5_3::MinigameL5_3(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  BuildPapers();
  BuildPlateRows();
  SetFinishAnimation("finish");
  BindMinigameSound(m_finalSound, kId, "final");
  BindMinigameSound(m_takeSound, kId, "take");
  BindMinigameSound(m_putRightSound, kId, "put_right");
  BindMinigameSound(m_putWrongSound, kId, "put_wrong");
}

MinigameL5_3::~MinigameL5_3() = default;

// A missing object leaves its pointer null and refuses the board, but the loop goes on, so all
// missing ones are reported and FinishNow still has a pattern and a target for the strip.
void MinigameL5_3::BuildPapers() {
  m_papers.resize(kPaperCount);
  for (int n = 1; n <= kPaperCount; ++n) {
    PaperPiece& paper = m_papers[size_t(n - 1)];
    const std::string number = std::to_string(n);
    const char* names[] = {"big_paper_", "paper_", "point_paper_"};
    cGameObject** objects[] = {&paper.big, &paper.tray, &paper.anchor};
    for (int i = 0; i < 3; ++i) {
      *objects[i] = FindChildRecursive(names[i] + number);
      if (*objects[i]) continue;
      WarnMissingMinigameObject(GetName(), names[i] + number, true);
      m_refused = true;
    }
    SetObjectVisible(paper.big, false);
    const sPaperRow& row = kPaperTable[n - 1];
    paper.targetRow = row.row;
    paper.targetColumn = row.column;
    for (const char* bit = row.pattern; *bit; ++bit) paper.pattern.push_back(*bit - '0');
  }
}

// Plates are numbered from 1 row by row: row 2, column 3 is 8 * 2 + 3 + 1, "plate_20". A missing
// plate is stored as null, so that the index in the vector remains the column.
void MinigameL5_3::BuildPlateRows() {
  m_rows.resize(kSize);
  for (int r = 0; r < kSize; ++r) {
    PlateRow& row = m_rows[size_t(r)];
    for (int c = 0; c < kSize; ++c) {
      const std::string name = "plate_" + std::to_string(kSize * r + c + 1);
      cGameObject* plate = FindChildRecursive(name);
      if (!plate) {
        WarnMissingMinigameObject(GetName(), name, true);
        m_refused = true;
      }
      row.plates.push_back(plate);
      row.bits.push_back(kPlateBits[r][c]);
      row.free.push_back(1);
    }
  }
}

// Only x and y come from the caller. On an idle board z follows the placed column, -9 for column
// 3, so strips in one row lie at different depths; a dragged strip gets kDragDepth. In other
// states z is kept.
void MinigameL5_3::MovePaper(PaperPiece& paper, const cVector3& at) {
  if (!paper.big) return;
  cTransform& transform = paper.big->GetTransform();
  float z = transform.m_local.GetTranslation().z;
  if (m_state == kIdle) z = float(paper.placedColumn + kPaperBoardDepth);
  if (m_state == kDragging) z = kDragDepth;
  transform.m_local.SetTranslationRow(cVector3(at.x, at.y, z));
  transform.m_worldDirty = true;
}

// Keeps the distance between the strip and the cursor, in the parent's space, so the strip does
// not jump when the drag begins. It must follow LiftPaper, which may first move the strip to its
// anchor.
void MinigameL5_3::ComputeDragOffset() {
  PaperPiece& paper = m_papers[size_t(m_dragged)];
  cGameObject* parent = paper.big ? paper.big->GetParent() : nullptr;
  if (!parent) return;
  m_dragOffset = paper.big->GetTransform().m_local.GetTranslation() - parent->GetLocalPickRay().origin;
}

// Takes the cells without asking whether they are free; Drop tests that before. Any place with
// equal bits counts as right: strip 3, "101", belongs to row 2, column 2, but also matches row 0,
// column 2. A cell beyond the row's end makes the strip wrong and is not marked.
void MinigameL5_3::PlacePaper(PaperPiece& paper, int row, int column) {
  PlateRow& plates = m_rows[size_t(row)];
  bool matches = true;
  for (size_t i = 0; i < paper.pattern.size(); ++i) {
    const size_t cell = size_t(column) + i;
    if (cell >= plates.free.size()) {
      matches = false;
      continue;
    }
    plates.free[cell] = 0;
    if (paper.pattern[i] != plates.bits[cell]) matches = false;
  }
  paper.placedRow = row;
  paper.placedColumn = column;
  if (matches) {
    paper.correct = true;
    if (paper.big) paper.big->GetAnimation().Play("show_light");
    ++m_correctCount;
    if (!IsMinigameSoundPlaying(m_putRightSound)) PlayPuzzleSound(m_putRightSound);
  } else if (!IsMinigameSoundPlaying(m_putWrongSound)) {
    PlayPuzzleSound(m_putWrongSound);
  }
}

// Only switches the light off, and lowers the count with it, so it may be called only for a strip
// that is marked correct.
void MinigameL5_3::SetPaperLight(PaperPiece& paper, bool instant) {
  paper.correct = false;
  PlayClipBackFrom(paper.big, "show_light", instant ? 0.0f : kPaperLightBackFrom);
  --m_correctCount;
}

// A strip without a placed row comes from the tray: its large picture appears at the anchor and no
// cells change. A placed one stays where it is, frees its cells and loses its light if it was
// right. The cells must be freed before the row and column are reset.
void MinigameL5_3::LiftPaper(PaperPiece& paper, bool instant) {
  if (paper.placedRow < 0) {
    MovePaper(paper, GetObjectLocalTranslation(paper.anchor));
    SetObjectVisible(paper.tray, false);
    SetObjectVisible(paper.big, true);
    return;
  }
  PlateRow& plates = m_rows[size_t(paper.placedRow)];
  for (size_t i = 0; i < paper.pattern.size(); ++i)
    if (size_t(paper.placedColumn) + i < plates.free.size()) plates.free[size_t(paper.placedColumn) + i] = 1;
  paper.placedRow = -1;
  paper.placedColumn = -1;
  if (paper.correct) SetPaperLight(paper, instant);
}

void MinigameL5_3::ToTray(PaperPiece& paper) {
  SetObjectVisible(paper.tray, true);
  SetObjectVisible(paper.big, false);
}

// Uses both pictures without a null test, so it is called only when the board is not refused. The
// visibility tests keep the hidden picture of a strip from being picked.
bool MinigameL5_3::IsPaperUnderCursor(const PaperPiece& paper) const {
  if (paper.big->IsVisible() && IsMouseOverShape(paper.big)) return true;
  return paper.tray->IsVisible() && IsMouseOverShape(paper.tray);
}

void MinigameL5_3::Drop() {
  PaperPiece& paper = m_papers[size_t(m_dragged)];
  const cVector3 at = paper.big->GetTransform().m_local.GetTranslation();
  const int length = int(paper.pattern.size());
  for (int r = 0; r < kSize; ++r) {
    PlateRow& row = m_rows[size_t(r)];
    for (int c = 0; c < kSize; ++c) {
      cGameObject* plate = row.plates[size_t(c)];
      if (!plate) continue;
      cRay ray = plate->GetLocalPickRay();
      // The strip's own position replaces the cursor as the ray's origin, so the plate under the
      // strip's origin is found wherever the strip was grabbed. It is brought into the plate's
      // space through the plate's local matrix, which needs both to be placed in the same parent
      // space.
      ray.origin = plate->GetTransform().m_local.Inverted().TransformPoint(at);
      if (!plate->GetTransform().m_shape.HitTest(ray)) continue;
      // The first plate hit decides the row.
      bool fits = c + length <= kSize;
      // The length test comes first and guards the index: three cells from column 6 would need 9
      // columns, so the free flags are not read.
      for (int i = 0; fits && i < length; ++i) fits = row.free[size_t(c + i)] != 0;
      if (!fits) break;
      PlacePaper(paper, r, c);
      // Follows PlacePaper because the depth depends on the placed column, and comes before kDone
      // because only the idle state gives the board depth.
      MovePaper(paper, plate->GetTransform().m_local.GetTranslation());
      if (m_correctCount == kPaperCount) {
        m_state = kDone;
        Win();
      }
      return;
    }
  }
  ToTray(paper);
}

bool MinigameL5_3::OnInput() {
  std::string cursor = "cursor";
  if (m_state == kIdle && !m_refused) {
    const bool primary = IsPrimaryButtonPressed();
    const bool secondary = IsSecondaryButtonPressed();
    for (size_t i = 0; i < m_papers.size(); ++i) {
      PaperPiece& paper = m_papers[i];
      if (!IsPaperUnderCursor(paper)) continue;
      cursor = "hand";
      if (primary) {
        // One strip lifts, the first under the cursor.
        m_state = kDragging;
        m_dragged = int(i);
        PlayPuzzleSound(m_takeSound);
        LiftPaper(paper, false);
        ComputeDragOffset();
        break;
      }
      // In the idle state the large picture is visible only for a strip on the board, so this
      // sends a placed strip straight back to the tray.
      if (secondary && paper.big->IsVisible()) {
        m_dragged = int(i);
        PlayPuzzleSound(m_takeSound);
        LiftPaper(paper, true);
        ToTray(paper);
      }
    }
  } else if (m_state == kDragging) {
    cursor = "empty";
    PaperPiece& paper = m_papers[size_t(m_dragged)];
    if (IsPrimaryButtonPressed()) {
      // Idle is set before Drop: MovePaper needs it for the depth, and Drop may itself set kDone,
      // which must not be overwritten.
      m_state = kIdle;
      Drop();
    } else if (IsSecondaryButtonPressed()) {
      m_state = kIdle;
      ToTray(paper);
    } else if (cGameObject* parent = paper.big->GetParent()) {
      MovePaper(paper, parent->GetLocalPickRay().origin + m_dragOffset);
    }
  }
  SetCursor(cursor);
  return false;
}

void MinigameL5_3::Update(float dt) {
  cMinigameBase::Update(dt);
  if (m_state != kFinishing) return;
  if (AdvanceRecordAnimators(m_papers, &PaperPiece::fade, dt)) return;
  // Set before Skip, so IsCompleted already answers true while it runs.
  m_state = kDone;
  Skip();
}

// Does not end the game itself. It puts the strips on their target places and starts the fades;
// the state changes only after the loop, so on an idle board MovePaper still gives the column
// depth.
void MinigameL5_3::FinishNow() {
  if (m_state == kDone) return;
  for (PaperPiece& paper : m_papers) {
    PlacePaper(paper, paper.targetRow, paper.targetColumn);
    if (cGameObject* plate = m_rows[size_t(paper.targetRow)].plates[size_t(paper.targetColumn)])
      MovePaper(paper, plate->GetTransform().m_local.GetTranslation());
    if (paper.big) BuildFadeInAnimation(paper.fade, paper.big, kPaperSkipFade);
    SetObjectVisible(paper.big, true);
    SetObjectVisible(paper.tray, false);
  }
  m_state = kFinishing;
}

// The count is of strips lying right at this moment, so it falls when one of them is lifted.
std::string MinigameL5_3::DescribeState() const {
  return cMinigameBase::DescribeState() + " state=" + std::to_string(m_state) +
         " right=" + std::to_string(m_correctCount);
}
