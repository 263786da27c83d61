// Times the bride grid's per-frame work on a generated 40 x 40 layout with
// 100 enemies (seeded, on free cells away from the two starts) and some
// blocked cells: the input pass (the pointer off the board, over the last
// cell, over a step target of the selected figure, in turn), the watch test
// of both figures and the move targets shown for the selected fiance. Prints
// the mean, the median and the worst frame beside the 50 us figure and fails
// when the median passes it: on a shared machine preempted frames weigh on
// the mean and the worst frame, which are printed (a worst frame over the
// figure is noted).
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.
// Run by hand: bench_minigame_boards [frames]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cInputManager.h"
#include "minigame/MinigameL9_2Bridal.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

constexpr int kBoardSize = 40;
constexpr int kBoardEnemies = 100;
constexpr int kBoardBlocked = 80;
constexpr double kFrameFigureUs = 50.0;
// Both starts, kept clear of enemies and blocks around them.
constexpr int kBrideStart[2] = {1, 1};
constexpr int kFianceStart[2] = {38, 38};

void QuietBoardBenchLog(int, const char*, int, const char*) {}

uint32_t g_boardSeed = 97;
int NextBoardRandom(int range) {
  g_boardSeed = g_boardSeed * 214013 + 2531011;
  return static_cast<int>((g_boardSeed >> 16) & 0x7fff) % range;
}

bool NearStart(int column, int row) {
  for (const int* start : {kBrideStart, kFianceStart})
    if (std::abs(column - start[0]) <= 1 && std::abs(row - start[1]) <= 1) return true;
  return false;
}

// Rows of the layout: the anchor at (0, 0), goals in the two other corners,
// then blocks and enemies (turned 1..4) on random free cells.
std::string MakeBoardLayout() {
  std::vector<std::string> rows(kBoardSize, std::string(kBoardSize, 'o'));
  rows[0][0] = 'a';
  rows[0][kBoardSize - 1] = 'f';
  rows[kBoardSize - 1][0] = 'f';
  rows[size_t(kBrideStart[1])][size_t(kBrideStart[0])] = 's';
  rows[size_t(kFianceStart[1])][size_t(kFianceStart[0])] = 's';
  auto place = [&rows](int count, bool enemy) {
    while (count > 0) {
      const int column = NextBoardRandom(kBoardSize), row = NextBoardRandom(kBoardSize);
      char& cell = rows[size_t(row)][size_t(column)];
      if (cell != 'o' || NearStart(column, row)) continue;
      cell = enemy ? char('1' + NextBoardRandom(4)) : '#';
      --count;
    }
  };
  place(kBoardBlocked, false);
  place(kBoardEnemies, true);
  std::string xml = "<layout>\n<grid>\n";
  for (const std::string& row : rows) {
    std::string spaced;
    for (char c : row) spaced += std::string(spaced.empty() ? "" : " ") + c;
    xml += "<row val=\"" + spaced + "\"/>\n";
  }
  return xml + "</grid>\n</layout>\n";
}

// The objects the board binds: a model-less anchor (cells then step by the
// margin alone), the enemy and light square templates, the figures with
// their lights, the button and the final light.
std::string MakeBoardScene() {
  return "<scene>\n"
         "<object name=\"anchor\" local=\"1 0 0 0 1 0 0 0 1 -100 60 0\"/>\n"
         "<object name=\"enemy\" local=\"1 0 0 0 1 0 0 0 1 2000 0 -8\"/>\n"
         "<object name=\"light_square\" local=\"1 0 0 0 1 0 0 0 1 2000 100 -4\"/>\n"
         "<object name=\"bride\" local=\"1 0 0 0 1 0 0 0 1 0 0 -10\"><object name=\"light\"/></object>\n"
         "<object name=\"bride_finish\"/>\n"
         "<object name=\"fiance\" local=\"1 0 0 0 1 0 0 0 1 0 0 -10\"><object name=\"light\"/></object>\n"
         "<object name=\"fiance_finish\"/>\n"
         "<object name=\"button\" local=\"1 0 0 0 1 0 0 0 1 300 -150 -1\"/>\n"
         "<object name=\"light_final\"/>\n"
         "</scene>\n";
}

// A ray straight through the centre of the board's cell.
void PointAtCell(MinigameL9_2Bridal& board, int column, int row) {
  const BridalCell* cell = board.FindCell(column, row);
  const cVector3 at = board.GetTransform().m_world.TransformPoint(cell->m_box.Center());
  GetSceneManager()->SetPickRay({cVector3(at.x, at.y, at.z - 1000.0f), cVector3(0.0f, 0.0f, 2000.0f)});
}

