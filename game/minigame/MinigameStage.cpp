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

void MoveToCursor(cGameObject* form, cGameObject* object) {
  if (!object || !form) return;
  const cRay ray = form->GetLocalPickRay();
  // The form's plane z = 0 in its own space; a ray (nearly) along it meets
  // it nowhere useful.
  const cVector3& d = ray.direction;
  if (std::fabs(d.z) <= kStageParallelRay * d.Length()) return;
  const float t = -ray.origin.z / ray.direction.z;
  SetStageObjectTranslation(object, cVector3(ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y,
                                             kStageCursorDepth));
}
