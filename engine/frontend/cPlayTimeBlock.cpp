#include "frontend/cPlayTimeBlock.h"

#include <cmath>

#include "foundation/Log.h"
#include "foundation/StreamWriters.h"
#include "foundation/cStream.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cPlayTimeReporter.h"
#include "scene/cSceneManager.h"

cPlayTimeBlock::~cPlayTimeBlock() {
  if (!m_reporter) return;
  cPlayTimeReporter* reporter = m_reporter;
  m_reporter = nullptr;
  reporter->ForgetOwner();
  // An attached reporter belongs to the scene tree. A detached one dies here;
  // its destructor withdraws an attachment still queued in the scene.
  if (!reporter->GetParent()) delete reporter;
}

void cPlayTimeBlock::Load(const std::u16string&, cStream& stream, int) {
  float stored = 0;
  StreamReadFloat(stream, stored);
  if (!std::isfinite(stored) || stored < 0) {
    DK_WARNING("Stored play time %f is not usable; counting from 0", static_cast<double>(stored));
    stored = 0;
  }
  m_playTime = stored;
  CreateReporter();
}

void cPlayTimeBlock::Save(const std::u16string&, cStream& stream) {
  const float total = ReportingAPI::GetGameTime() + m_playTime;
  stream.WriteUInt32(&total);
  CreateReporter();
}

void cPlayTimeBlock::Reset(const std::u16string&) { m_playTime = 0; }

void cPlayTimeBlock::ForgetReporter(cPlayTimeReporter* reporter) {
  if (m_reporter == reporter) m_reporter = nullptr;
}

void cPlayTimeBlock::CreateReporter() {
  if (m_reporterMade) return;
  m_reporterMade = true;
  m_reporter = new cPlayTimeReporter(m_playTime, this);
  // Without a scene manager the reporter stays detached and dies with the block.
  if (cSceneManager* scene = cSceneManager::Existing())
    scene->PostDeferred(m_reporter, scene->GetDefaultCamera(), nullptr);
}
