// The keys of a found item's flight and the flattened curve under them,
// computed without a scene.
#include "gamepanel/cIspyItemFlight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gamepanel/cFlightPath.h"

namespace {

constexpr float kFlightTestDegrees = 57.2957795f;

// Only x and y are measured. For rows 0 and 1 this gives the scale whatever the turn about z,
// since a rotation keeps a row's length.
float RowLength(const cMatrix4& m, int row) { return std::hypot(m.m[row][0], m.m[row][1]); }
// Compares the translations in row 3 and leaves out the depth, so a distance here is one on the
// screen plane.
float KeyDistance(const cKeyFrame& a, const cKeyFrame& b) {
  return std::hypot(b.m_matrix.m[3][0] - a.m_matrix.m[3][0], b.m_matrix.m[3][1] - a.m_matrix.m[3][1]);
}
bool IsFiniteMatrix(const cMatrix4& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(m.m[r][c])) return false;
  return true;
}

cMatrix4 StartAt(float x, float y) {
  cMatrix4 start;
  start.SetTranslation(x, y, cIspyItemFlight::kFlightDepth);
  return start;
}

struct sFlightCase {
  const char* name;
  float x, y;    // where the item was found
  float tx, ty;  // its line
  float turnDegrees;
};

TEST(IspyItemFlightKeysTest, PulsesThenFliesTurningShrinkingAndFadingToTheLine) {
  const sFlightCase cases[] = {
      {"left", -400.0f, 200.0f, 300.0f, -360.0f, -30.0f},
      {"right", 350.0f, 250.0f, -300.0f, -360.0f, 30.0f},
  };
  for (const sFlightCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Null pointers and an unbound item are enough here: the keys come from the matrix and the
    // numbers passed in.
    cIspyItemFlight flight(nullptr, cIspyItemRef(), nullptr);
    const cMatrix4 start = StartAt(c.x, c.y);
    flight.AddPulseKeys(start, 1.0f, 1.0f);
    ASSERT_TRUE(flight.AddPathKeys(start, c.tx, c.ty));
    const std::vector<cKeyFrame>& keys = flight.m_keys;
    // The path adds no key for its own start. The last pulse key, keys[4], stands there, so the
    // first step of the flight runs from keys[4] to keys[5].
    ASSERT_EQ(keys.size(), 5u + cIspyItemFlight::kPathKeys);
    const float pulseTimes[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float pulseScales[] = {1.0f, 1.5f, 1.0f, 1.5f, 1.0f};
    for (int i = 0; i < 5; ++i) {
      EXPECT_FLOAT_EQ(keys[i].m_time, pulseTimes[i]);
      EXPECT_FLOAT_EQ(RowLength(keys[i].m_matrix, 0), pulseScales[i]);
      EXPECT_FLOAT_EQ(RowLength(keys[i].m_matrix, 1), pulseScales[i]);
      EXPECT_FLOAT_EQ(keys[i].m_color.a, 1.0f);
    }
    const cKeyFrame& last = keys.back();
    EXPECT_NEAR(last.m_matrix.m[3][0], c.tx, 1e-3f);
    EXPECT_NEAR(last.m_matrix.m[3][1], c.ty, 1e-3f);
    EXPECT_FLOAT_EQ(last.m_matrix.m[3][2], cIspyItemFlight::kFlightDepth);
    // Row 0 is the turned x axis. Its scale of 0.1 cancels out in atan2, so the angle can be read
    // from the shrunken matrix.
    EXPECT_NEAR(std::atan2(last.m_matrix.m[0][1], last.m_matrix.m[0][0]) * kFlightTestDegrees, c.turnDegrees, 0.01f);
    EXPECT_NEAR(RowLength(last.m_matrix, 0), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(last.m_color.a, 0.0f);

    // The arrival: the key before the first one within 150 units.
    size_t near = 5;
    while (KeyDistance(keys[near], last) >= 150.0f) ++near;
    // The search above ends at the latest on the last key, whose distance to itself is 0. It
    // starts at 5, so near - 1 is at least 4, the end of the pulse.
    EXPECT_FLOAT_EQ(flight.arrivalTime, keys[near - 1].m_time);
    EXPECT_LT(near, keys.size() - 1);
    // Between the speed-up and the slow-down the picture travels at about
    // 600 units a second.
    int cruising = 0;
    float travelled = KeyDistance(keys[4], keys[5]);
    for (size_t i = 6; i < keys.size(); ++i) {
      const float step = KeyDistance(keys[i - 1], keys[i]);
      const float left = KeyDistance(keys[i], last);
      // travelled still excludes the current step, so the step begins beyond the first 100 units.
      // left is a straight line and so no longer than the rest of the curve, which keeps the
      // slow-down out.
      if (travelled > 100.0f && left > 200.0f + step) {
        EXPECT_NEAR(step / (keys[i].m_time - keys[i - 1].m_time), 600.0f, 60.0f) << "key " << i;
        ++cruising;
      }
      travelled += step;
    }
    // Without this count the test would also pass if no step met the condition above.
    EXPECT_GT(cruising, 5);
  }
}

TEST(IspyItemFlightKeysTest, AShortPathSlowsFromTheStartAndNeverBelowAFifth) {
  cIspyItemFlight flight(nullptr, cIspyItemRef(), nullptr);
  const cMatrix4 start = StartAt(10.0f, -200.0f);
  // The line lies 140 units straight below the item. No pulse keys were added, so m_keys holds the
  // path alone and keys[0] is already one step away from the start.
  ASSERT_TRUE(flight.AddPathKeys(start, 10.0f, -340.0f));
  const std::vector<cKeyFrame>& keys = flight.m_keys;
  ASSERT_EQ(keys.size(), static_cast<size_t>(cIspyItemFlight::kPathKeys));
  float longest = 0.0f;
  for (size_t i = 1; i < keys.size(); ++i) {
    const float step = keys[i].m_time - keys[i - 1].m_time;
    // No speed-up: every step takes at least as long as the one before.
    EXPECT_GE(step, longest - 1e-6f) << "key " << i;
    longest = std::fmax(longest, step);
  }
  float length = 0.0f;
  for (size_t i = 1; i < keys.size(); ++i) length += KeyDistance(keys[i - 1], keys[i]);
  length += KeyDistance(cKeyFrame(0.0f, start), keys[0]);
  // Under 200 units the slow-down covers the whole path. The bound below takes a twentieth of the
  // length at 120 units a second: for 140 units that is 140 / 120 / 20, about 0.058 s, plus one
  // percent.
  EXPECT_LT(length, 200.0f);
  // A fifth of the speed at the slowest.
  EXPECT_LE(longest, length / (600.0f * 0.2f) / 20.0f * 1.01f);
}

TEST(IspyItemFlightKeysTest, AnItemOnItsLineAddsNoPathAndKeepsItsKeysFinite) {
  cIspyItemFlight flight(nullptr, cIspyItemRef(), nullptr);
  const cMatrix4 start = StartAt(300.0f, -360.0f);
  flight.AddPulseKeys(start, 0.5f, 0.0f);
  // Start and line coincide, so the path has no length, and a division by it would put NaN or
  // infinity into the keys. The call must refuse and leave the five pulse keys as they are.
  EXPECT_FALSE(flight.AddPathKeys(start, 300.0f, -360.0f));
  ASSERT_EQ(flight.m_keys.size(), 5u);
  for (const cKeyFrame& key : flight.m_keys) EXPECT_TRUE(IsFiniteMatrix(key.m_matrix));
  // The two numbers given to AddPulseKeys are alphas: the fourth key still has the first, and only
  // the fifth has the second.
  EXPECT_FLOAT_EQ(flight.m_keys[3].m_color.a, 0.5f);
  EXPECT_FLOAT_EQ(flight.m_keys[4].m_color.a, 0.0f);
  EXPECT_FLOAT_EQ(flight.arrivalTime, 0.0f);
}

TEST(FlightPathTest, EvaluatesByShareOfLengthAtTheEndsAndBetweenEntries) {
  cFlightPath path;
  path.points = {{0.0f, 0.0f}, {0.0f, 300.0f}, {300.0f, 300.0f}, {300.0f, 0.0f}};
  path.Build();
  ASSERT_GT(path.table.size(), 8u);  // a bent curve is refined
  EXPECT_FLOAT_EQ(path.table.back().param, 1.0f);
  // Needs the table filled by Build. It returns the whole length and leaves each entry's length as
  // a share of it, which is why those lengths can go straight into Evaluate below.
  const float total = path.Normalize();
  // Longer than the chord, shorter than the control polygon.
  EXPECT_GT(total, 300.0f);
  EXPECT_LT(total, 900.0f);
  const cFlightPoint first = path.Evaluate(0.0f);
  const cFlightPoint end = path.Evaluate(1.0f);
  EXPECT_FLOAT_EQ(first.x, 0.0f);
  EXPECT_FLOAT_EQ(end.x, 300.0f);
  EXPECT_FLOAT_EQ(end.y, 0.0f);
  // Shares outside 0 to 1 are held at the ends of the curve, not extended past them.
  EXPECT_FLOAT_EQ(path.Evaluate(-1.0f).x, 0.0f);
  EXPECT_FLOAT_EQ(path.Evaluate(2.0f).x, 300.0f);
  // Symmetric curve: half its length is its top middle.
  const cFlightPoint middle = path.Evaluate(0.5f);
  // At parameter 0.5 a cubic Bezier weighs its points 1/8, 3/8, 3/8 and 1/8: x = (3 * 300 + 300) /
  // 8 = 150 and y = (3 * 300 + 3 * 300) / 8 = 225.
  EXPECT_NEAR(middle.x, 150.0f, 0.5f);
  EXPECT_NEAR(middle.y, 225.0f, 0.5f);
  // Between two entries the point lies on the straight piece joining them.
  const cFlightPath::sEntry& a = path.table[3];
  const cFlightPath::sEntry& b = path.table[4];
  const cFlightPoint between = path.Evaluate((a.length + b.length) * 0.5f);
  EXPECT_NEAR(between.x, (a.x + b.x) * 0.5f, 1e-3f);
  EXPECT_NEAR(between.y, (a.y + b.y) * 0.5f, 1e-3f);
}

}  // namespace