void PointOffBoard() {
  GetSceneManager()->SetPickRay({cVector3(5000.0f, 5000.0f, -1000.0f), cVector3(0.0f, 0.0f, 2000.0f)});
}

void SetPrimaryButton(bool down) {
  cInputDeviceState& mouse = GetInputManager()->GetState(cInputManager::kMouse);
  mouse.Swap();
  mouse.Current()[0] = down ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  SetLogSink(&QuietBoardBenchLog);
  const int frames = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30000;
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "bench_minigame_boards";
  std::filesystem::create_directories(root);
  std::ofstream(root / (std::string(MinigameL9_2Bridal::kId) + ".rscene")) << MakeBoardScene();
  std::ofstream(root / (std::string(MinigameL9_2Bridal::kId) + ".xml")) << MakeBoardLayout();
  cSceneResource::RegisterType();
  GetResourceManager()->AddFile(root.string());
  GetSceneManager();  // registers the object types the scene names

  auto* board = new MinigameL9_2Bridal(MinigameL9_2Bridal::kId, nullptr);
  board->UpdateInheritedFlags(true, true);
  const size_t cells = board->GetCells().size();
  const size_t enemies = board->GetEnemies().size();
  if (cells != size_t(kBoardSize * kBoardSize) || enemies != size_t(kBoardEnemies) ||
      board->GetFigures().size() != 2 || board->GetLightSquares().empty()) {
    std::fprintf(stderr, "board not built: %zu cells, %zu enemies, %zu figures\n", cells, enemies,
                 board->GetFigures().size());
    return 1;
  }
  // Select the fiance by a click on his cell: his targets lie at the end of
  // the cells, so showing them walks the whole board.
  PointAtCell(*board, kFianceStart[0], kFianceStart[1]);
  if (board->FindCellUnderPointer() != kFianceStart[1] * kBoardSize + kFianceStart[0]) {
    std::fprintf(stderr, "the pick ray misses the fiance's cell\n");
    return 1;
  }
  SetPrimaryButton(true);
  board->OnInput();
  SetPrimaryButton(false);
  if (board->DescribeState().find("sel=1") == std::string::npos) {
    std::fprintf(stderr, "fiance not selected: %s\n", board->DescribeState().c_str());
    return 1;
  }

  std::vector<double> times;
  times.reserve(size_t(frames));
  int watched = 0;
  for (int frame = 0; frame < frames; ++frame) {
    switch (frame % 3) {
      case 0: PointOffBoard(); break;
      case 1: PointAtCell(*board, kBoardSize - 1, kBoardSize - 1); break;
      default: PointAtCell(*board, kFianceStart[0] - 1, kFianceStart[1]); break;
    }
    const auto start = std::chrono::steady_clock::now();
    board->OnInput();
    for (const BridalFigure& figure : board->GetFigures())
      watched += board->IsCellWatched(figure.m_column, figure.m_row) ? 1 : 0;
    board->ShowMoveTargets();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  size_t shown = 0;
  for (cGameObject* square : board->GetLightSquares()) shown += square->IsVisible() ? 1 : 0;

  double sum = 0.0;
  for (double t : times) sum += t;
  const double mean = sum / double(times.size());
  const double worst = *std::max_element(times.begin(), times.end());
  std::vector<double> sorted = times;
  std::nth_element(sorted.begin(), sorted.begin() + ptrdiff_t(sorted.size() * 99 / 100), sorted.end());
  const double p99 = sorted[sorted.size() * 99 / 100];
  std::nth_element(sorted.begin(), sorted.begin() + ptrdiff_t(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  std::printf("%d x %d cells, %zu enemies, %zu move targets shown, %d frames (watched %d)\n", kBoardSize, kBoardSize,
              enemies, shown, frames, watched);
  std::printf("%-34s mean %.2f us, median %.2f us, 99%% %.2f us, worst %.2f us (figure %.0f us)\n",
              "input, watch test, move targets", mean, median, p99, worst, kFrameFigureUs);
  const char* pointers[3] = {"  pointer off the board", "  pointer over the last cell", "  pointer over a step target"};
  for (int pointer = 0; pointer < 3; ++pointer) {
    std::vector<double> own;
    for (size_t i = size_t(pointer); i < times.size(); i += 3) own.push_back(times[i]);
    std::nth_element(own.begin(), own.begin() + ptrdiff_t(own.size() / 2), own.end());
    std::printf("%-34s median %.2f us\n", pointers[pointer], own[own.size() / 2]);
  }
  if (worst > kFrameFigureUs) std::printf("  worst frame over %.0f us\n", kFrameFigureUs);

  delete board;
  SingletoneBase::DestroyAll();
  std::filesystem::remove_all(root);
  return median <= kFrameFigureUs ? 0 : 1;
}
