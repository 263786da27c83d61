#pragma once
// A cubic Bézier curve (control points 0..3, then 3 more per further
// segment) flattened into a table of points by arc length, so a flight can
// move along it at an even speed.

#include <cstddef>
#include <vector>

struct cFlightPoint {
  float x = 0.0f;
  float y = 0.0f;
};

class cFlightPath {
 public:
  struct sEntry {
    float param = 0.0f;   // 0..1 along the control points
    float length = 0.0f;  // arc length from the start
    float x = 0.0f;
    float y = 0.0f;
  };

  virtual ~cFlightPath() = default;
  // Fills the table from the control points: each stretch is halved until
  // it bends by at most 0.1 units (at most 20 halvings deep).
  virtual void Build();
  // The point at that share (0..1) of the table's lengths; lengths must have
  // been normalised (Normalize) for a share of the whole curve.
  virtual cFlightPoint Evaluate(float fraction) const;

  // Divides every length by the total and returns the total (0 leaves the
  // table as it is).
  float Normalize();
  cFlightPoint PointAt(int segment, float u) const;

  std::vector<cFlightPoint> points;
  std::vector<sEntry> table;

 private:
  void Refine(size_t a, int depth);
};
