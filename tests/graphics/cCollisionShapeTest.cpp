// Ray tests against collision shapes of the sample scene, model instances
// as drawn and custom shapes.

#include <gtest/gtest.h>

#include "GSceneTestSupport.h"
#include "graphics/cCollisionShape.h"
#include "graphics/cCustomShape.h"
#include "graphics/cModelAnimController.h"
#include "graphics/cModelInstance.h"

using namespace gscenetest;

namespace {

class CollisionShapeTest : public ::testing::Test {
 protected:
  // The name given here is the part before the dot in the shape and model names, as in
  // "sample.tri".
  void SetUp() override { scenes.Add("sample", gscene::MakeSampleScene()); }
  cScenes scenes;
};

// The length sets the size of the direction, not the reach of the ray: "sample.layers" is hit with
// length 1 although its nearest triangle is at z 3.
cRay Down(float x, float y, float z, float length) { return cRay({x, y, z}, {0, 0, length}); }

TEST_F(CollisionShapeTest, HitTestTable) {
  // The two queries agree except for a triangle behind the origin. Starting at z 0.5, past the
  // triangle, HitTest says no while IntersectRay still says yes. Edges count as hits, and a ray
  // must pass the box before the triangles matter. Unknown names and an empty one give a shape
  // that answers no to both.
  struct sCase {
    const char* what;
    const char* shape;
    cRay ray;
    bool hit;
    bool intersect;  // IntersectRay does not exclude hits behind the origin
  };
  const sCase cases[] = {
      {"inside the triangle", "sample.tri", Down(0.2f, 0.2f, -0.5f, 2), true, true},
      {"inside the box, outside the triangle", "sample.tri", Down(0.9f, 0.9f, -0.5f, 2), false, false},
      {"triangle behind the origin", "sample.tri", Down(0.2f, 0.2f, 0.5f, 1), false, true},
      {"on the edge y = 0", "sample.tri", Down(0.5f, 0.0f, -0.5f, 2), true, true},
      {"on the edge x = 0 (u = 0)", "sample.tri", Down(0.0f, 0.5f, -0.5f, 2), true, true},
      {"box missed", "sample.tri", Down(5, 5, -0.5f, 2), false, false},
      {"second of two unindexed triangles", "sample.pair", Down(2.2f, 0.2f, -0.5f, 2), true, true},
      {"between them (points 1-3 are no triangle)", "sample.pair", Down(1.5f, 0.2f, -0.5f, 2), false, false},
      {"polygon half that no first triangle covers", "sample.poly", Down(0.2f, 0.8f, -0.5f, 2), true, true},
      {"indexed triangles", "sample.layers", Down(0, 0, 0, 1), true, true},
      {"missing shape name", "sample.nothing", Down(0.2f, 0.2f, -0.5f, 2), false, false},
      {"missing resource", "nosuch.tri", Down(0.2f, 0.2f, -0.5f, 2), false, false},
      {"no source", "", Down(0.2f, 0.2f, -0.5f, 2), false, false},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    cCollisionShape shape;
    shape.Load(c.shape);
    EXPECT_EQ(shape.HitTest(c.ray), c.hit);
    cVector3 point;
    EXPECT_EQ(shape.IntersectRay(c.ray, point), c.intersect);
  }
}

TEST_F(CollisionShapeTest, IntersectRayGivesTheNearestPoint) {
  cCollisionShape shape;
  shape.Load("sample.layers");
  cVector3 p;
  // The direction is 1 long and both triangles lie beyond that, yet both count and the nearer one
  // wins.
  ASSERT_TRUE(shape.IntersectRay(cRay({0, 0, 0}, {0, 0, 1}), p));
  EXPECT_EQ(p, cVector3(0, 0, 3)) << "triangles at 5 and 3";

  shape.Load("sample.poly");
  ASSERT_TRUE(shape.IntersectRay(Down(0.2f, 0.8f, -0.5f, 2), p));
  EXPECT_NEAR(p.z, 0.0f, 1e-6f) << "polygon point along the given direction";
  EXPECT_NEAR(p.y, 0.8f, 1e-6f);

  shape.Load("sample.tri");
  // The point is written on a miss too, so a caller has to go by the return value and not by the
  // point.
  EXPECT_FALSE(shape.IntersectRay(Down(0.9f, 0.9f, -0.5f, 2), p));
  EXPECT_NEAR(p.z, 100000.0f, 1.0f) << "no hit: far along the direction";
}

TEST_F(CollisionShapeTest, ModelSourceTestsVerticesAsDrawn) {
  std::unique_ptr<cModelInstance> quad(cModelInstance::CreateByName("sample.textured"));
  cCollisionShape shape;
  shape.InitMesh(quad.get());
  EXPECT_TRUE(shape.HitTest(Down(0.5f, -0.5f, -1, 2)));
  EXPECT_FALSE(shape.HitTest(Down(0.5f, -0.5f, 1, 2))) << "behind";

  std::unique_ptr<cModelInstance> morph(cModelInstance::CreateByName("sample.morph"));
  ASSERT_NE(morph->GetController(), nullptr);
  cPlayRequest loop;
  loop.name = "loop";
  morph->GetController()->Play(0, loop);
  morph->GetController()->SetTime(1.0f);  // key 1: the triangle at z 1
  // The order matters: Play starts the animation, SetTime picks the key and Apply moves the
  // vertices. Only then does the shape get the instance, so the ray must meet the triangle at z 1.
  morph->GetController()->Apply(nullptr);
  shape.InitMesh(morph.get());
  cVector3 p;
  ASSERT_TRUE(shape.IntersectRay(cRay({0.2f, 0.2f, -1}, {0, 0, 1}), p));
  EXPECT_NEAR(p.z, 1.0f, 1e-5f) << "the own copy is tested, not the shared buffer";

  cModelInstance empty;
  // This replaces the morph source from above. An instance without a model leaves the shape with
  // no source, hence no box and no hits.
  shape.InitMesh(&empty);
  EXPECT_FALSE(shape.HasSource());
  EXPECT_FALSE(shape.HitTest(Down(0.5f, 0.5f, -1, 2)));
  EXPECT_EQ(shape.GetBox(), nullptr);
}

class cProbeShape : public cCustomShape {
 public:
  const cBox3* GetBox() override { return &box; }
  // The comma operator counts the call first and then returns the answer.
  bool HitTest(const cRay&) override { return ++calls, answer; }
  bool IntersectRay(const cRay&, cVector3& point) override {
    point = cVector3(7, 7, 7);
    return ++calls, answer;
  }
  cBox3 box{{-1, -1, -1}, {1, 1, 1}};
  bool answer = true;
  int calls = 0;
};

TEST_F(CollisionShapeTest, CustomShapeAnswersAfterItsBox) {
  cProbeShape custom;
  cCollisionShape shape;
  shape.InitCustom(&custom);
  cVector3 p;
  EXPECT_TRUE(shape.HitTest(Down(0, 0, -2, 4)));
  EXPECT_TRUE(shape.IntersectRay(Down(0, 0, -2, 4), p));
  EXPECT_EQ(p, cVector3(7, 7, 7));
  EXPECT_FALSE(shape.HitTest(Down(5, 5, -2, 4))) << "box missed";
  // Three queries were made but only two arrived: the ray at 5, 5 misses the box from -1 to 1 and
  // is turned away before the custom shape is asked.
  EXPECT_EQ(custom.calls, 2);
  custom.answer = false;
  // The ray passes the box again, so this refusal comes from the shape itself.
  EXPECT_FALSE(shape.HitTest(Down(0, 0, -2, 4)));
}

TEST(CollisionTriangleTest, RayInThePlaneCrossesAnEdge) {
  float t = 0;
  const cVector3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  // The ray lies in the plane of the triangle, at y 0.2. It crosses a-c at x 0 (t 1) and b-c,
  // where x + y = 1, at x 0.8 (t 0.8 + 1 = 1.8); the second is the one reported. HitTriangle
  // treats the same ray as parallel and refuses it.
  ASSERT_TRUE(IntersectTriangle(cRay({-1, 0.2f, 0}, {1, 0, 0}), a, b, c, t));
  EXPECT_NEAR(t, 1.8f, 1e-5f) << "the edge b-c at x 0.8";
  EXPECT_FALSE(HitTriangle(cRay({-1, 0.2f, 0}, {1, 0, 0}), a, b, c)) << "parallel: no hit";
  EXPECT_TRUE(IsBetween(1, 1, 2));
  EXPECT_FALSE(IsBetween(2.5f, 1, 2));
}

}  // namespace
