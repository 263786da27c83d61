#pragma once
// The papers and plates minigame: a board of 8 x 8 plates carries a fixed
// pattern of bits; 21 paper strips of one to four cells, each with its own
// bits, lie in a tray. A strip is dragged onto a row of plates: it lies where
// its cells are free and inside the row, and it is right (its light shows)
// where its bits equal the plates' under it, wherever that is. All 21 right
// wins; the skip lays every strip on its own place and fades it in. Nothing
// is saved. A plate or a strip object that the scene lacks is named in an
// error and the board stays out of play: only the skip ends the game then.
// Main thread only.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"
#include "sound/cResourceSound.h"

struct PlateRow {
  std::vector<cGameObject*> plates;
  std::vector<int> bits;
  std::vector<int> free;
};

struct PaperPiece {
  cGameObject* big = nullptr;
  cGameObject* anchor = nullptr;
  cGameObject* tray = nullptr;
  bool correct = false;
  cKeyFrameAnimator fade;
  int placedRow = -1;
  int placedColumn = -1;
  int targetRow = 0;
  int targetColumn = 0;
  std::vector<int> pattern;
};

class MinigameL5_3 : public cMinigameBase {
 public:
  static constexpr const char* kId = "l5_3_minigame";
  static constexpr int kSize = 8;
  static constexpr int kPaperCount = 21;
  enum eState { kIdle = 0, kDragging = 1, kFinishing = 2, kDone = 3 };
  // A dragged strip's depth in front of the board.
  static constexpr float kDragDepth = -412.0f;

  MinigameL5_3(const std::string& name, cGameObject* parent);
  ~MinigameL5_3() override;

  const char* GetTypeName() const override { return kId; }
  bool OnInput() override;
  void Update(float dt) override;
  bool IsCompleted() override { return m_state == kDone; }
  void FinishNow() override;

  // "state=S right=R" after the base's part.
  std::string DescribeState() const override;
  const std::vector<PlateRow>& GetRows() const { return m_rows; }
  const std::vector<PaperPiece>& GetPapers() const { return m_papers; }
  int GetGameState() const { return m_state; }
  int GetDragged() const { return m_dragged; }
  bool IsRefused() const { return m_refused; }

 private:
  void BuildPlateRows();
  void BuildPapers();
  void ComputeDragOffset();
  void MovePaper(PaperPiece& paper, const cVector3& at);
  void SetPaperLight(PaperPiece& paper, bool instant);
  void LiftPaper(PaperPiece& paper, bool instant);
  void PlacePaper(PaperPiece& paper, int row, int column);
  // The strip back in the tray.
  void ToTray(PaperPiece& paper);
  void Drop();
  bool IsPaperUnderCursor(const PaperPiece& paper) const;

  std::vector<PlateRow> m_rows;
  std::vector<PaperPiece> m_papers;
  int m_state = kIdle;
  int m_correctCount = 0;
  int m_dragged = -1;
  cVector3 m_dragOffset;
  // The scene lacks a plate or a strip object: nothing can be taken.
  bool m_refused = false;
  cSoundRef m_takeSound;
  cSoundRef m_putRightSound;
  cSoundRef m_putWrongSound;
};
