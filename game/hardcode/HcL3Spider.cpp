/*
 * Makes a creature flee the cursor round a closed ring of points, with angles about the puzzle's
 * origin deciding both the order of the points and the way to run. OnInput starts the walk and
 * picks the direction, Update ends the walk or calls Step, and Step moves toward the point
 * FindTarget names. They share m_walking, m_direction and m_done. The spider must be gathered
 * before LoadState, as SetState places nothing without it.
 */
#include "hardcode/HcL3Spider.h"

#include <algorithm>
#include <cmath>

#include "foundation/StringUtils.h"
#include "foundation/cVector3.h"
#include "scene/cGameObject.h"

namespace {

constexpr float kSpiderPi = 3.1415927f;
constexpr float kSpiderTwoPi = 6.2831855f;
constexpr float kSpiderStartDistance = 70.0f;
// Well above the start distance, so a cursor near either limit does not make the spider start and
// stop by turns.
constexpr float kSpiderStopDistance = 230.0f;
constexpr float kSpiderSpeed = 1600.0f;
// At 1600 units a second a step passes this once a frame lasts longer than 0.0625 s.
constexpr float kSpiderLongStep = 100.0f;
constexpr float kSpiderOvershoot = 1.1f;
// About 5 degrees; a smaller angle between spider and cursor never reverses the walk.
constexpr float kSpiderHysteresis = 0.08726647f;
// Below this a vector has no direction and a step no length.
constexpr float kSpiderTiny = 1e-6f;
// Wider angles are brought near the circle first: a float this large does
// not change by a turn.
constexpr float kSpiderWrapLimit = 64.0f * kSpiderTwoPi;

// Depth is ignored, as the cursor point and the spider need not share a z.
float SpiderDistance(const cVector3& a, const cVector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

float SpiderNearCircle(float a) { return std::fabs(a) > kSpiderWrapLimit ? std::fmod(a, kSpiderTwoPi) : a; }

}  // namespace

// For example 4 becomes 4 - 6.283 = -2.283. Both -pi and pi are left as they are.
float WrapAnglePi(float a) {
  // Infinity is handed back unchanged; fmod would turn it into NaN.
  if (!std::isfinite(a)) return a;
  a = SpiderNearCircle(a);
  while (a < -kSpiderPi) a += kSpiderTwoPi;
  while (a > kSpiderPi) a -= kSpiderTwoPi;
  return a;
}

// For example -1 becomes 5.283; a full turn stays a full turn and is not brought to 0.
float WrapAngleTwoPi(float a) {
  if (!std::isfinite(a)) return a;
  a = SpiderNearCircle(a);
  while (a < 0) a += kSpiderTwoPi;
  while (a > kSpiderTwoPi) a -= kSpiderTwoPi;
  return a;
}

float PointAngle(float x, float y) {
  const float length = std::sqrt(x * x + y * y);
  // Written as a negated test so that a NaN length also ends here.
  if (!(length >= kSpiderTiny)) return 0.0f;
  // Rounding can push the ratio just past 1, where acos gives NaN. The result covers only 0..pi,
  // so the sign has to come from y: (0, 5) gives pi/2 and (0, -5) gives -pi/2.
  const float angle = std::acos(std::clamp(x / length, -1.0f, 1.0f));
  return y - 0.0001f > 0 ? angle : -angle;
}

int CompareAngles(float a, float b) {
  const float pa = WrapAnglePi(a), pb = WrapAnglePi(b);
  if (pa == pb) return 0;
  const float ta = WrapAngleTwoPi(a), tb = WrapAngleTwoPi(b);
  // For a = 3 and b = -3 the gap is 6 on -pi..pi but 0.283 on 0..2 pi (3 and 3.283), so the second
  // is used and b lies beyond a: -1.
  const bool onTwoPi = std::fabs(ta - tb) <= std::fabs(pa - pb);
  const float va = onTwoPi ? ta : pa, vb = onTwoPi ? tb : pb;
  return vb > va ? -1 : 1;
}

void HcL3Spider::OnLocationStart() {
  if (!m_spider) GatherWaypoints();
  LoadState();
}

void HcL3Spider::GatherWaypoints() {
  m_spider = FindChildRecursive("spider");
  if (!m_spider) return;
  std::vector<cGameObject*> points;
  CollectNumberedChildren(points, "w", 0);
  const float z = m_spider->GetTransform().m_local.m[3][2];
  m_waypoints.clear();
  for (cGameObject* point : points) {
    const cMatrix4& local = point->GetTransform().m_local;
    const float x = local.m[3][0], y = local.m[3][1];
    m_waypoints.push_back({x, y, z, PointAngle(x, y)});
  }
  // FindTarget relies on this ascending order; the numbers in the names do not matter.
  std::sort(m_waypoints.begin(), m_waypoints.end(),
            [](const SpiderWaypoint& p, const SpiderWaypoint& q) { return p.angle < q.angle; });
  // A step of no time moves nothing but turns the spider toward its first target.
  Step(0.0f);
}

cVector3 HcL3Spider::CursorPoint() { return GetLocalPickRay().origin; }

bool HcL3Spider::OnInput() {
  if (m_spider && !m_done) {
    const cVector3 spider = m_spider->GetTransform().m_local.GetTranslation();
    const cVector3 cursor = CursorPoint();
    if (!m_walking && SpiderDistance(spider, cursor) - kSpiderStartDistance < 0.0001f) m_walking = 1;
    if (m_walking) {
      float aK = PointAngle(cursor.x, cursor.y), aS = PointAngle(spider.x, spider.y);
      // Left of the origin the angle jumps from pi to -pi: read both on 0..2 pi.
      if (cursor.x < 0 && spider.x < 0) {
        if (aK < 0) aK += kSpiderTwoPi;
        if (aS < 0) aS += kSpiderTwoPi;
      }
      // 1 runs toward larger angles. With the spider at 1.0 and the cursor at 0.5 the comparison
      // gives 1, so it runs on upward, away from the cursor.
      const int wanted = CompareAngles(aS, aK) >= 0 ? 1 : 0;
      if (wanted != m_direction && std::fabs(aS - aK) > kSpiderHysteresis) m_direction = wanted;
    }
  }
  return cHardcodeLogic::OnInput();
}

void HcL3Spider::Update(float dt) {
  if (m_spider && m_walking && !m_done) {
    if (SpiderDistance(m_spider->GetTransform().m_local.GetTranslation(), CursorPoint()) <= kSpiderStopDistance)
      Step(dt);
    else
      m_walking = 0;
  }
  // Polled each frame; m_done is not cleared again, and it also keeps OnInput from starting a new
  // walk.
  if (GetLocationVariable("spider_done") == "true") {
    m_done = true;
    m_walking = 0;
  }
  cHardcodeLogic::Update(dt);
}

// Direction 0 aims at the waypoint just behind the spider's angle, 1 at the
// one at or just ahead of it, round the ring.
int HcL3Spider::FindTarget() const {
  if (!m_spider || m_waypoints.empty()) return -1;
  const cVector3 spider = m_spider->GetTransform().m_local.GetTranslation();
  const float d = PointAngle(spider.x, spider.y);
  const int n = static_cast<int>(m_waypoints.size());
  int f = n - 1;  // none below: the ring wraps to the largest angle
  for (int i = 0; i < n; ++i)
    if (m_waypoints[i].angle < d) f = i;
  if (m_direction == 1 && ++f == n) f = 0;
  return f;
}

// A long frame carries the spider just past its target; the next step aims
// at the following waypoint.
void HcL3Spider::Step(float dt) {
  const int target = FindTarget();
  if (target < 0) return;
  cMatrix4& local = m_spider->GetTransform().m_local;
  const cVector3 spider = local.GetTranslation();
  const float dx = m_waypoints[target].x - spider.x, dy = m_waypoints[target].y - spider.y;
  const float dist = std::sqrt(dx * dx + dy * dy);
  // Standing on the target leaves no direction and would divide by zero below.
  if (!(dist >= kSpiderTiny)) return;
  float step = dt * kSpiderSpeed;
  // A frame of 0.1 s would cover 160 units; with the target 50 away the spider moves 55 instead.
  if (step > kSpiderLongStep) step = kSpiderOvershoot * dist;
  const float factor = step / dist;
  local.m[3][0] = spider.x + dx * factor;
  local.m[3][1] = spider.y + dy * factor;
  m_spider->GetTransform().m_worldDirty = true;
  const float heading = PointAngle(dx, dy);
  if (heading != m_heading) Face(heading);
}

void HcL3Spider::Face(float heading) {
  m_heading = heading;
  cMatrix4& local = m_spider->GetTransform().m_local;
  // Kept and written back so that the turn leaves the spider in its place.
  const cVector3 at = local.GetTranslation();
  local.SetRotationZ(heading);
  local.SetTranslationRow(at);
  m_spider->GetTransform().m_worldDirty = true;
}

void HcL3Spider::GetState(std::string& state) {
  state.clear();
  if (!m_spider) return;
  const cVector3 at = m_spider->GetTransform().m_local.GetTranslation();
  state = FloatToString(at.x) + ":" + FloatToString(at.y) + ":" + FloatToString(m_heading) + ":" +
          (m_direction ? "1" : "0");
}

// A piece that is no finite number keeps what the spider has.
void HcL3Spider::SetState(const std::string& state) {
  std::vector<std::string> pieces;
  SplitString(state, ":", pieces);
  // Fewer than four pieces change neither place, heading nor direction.
  if (m_spider && pieces.size() > 3) {
    cVector3 at = m_spider->GetTransform().m_local.GetTranslation();
    float heading = m_heading;
    float* fields[] = {&at.x, &at.y, &heading};
    for (int i = 0; i < 3; ++i) {
      const float value = ParseFloat(pieces[i]);
      if (std::isfinite(value)) *fields[i] = value;
    }
    m_direction = pieces[3] == "0" ? 0 : 1;
    cMatrix4& local = m_spider->GetTransform().m_local;
    local.SetTranslationRow(at);
    Face(heading);
  }
  // The walk is not part of the state; OnInput starts it again once the cursor is near.
  m_walking = 0;
}
