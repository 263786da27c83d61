// Times the finger puzzle's hint search (HcL4_5Fingers::FindFirstMove) from
// each of the sixteen finger texts of four fingers, the reachable ones and
// those from which all four can never be straight. Prints the median and the
// slowest search of each text; the budget is 20 us a search.
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "hardcode/HcL4_5Fingers.h"

int main() {
  constexpr int kFingerRuns = 2001;
  constexpr double kFingerBudgetUs = 20.0;
  double worst = 0.0;
  volatile int sink = 0;
  for (int bits = 0; bits < 16; ++bits) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (bits >> (3 - i)) & 1 ? '1' : '0';
    std::vector<double> times;
    times.reserve(kFingerRuns);
    for (int run = 0; run < kFingerRuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      sink += HcL4_5Fingers::FindFirstMove(text, 4);
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: first move %2d, median %.2f us, slowest %.2f us\n", text.c_str(), HcL4_5Fingers::FindFirstMove(text, 4),
                times[times.size() / 2], times.back());
    worst = std::max(worst, times[times.size() / 2]);
  }
  std::printf("worst median %.2f us (budget %.0f us)\n", worst, kFingerBudgetUs);
  return worst <= kFingerBudgetUs ? 0 : 1;
}
