/*
 * Tests local-space rays against one of three sources: a custom shape, a record of a gscene
 * resource or a model instance. Load, InitMesh and InitCustom each clear the other sources, so at
 * most one is set. HitTest and IntersectRay first reject by the bounding box, then pass the ray to
 * the custom shape, to PolygonHit for records of kind 3, or to each triangle a cTriangleIterator
 * yields. HitTest stops at the first hit, while IntersectRay walks on to find the nearest.
 */
#include "graphics/cCollisionShape.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/MathUtils.h"
#include "graphics/cCustomShape.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGSceneData.h"
#include "graphics/cModelInstance.h"

namespace {

constexpr float kFar = 100000.0f;

cBox3 BoxOf(const float* lo, const float* hi) { return cBox3({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}); }

// Walks the triangles of a record or of a model instance as drawn.
class cTriangleIterator {
 public:
  // Unlocks on scope exit, so HitTest may return in the middle of a walk without leaving the
  // model's buffers locked.
  ~cTriangleIterator() { End(); }

  // A record wins over a model. Its data is dereferenced unchecked, so callers must rule out null
  // data first.
  bool Begin(const cGSceneData* data, const gscene::sCollisionShape* record, cModelInstance* model) {
    if (record) return BeginRecord(*data, *record);
    return model && BeginModel(*model);
  }
  // Without indices the vertices are taken in threes: the third call reads 6, 7 and 8. With
  // indices those numbers are positions in the index list.
  bool Next(cVector3& a, cVector3& b, cVector3& c) {
    if (m_left == 0) return false;
    --m_left;
    uint32_t i[3] = {m_next, m_next + 1, m_next + 2};
    m_next += 3;
    if (m_indices)
      for (uint32_t& k : i) k = m_indices[k];
    // An index past the vertices ends the whole walk, not just this triangle, before anything is
    // read out of range.
    for (uint32_t k : i)
      if (k >= m_vertexCount) return Stop();
    Read(i[0], a), Read(i[1], b), Read(i[2], c);
    return true;
  }
  void End() {
    if (m_lockedModel) {
      m_lockedModel->UnlockIndices();
      m_lockedModel->UnlockVertices();
    }
    // Clearing the pointer makes a second End harmless, so each lock is released once.
    m_lockedModel = nullptr;
    m_left = 0;
  }

 private:
  bool Stop() {
    m_left = 0;
    return false;
  }
  // Copies bytes because a position may start at any offset within a vertex, without float
  // alignment.
  void Read(uint32_t k, cVector3& v) const { std::memcpy(&v, m_base + size_t(k) * m_stride, sizeof v); }

  bool BeginRecord(const cGSceneData& d, const gscene::sCollisionShape& r) {
    if (r.kind == 3 || r.points.Count() == 0) return false;
    m_base = reinterpret_cast<const uint8_t*>(d.m_vector3.data() + r.points.first);
    m_stride = sizeof(cVector3);
    m_vertexCount = r.points.Count();
    if (r.indices.Count() != 0) {
      m_indices = d.m_collisionIndices.data() + r.indices.first;
      // Integer division drops an incomplete last triangle: 8 indices give 2 triangles.
      m_left = r.indices.Count() / 3;
    } else {
      m_left = r.points.Count() / 3;
    }
    return true;
  }

  bool BeginModel(cModelInstance& model) {
    const gscene::sMesh* mesh = model.GetMeshObject();
    cGSceneData* d = model.GetData();
    if (!mesh || !d || !model.GetVertexBuffer()) return false;
    const uint8_t* vertices = static_cast<const uint8_t*>(model.LockVertices(cDirectXVertexBuffer::kLockReadOnly));
    if (!vertices) return false;
    const uint16_t* indices = model.LockIndices(cDirectXVertexBuffer::kLockReadOnly);
    if (!indices) {
      // m_lockedModel is not set yet, so End would not release this lock.
      model.UnlockVertices();
      return false;
    }
    // From here End owns both locks, also when the stride check below returns false.
    m_lockedModel = &model;
    m_stride = d->GetStride(mesh->vertexBuffer);
    m_base = vertices + model.GetVertexBuffer()->GetElementOffset(cVertexDeclaration::elPosition);
    m_vertexCount = mesh->vertices.Count();
    // A position that does not fit in the vertex cannot be read.
    if (model.GetVertexBuffer()->GetElementOffset(cVertexDeclaration::elPosition) + sizeof(cVector3) > m_stride)
      return Stop();
    m_indices = indices;
    m_left = mesh->indices.Count() / 3;
    return true;
  }

