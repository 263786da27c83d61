/*
 * Flattens the control points into a polyline whose entries carry their arc length, then finds
 * positions in it by length. Build lays down the segment ends, Refine inserts midpoints where the
 * curve bends, and Evaluate interpolates between the two entries around the asked length. Build
 * has to run before Normalize, and Evaluate reads its argument as a share of the whole only after
 * both.
 */
#include "gamepanel/cFlightPath.h"

#include <cmath>

namespace {

constexpr float kFlightPathTolerance = 0.1f;
// Degenerate input (NaN, huge values) must not exhaust the stack.
constexpr int kFlightPathMaxDepth = 20;
constexpr int kFlightPathStep = 3;

float FlightPathDistance(const cFlightPath::sEntry& a, const cFlightPath::sEntry& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

cFlightPoint cFlightPath::PointAt(int segment, float u) const {
  const cFlightPoint* p = &points[static_cast<size_t>(segment * kFlightPathStep)];
  const float v = 1.0f - u;
  const float b0 = v * v * v;
  const float b1 = 3.0f * u * v * v;
  const float b2 = 3.0f * u * u * v;
  const float b3 = u * u * u;
  return {b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x, b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y};
}

void cFlightPath::Build() {
  table.clear();
  if (points.empty()) return;
  table.push_back({0.0f, 0.0f, points[0].x, points[0].y});
  // Points after the last full group of three are ignored: 7 points give 2 segments, 6 give 1.
  const int segments = static_cast<int>((points.size() - 1) / kFlightPathStep);
  for (int s = 0; s < segments; ++s) {
    const cFlightPoint end = PointAt(s, 1.0f);
    // Until the table is complete, param counts whole segments, which lets Refine get the segment
    // back by truncation: between 1.0 and 2.0 the middle is 1.5, so segment 1 at u 0.5.
    sEntry entry{static_cast<float>(s + 1), 0.0f, end.x, end.y};
    entry.length = table.back().length + FlightPathDistance(table.back(), entry);
    table.push_back(entry);
    Refine(table.size() - 2, 0);
  }
  const float last = table.back().param;
  if (last > 0.0f)
    for (sEntry& entry : table) entry.param /= last;
}

// Halves the stretch from table[a] to table[a + 1] while it bends.
void cFlightPath::Refine(size_t a, int depth) {
  if (depth >= kFlightPathMaxDepth) return;
  const sEntry& A = table[a];
  const sEntry& B = table[a + 1];
  const float mid = (A.param + B.param) * 0.5f;
  const int segment = static_cast<int>(A.param);
  const cFlightPoint at = PointAt(segment, mid - static_cast<float>(segment));
  sEntry M{mid, 0.0f, at.x, at.y};
  const float toMid = FlightPathDistance(A, M);
  const float e = toMid + FlightPathDistance(M, B) - FlightPathDistance(A, B);
  // Written as a negation so that a NaN excess also stops the halving.
  if (!(e > kFlightPathTolerance)) return;
  M.length = A.length + toMid;
  for (size_t i = a + 1; i < table.size(); ++i) table[i].length += e;
  // The insert may reallocate the table, so A and B must not be used after it.
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(a + 1), M);
  // The second half first: refining the first shifts its index.
  Refine(a + 1, depth + 1);
  Refine(a, depth + 1);
}

float cFlightPath::Normalize() {
  const float total = table.empty() ? 0.0f : table.back().length;
  if (total > 0.0f)
    for (sEntry& entry : table) entry.length /= total;
  return total;
}

cFlightPoint cFlightPath::Evaluate(float fraction) const {
  if (table.empty()) return {};
  if (fraction <= table.front().length) return {table.front().x, table.front().y};
  if (fraction >= table.back().length) return {table.back().x, table.back().y};
  size_t lo = 0;
  size_t hi = table.size() - 1;
  // Keeps table[lo].length <= fraction < table[hi].length, so the divisor below is above zero.
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    (table[mid].length <= fraction ? lo : hi) = mid;
  }
  const sEntry& a = table[lo];
  const sEntry& b = table[hi];
  const float u = (fraction - a.length) / (b.length - a.length);
  return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}
