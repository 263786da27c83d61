#pragma once
// The owner side of one Box2D body: the world stores the body here and this
// handle in the body's user data, so that each update can hand the body's
// place back to the scene object it drives.

class b2Body;
class cGameObject;

class cPhysicsBody {
 public:
  explicit cPhysicsBody(cGameObject* object = nullptr) : m_object(object) {}
  // Called by the world for every enabled body on every update. The base
  // moves the driven object: rotation about z by the body's angle, position
  // body x and y times 30, its own local z kept.
  virtual void Sync();
  // Detaches the body so that the world never calls back into a dead owner.
  virtual ~cPhysicsBody();

  cPhysicsBody(const cPhysicsBody&) = delete;
  cPhysicsBody& operator=(const cPhysicsBody&) = delete;

  // True wakes the body and enables it; false puts it to sleep (velocities,
  // force and torque zeroed) and disables it. Nothing without a body.
  void SetEnabled(bool enabled);

  b2Body* GetBody() const { return m_body; }
  cGameObject* GetObject() const { return m_object; }
  void SetObject(cGameObject* object) { m_object = object; }

 private:
  friend class cPhysicsWorld;
  b2Body* m_body = nullptr;  // owned by the world; cleared when it is destroyed
  cGameObject* m_object = nullptr;
};