  cModelInstance* m_lockedModel = nullptr;
  const uint8_t* m_base = nullptr;
  const uint16_t* m_indices = nullptr;
  uint32_t m_stride = 0;
  uint32_t m_vertexCount = 0;
  uint32_t m_next = 0;
  uint32_t m_left = 0;
};

// Crossing of the ray's line with the edge p..q in the x-y plane.
bool IntersectEdgeXY(const cRay& ray, const cVector3& p, const cVector3& q, float& distance) {
  const cVector3& o = ray.origin;
  const cVector3& d = ray.direction;
  float ex = q.x - p.x, ey = q.y - p.y;
  float den = d.x * ey - d.y * ex;
  if (den == 0.0f) return false;
  float s = ((p.x - o.x) * ey - (p.y - o.y) * ex) / den;
  float x = o.x + s * d.x, y = o.y + s * d.y;
  // Half-open in x: the lower end is excluded and the upper included.
  if (!(std::fmin(p.x, q.x) < x && x <= std::fmax(p.x, q.x))) return false;
  if (!IsBetween(y, std::fmin(p.y, q.y), std::fmax(p.y, q.y))) return false;
  distance = cVector3(x - o.x, y - o.y, -o.z).Length();
  return true;
}

}  // namespace

// Intersects the ray with the triangle's plane, then solves p = alpha * e1 + beta * e2 in two
// dimensions. Points on the border count as hits.
bool HitTriangle(const cRay& ray, const cVector3& a, const cVector3& b, const cVector3& c) {
  cVector3 n = (b - a).Cross(c - a);
  float d = -n.Dot(a);
  float len = n.Length();
  if (len > 0.0001f) {
    n = n / len;
    // The plane offset is scaled with the normal, or the plane equation would no longer hold for
    // a.
    d /= len;
  }
  float nd = n.Dot(ray.direction);
  if (std::fabs(nd) < 0.0001f) return false;
  float t = -(n.Dot(ray.origin) + d) / nd;
  // Written as a negated comparison so that a NaN is rejected too, along with planes at or behind
  // the origin.
  if (!(t > 0.0f)) return false;
  cVector3 p = ray.PointAt(t) - a, e1 = b - a, e2 = c - a;
  // Project onto the plane of the two axes the normal points least along.
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  // Dropping the normal's largest axis keeps the projected triangle from collapsing: a normal of
  // (1, 0, 0) keeps y and z, while (0, 0, 1) keeps x and y.
  float largest = std::fmax(ax, std::fmax(ay, az));
  int i = 0, j = 1;
  if (std::fabs(largest - ax) <= 0.0001f) i = 1, j = 2;
  else if (std::fabs(largest - ay) <= 0.0001f) i = 0, j = 2;
  float u0 = p[i], v0 = p[j], u1 = e1[i], v1 = e1[j], u2 = e2[i], v2 = e2[j];
  float alpha, beta;
  // With u1 near zero the general branch would divide by it, so beta comes from the first axis
  // alone and alpha from the second.
  if (std::fabs(u1) < 0.0001f) {
    if (u2 == 0.0f || v1 == 0.0f) return false;
    beta = u0 / u2;
    if (beta < 0.0f || beta > 1.0f) return false;
    alpha = (v0 - beta * v2) / v1;
  } else {
    float den = v2 * u1 - u2 * v1;
    if (den == 0.0f) return false;
    // For e1 = (1, 0), e2 = (0, 1) and p = (0.25, 0.25), den is 1 and alpha and beta are both
    // 0.25; their sum of 0.5 is inside.
    beta = (v0 * u1 - u0 * v1) / den;
    if (beta < 0.0f || beta > 1.0f) return false;
    alpha = (u0 - beta * u2) / u1;
  }
  return alpha >= 0.0f && alpha + beta <= 1.0f;
}

