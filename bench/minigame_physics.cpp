// Times the ball box's physics per frame on a world like its test scene: the
// 600 x 600 wall, four rings of three arc outlines (22 points each) and one
// ball of radius 15, gravity down. Resting frames run 7 x dt of physics
// (7 steps at 1/60 s, 42 at the 0.1 s cap); turning frames run dt with three
// rings turning by the step listener (1 and 6 steps). Prints the mean and the
// worst frame of each beside the 16.7 ms frame budget; notes a worst frame
// over 1 ms (expected on an idle machine: about 0.01 ms a resting frame,
// 0.1 ms a turning step) and fails when one passes the budget.
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "scene/cPhysicsBody.h"
#include "scene/cPhysicsWorld.h"

namespace {

constexpr int kPhysicsFrames = 600;
constexpr double kFrameBudgetMs = 16.7;
constexpr double kWorstFrameMs = 1.0;

struct sRingBodies {
  std::vector<std::unique_ptr<cPhysicsBody>> bodies;
  float angle = 0.0f;
};

// Eleven points along the outer radius, eleven back along the inner one.
std::vector<cVector3> ArcOutline(float inner, float outer, float fromDeg, float toDeg) {
  std::vector<cVector3> points;
  for (int i = 0; i < 11; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * float(i) / 10.0f) * 3.1415927f / 180.0f;
    points.emplace_back(outer * std::cos(a), outer * std::sin(a), 0.0f);
  }
  for (int i = 0; i < 11; ++i) {
    const float a = (toDeg - (toDeg - fromDeg) * float(i) / 10.0f) * 3.1415927f / 180.0f;
    points.emplace_back(inner * std::cos(a), inner * std::sin(a), 0.0f);
  }
  return points;
}

class cTurningRings : public cPhysicsStepListener {
 public:
  explicit cTurningRings(std::vector<sRingBodies>& rings) : m_rings(rings) {}
  void OnStep(float step) override {
    if (!turning) return;
    for (size_t r = 0; r < 3; ++r) {
      m_rings[r].angle += step;
      for (const auto& body : m_rings[r].bodies)
        body->GetBody()->SetTransform(body->GetBody()->GetPosition(), -m_rings[r].angle);
    }
  }
  bool turning = false;

 private:
  std::vector<sRingBodies>& m_rings;
};

// True when the worst frame stays within the frame budget.
bool TimeFrames(cPhysicsWorld& world, float physicsPerFrame, const char* label) {
  std::vector<double> times;
  times.reserve(kPhysicsFrames);
  for (int frame = 0; frame < kPhysicsFrames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    world.Update(physicsPerFrame);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  double sum = 0.0;
  for (double t : times) sum += t;
  const double worst = *std::max_element(times.begin(), times.end());
  std::printf("%-34s mean %.4f ms, worst %.4f ms (budget %.1f ms)\n", label, sum / double(times.size()), worst,
              kFrameBudgetMs);
  if (worst > kWorstFrameMs) std::printf("  worst frame over %.1f ms\n", kWorstFrameMs);
  return worst <= kFrameBudgetMs;
}

}  // namespace

int main() {
  cPhysicsWorld world;
  world.GetWorld().SetGravity(b2Vec2(0.0f, -9.8f));

  cPhysicsBody ball;
  b2Body* ballBody = world.CreateCircleBody(ball, 15.0f);
  ballBody->SetTransform(b2Vec2(50.0f / 30.0f, 175.0f / 30.0f), 0.0f);
  ballBody->SetSleepingAllowed(false);
  ballBody->SetLinearDamping(0.0f);

  cPhysicsBody wall;
  std::vector<cVector3> box = {{-300, -300, 0}, {300, -300, 0}, {300, 300, 0}, {-300, 300, 0}};
  cPhysicsWorld::WindChainPoints(box, true);
  world.CreateChainBody(wall, box);

  const float centres[4][2] = {{-100, 150}, {-200, -20}, {-200, -160}, {200, 200}};
  std::vector<sRingBodies> rings(4);
  for (size_t r = 0; r < 4; ++r) {
    for (int piece = 0; piece < 3; ++piece) {
      std::vector<cVector3> outline = ArcOutline(30.0f, 50.0f, 120.0f * float(piece), 120.0f * float(piece) + 80.0f);
      cPhysicsWorld::WindChainPoints(outline, false);
      auto body = std::make_unique<cPhysicsBody>();
      if (b2Body* chain = world.CreateChainBody(*body, outline))
        chain->SetTransform(b2Vec2(centres[r][0] / 30.0f, centres[r][1] / 30.0f), 0.0f);
      rings[r].bodies.push_back(std::move(body));
    }
  }
  cTurningRings listener(rings);
  world.SetListener(&listener);

  bool within = TimeFrames(world, 7.0f / 60.0f, "resting, 7 steps (1/60 s frame)");
  within = TimeFrames(world, 7.0f * 0.1f, "resting, 42 steps (0.1 s frame)") && within;
  listener.turning = true;
  within = TimeFrames(world, 1.0f / 60.0f, "three rings turning, 1 step") && within;
  within = TimeFrames(world, 0.1f, "three rings turning, 6 steps") && within;
  return within ? 0 : 1;
}
