/*
 * Compares the play-time bucket on each Update with the last one seen and sends one event when it
 * has risen.
 */
#include "frontend/cPlayTimeReporter.h"

#include "foundation/StringUtils.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cPlayTimeBlock.h"
#include "frontend/cReportingEvent.h"

cPlayTimeReporter::cPlayTimeReporter(float baseTime, cPlayTimeBlock* owner)
    : cGameObject("reporting_api", nullptr),
      m_baseTime(baseTime),
      m_bucket(ReportingAPI::PlayTimeBucket(baseTime)),
      m_owner(owner) {}

cPlayTimeReporter::~cPlayTimeReporter() {
  if (m_owner) m_owner->ForgetReporter(this);
}

void cPlayTimeReporter::Update(float dt) {
  cGameObject::Update(dt);
  const int bucket = ReportingAPI::PlayTimeBucket(m_baseTime);
  if (m_bucket >= bucket) return;
  {
    cReportingEvent event(ReportingAPI::kPlayTimeEvent);
    event.SetParamByIndex(0, 0);
    // The old bucket is sent, so a step from 3 to 4 reports 3; m_bucket must move on only
    // afterwards.
    event.ReplaceToken("N", IntToString(m_bucket));
  }
  m_bucket = bucket;
}
