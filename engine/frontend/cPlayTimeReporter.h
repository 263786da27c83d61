#pragma once
// The "reporting_api" object: hangs under the scene's "camera" and, at each
// play-time milestone, reports event 1000008 with the milestone just
// completed (1 ... 10 by the minute, then 20, 30, ... by ten minutes).

#include "scene/cGameObject.h"

class cPlayTimeBlock;

class cPlayTimeReporter : public cGameObject {
 public:
  // baseTime: the stored play time of earlier runs at creation.
  cPlayTimeReporter(float baseTime, cPlayTimeBlock* owner);
  ~cPlayTimeReporter() override;

  void Update(float dt) override;
  const char* GetTypeName() const override { return "reporting_api"; }

  int GetBucket() const { return m_bucket; }
  // The owning block is going away; the scene tree keeps the object.
  void ForgetOwner() { m_owner = nullptr; }

 private:
  float m_baseTime;
  int m_bucket;
  cPlayTimeBlock* m_owner;
};
