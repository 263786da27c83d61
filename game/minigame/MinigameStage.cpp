#include "minigame/MinigameStage.h"

#include <cmath>

#include "foundation/cRay.h"
#include "scene/cGameObject.h"

namespace {

constexpr float kStageCursorDepth = -500.0f;
// Below this share of the ray's length along the form's normal, the ray runs
// along the form's plane.
constexpr float kStageParallelRay = 1e-3f;

void SetStageObjectTranslation(cGameObject* object, const cVector3& position) {
  object->GetTransform().m_local.SetTranslationRow(position);
  object->GetTransform().m_worldDirty = true;
}

}  // namespace

void MoveToObject(cGameObject* form, cGameObject* object, cGameObject* target) {
  if (!form || !object || !target) return;
  cGameObject* parent = target->GetParent();
  const cMatrix4& local = target->GetTransform().m_local;
  if (!parent || parent == form) {
    SetStageObjectTranslation(object, local.GetTranslation());
    return;
  }
  SetStageObjectTranslation(object, (local * parent->GetTransform().m_local).GetTranslation());
}

bool GetCursorPointInObject(cGameObject* object, cVector3& point) {
  if (!object) return false;
  const cRay ray = object->GetLocalPickRay();
  // The plane z = 0 in the object's own space; a ray (nearly) along it
  // meets it nowhere useful.
  const cVector3& d = ray.direction;
  if (std::fabs(d.z) <= kStageParallelRay * d.Length()) return false;
  const float t = -ray.origin.z / ray.direction.z;
  point = cVector3(ray.origin.x + t * d.x, ray.origin.y + t * d.y, 0.0f);
  return true;
}

void MoveToCursor(cGameObject* form, cGameObject* object) {
  if (!object || !form) return;
  cVector3 point;
  if (!GetCursorPointInObject(form, point)) return;
  SetStageObjectTranslation(object, cVector3(point.x, point.y, kStageCursorDepth));
}
