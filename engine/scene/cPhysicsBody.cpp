/*
 * Copies a Box2D body's position and angle to its scene object, and detaches from the body on
 * destruction.
 */
#include "scene/cPhysicsBody.h"

#include <box2d/box2d.h>

#include "scene/cGameObject.h"
#include "scene/cPhysicsWorld.h"

cPhysicsBody::~cPhysicsBody() {
  // The body can outlive this object, so its user data must not keep pointing here.
  if (m_body) m_body->GetUserData().pointer = 0;
}

void cPhysicsBody::Sync() {
  if (!m_object || !m_body) return;
  cTransform& transform = m_object->GetTransform();
  // The physics has no depth, so z is saved before the local matrix is replaced.
  float z = transform.m_local.GetTranslation().z;
  const b2Vec2& position = m_body->GetPosition();
  cMatrix4 local;
  local.SetRotationZ(m_body->GetAngle());
  local.SetTranslationRow(cVector3(position.x * cPhysicsWorld::kSceneScale,
                                   position.y * cPhysicsWorld::kSceneScale, z));
  transform.m_local = local;
  transform.m_worldDirty = true;
}

void cPhysicsBody::SetEnabled(bool enabled) {
  if (!m_body) return;
  // Sleeping zeroes the velocities, force and torque.
  m_body->SetAwake(enabled);
  m_body->SetEnabled(enabled);
}
