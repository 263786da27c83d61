#pragma once
// A spider ("spider", below the puzzle) that runs from the cursor along a
// ring of waypoints ("w0", "w1", ..., children of the puzzle, laid out
// around its origin). It starts when the cursor comes within 70 units,
// walks toward the next waypoint on the side away from the cursor at 1600
// units a second and stops when the cursor is more than 230 units away.
// Once the location variable "spider_done" is "true" it never moves again.
// Positions are x, y in the puzzle's local space.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"

// Angles in radians.
float WrapAnglePi(float a);     // into -pi..pi
float WrapAngleTwoPi(float a);  // into 0..2 pi
// The angle of (x, y) about the origin, negative below the x axis; 0 for a
// point at the origin.
float PointAngle(float x, float y);
// 0 when a and b are the same angle; else 1 when b does not lie beyond a,
// -1 when it does, read on whichever wrap keeps them closer.
int CompareAngles(float a, float b);

struct SpiderWaypoint {
  float x = 0, y = 0, z = 0;
  float angle = 0;
};

class HcL3Spider : public cHardcodeLogic {
 public:
  HcL3Spider(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {}
  const char* GetTypeName() const override { return "hc_l3_spider"; }

  bool OnInput() override;
  void Update(float dt) override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  // One walking step of dt seconds toward the waypoint ahead.
  void Step(float dt);
  // The waypoint the spider walks to now (sorted order), -1 without any.
  int FindTarget() const;
  const std::vector<SpiderWaypoint>& GetWaypoints() const { return m_waypoints; }
  cGameObject* GetSpider() const { return m_spider; }
  bool IsWalking() const { return m_walking != 0; }
  int GetDirection() const { return m_direction; }
  float GetHeading() const { return m_heading; }

 private:
  void GatherWaypoints();
  void Face(float heading);
  cVector3 CursorPoint();

  cGameObject* m_spider = nullptr;
  float m_heading = 0;
  int m_walking = 0;
  int m_direction = 0;
  bool m_done = false;
  std::vector<SpiderWaypoint> m_waypoints;
};