// The Möller–Trumbore test, accepting both faces because det may have either sign. t counts in
// lengths of the ray's direction, hence the need for unit directions.
bool IntersectTriangle(const cRay& ray, const cVector3& a, const cVector3& b, const cVector3& c, float& t) {
  cVector3 e1 = b - a, e2 = c - a;
  cVector3 p = ray.direction.Cross(e2);
  float det = e1.Dot(p);
  // The ray runs nearly parallel to the plane, so dividing by det is useless; the nearest edge
  // crossing in the x-y plane stands in for the hit.
  if (std::fabs(det) < 0.00001f) {
    float nearest = kFar, distance = 0;
    bool hit = false;
    const cVector3* edges[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
    for (auto& e : edges) {
      if (!IntersectEdgeXY(ray, *e[0], *e[1], distance)) continue;
      hit = true;
      nearest = std::fmin(nearest, distance);
    }
    t = nearest;
    return hit;
  }
  cVector3 s = ray.origin - a;
  float u = s.Dot(p) / det;
  if (u < 0.0f || u > 1.0f) return false;
  cVector3 q = s.Cross(e1);
  float v = ray.direction.Dot(q) / det;
  if (v < 0.0f || u + v > 1.0f) return false;
  t = e2.Dot(q) / det;
  return true;
}

// The sources are cleared first, so a resource or shape that is not found leaves the object empty
// instead of keeping the old one.
void cCollisionShape::Load(const std::string& text) {
  m_model = nullptr;
  m_custom = nullptr;
  m_record = nullptr;
  if (text.empty()) {
    m_gscene.Reset();
    return;
  }
  // Splits at the first dot: "a.b.c" is shape "b.c" of resource "a". Without a dot, substr(0,
  // npos) is the whole text.
  size_t dot = text.find('.');
  std::string shape = dot == std::string::npos ? "dummy" : text.substr(dot + 1);
  SetResource(text.substr(0, dot));
  if (m_gscene && m_gscene->GetData()) m_record = m_gscene->GetData()->FindCollisionShape(shape);
}

void cCollisionShape::InitMesh(cModelInstance* model) {
  m_gscene.Reset();
  m_record = nullptr;
  m_custom = nullptr;
  m_model = model;
}

void cCollisionShape::InitCustom(cCustomShape* custom) {
  m_gscene.Reset();
  m_record = nullptr;
  m_model = nullptr;
  m_custom = custom;
}

// Changes the reference only; m_record is left alone, so Load clears it before this call and looks
// it up after.
void cCollisionShape::SetResource(const std::string& name) {
  if (name.empty())
    m_gscene.Reset();
  else
    m_gscene.SetByName(name);
}

bool cCollisionShape::HasSource() const {
  return m_custom || m_record || (m_model && m_model->GetMeshObject());
}

// For records and models the result points at m_box, which the next call overwrites.
const cBox3* cCollisionShape::GetBox() const {
  if (m_custom) return m_custom->GetBox();
  if (m_record) {
    m_box = BoxOf(m_record->boxMin, m_record->boxMax);
    return &m_box;
  }
  if (m_model && m_model->GetMeshObject()) {
    m_box = BoxOf(m_model->GetMeshObject()->boxMin, m_model->GetMeshObject()->boxMax);
    return &m_box;
  }
  return nullptr;
}

// Reads m_record unchecked, so callers test for a record of kind 3 first.
bool cCollisionShape::PolygonHit(const cRay& ray, float& t) const {
  const cGSceneData* d = m_gscene ? m_gscene->GetData() : nullptr;
  if (!d) return false;
  return IntersectRayTriangle(d->m_vector3.data() + m_record->points.first, int(m_record->points.Count()), ray, t);
}

bool cCollisionShape::HitTest(const cRay& ray) const {
  if (!HasSource()) return false;
  const cBox3* box = GetBox();
  if (!box || !box->IntersectRay(ray)) return false;
  if (m_custom) return m_custom->HitTest(ray);
  float t = 0;
  if (m_record && m_record->kind == 3) return PolygonHit(ray, t);
  cTriangleIterator it;
  const cGSceneData* d = m_gscene ? m_gscene->GetData() : nullptr;
  if (m_record && !d) return false;
  if (!it.Begin(d, m_record, m_model)) return false;
  cVector3 a, b, c;
  while (it.Next(a, b, c))
    if (HitTriangle(ray, a, b, c)) return true;
  return false;
}

bool cCollisionShape::IntersectRay(const cRay& ray, cVector3& point) const {
  if (!HasSource()) return false;
  const cBox3* box = GetBox();
  if (!box || !box->IntersectRay(ray)) return false;
  if (m_custom) return m_custom->IntersectRay(ray, point);
  if (m_record && m_record->kind == 3) {
    float t = 0;
    if (!PolygonHit(ray, t)) return false;
    point = ray.PointAt(t);
    return true;
  }
  float nearest = kFar;
  bool hit = false;
  cTriangleIterator it;
  const cGSceneData* d = m_gscene ? m_gscene->GetData() : nullptr;
  if (!(m_record && !d) && it.Begin(d, m_record, m_model)) {
    cVector3 a, b, c;
    float t = 0;
    while (it.Next(a, b, c)) {
      if (!IntersectTriangle(ray, a, b, c, t)) continue;
      hit = true;
      if (t < nearest) nearest = t;
    }
  }
  // The point is written on a miss too, kFar along the ray, so only the return value tells whether
  // it means anything.
  point = ray.origin + ray.direction.Normalized() * nearest;
  return hit;
}
