#pragma once
// The shape a scene object's picking and game code test rays against: a
// named collision shape of a gscene resource, the triangles of a model
// instance as drawn, or a custom shape that answers itself. Rays are in the
// object's local space.

#include <string>

#include "foundation/cBox3.h"
#include "foundation/cRay.h"
#include "graphics/GSceneFormat.h"
#include "graphics/cResourceGScene.h"

class cCustomShape;
class cModelInstance;

class cCollisionShape {
 public:
  cCollisionShape() = default;
  ~cCollisionShape() = default;

  // "resource.shape"; "name" alone means the shape "dummy" of "name"; "" empties.
  void Load(const std::string& text);
  void InitMesh(cModelInstance* model);
  void InitCustom(cCustomShape* custom);
  void SetResource(const std::string& name);

  // Null when no source is set.
  const cBox3* GetBox() const;
  bool HasSource() const;
  bool HitTest(const cRay& ray) const;
  // The nearest hit; callers pass unit directions (the distance is taken
  // along the given direction, the point along the normalised one).
  bool IntersectRay(const cRay& ray, cVector3& point) const;

  cResourceGScene* GetGScene() const { return m_gscene.Get(); }
  const gscene::sCollisionShape* GetRecord() const { return m_record; }
  cModelInstance* GetModel() const { return m_model; }
  cCustomShape* GetCustom() const { return m_custom; }

 private:
  bool PolygonHit(const cRay& ray, float& t) const;

  cGSceneRef m_gscene;
  const gscene::sCollisionShape* m_record = nullptr;
  cModelInstance* m_model = nullptr;
  cCustomShape* m_custom = nullptr;
  mutable cBox3 m_box;
};

// min <= value <= max.
inline bool IsBetween(float value, float min, float max) { return min <= value && value <= max; }

// Ray-triangle tests of the shapes, open for tests.
bool HitTriangle(const cRay& ray, const cVector3& a, const cVector3& b, const cVector3& c);
bool IntersectTriangle(const cRay& ray, const cVector3& a, const cVector3& b, const cVector3& c, float& t);
