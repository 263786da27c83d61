/*
 * Collects characters into a run and, at each change of direction, puts the finished run in front
 * of the earlier ones.
 */
#include "frontend/VisualOrder.h"

namespace {

bool IsRightToLeftChar(char16_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB40); }

}  // namespace

std::u16string ToVisualOrder(const std::u16string& text) {
  std::u16string result, run;
  bool rightToLeft = false;
  for (char16_t c : text) {
    if (c != u' ' && IsRightToLeftChar(c) != rightToLeft) {
      // With Hebrew letters X and Y, "ab XY" ends as "YX" followed by "ab ".
      result = run + result;
      run.clear();
      rightToLeft = !rightToLeft;
    }
    if (rightToLeft)
      run.insert(run.begin(), c);
    else
      run.push_back(c);
  }
  return run + result;
}
