/*
 * Holds a script back by polling: Start notes the location's clock, and each Update resolves the
 * time text again and decides whether the wait is over. Only the start time is saved here, not the
 * time left, so after a load the wait goes on against the location's clock.
 */
#include "scenario/cDelayCmd.h"

#include <cstring>

#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "foundation/cInputManager.h"
#include "foundation/cStream.h"
#include "location/cLocationForm.h"

namespace {

// Location time sums float frame steps: 120 steps of 1/60 may fall just
// short of 2, which must not cost a frame.
constexpr double kDelayTimeSlack = 1e-4;

}  // namespace

double cDelayCmd::GetLocationTime() const {
  return m_context && m_context->form ? m_context->form->GetTime() : 0.0;
}

void cDelayCmd::Start() { m_startTime = GetLocationTime(); }

CommandStatus cDelayCmd::Update() {
  std::string text;
  ResolveValue(m_timeText, text);
  // Tested before the number is parsed, since "click" is a keyword and not a time.
  if (text == "click") return IsPrimaryButtonPressed() ? CommandStatus::Done : CommandStatus::Running;
  double seconds = ParseFloat(text);
  // With a start at 10.0 and a delay of 2, a clock of 11.99995 gives 1.99995 + 0.0001, which
  // already counts as 2.
  if (seconds > 0)
    return GetLocationTime() - m_startTime + kDelayTimeSlack >= seconds ? CommandStatus::Done : CommandStatus::Running;
  if (seconds == 0) return CanRun() ? CommandStatus::Done : CommandStatus::Running;
  return CommandStatus::Running;
}

void cDelayCmd::ParseItem(const cXmlNode& node) {
  m_timeText = XmlGetAttribute(&node, "name", "");
  if (m_timeText == "nohint") m_timeText.clear();
}

void cDelayCmd::Save(cStream& stream) const {
  uint8_t bytes[sizeof m_startTime];
  uint64_t bits = 0;
  std::memcpy(&bits, &m_startTime, sizeof bits);
  // Shifting fixes the byte order whatever the processor's own order is; Load must mirror it
  // exactly.
  for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  stream.Write(bytes, sizeof bytes);
  cCommand::Save(stream);
}

bool cDelayCmd::Load(cStream& stream) {
  uint8_t bytes[sizeof m_startTime];
  // A short read fails before m_startTime is touched.
  if (stream.Read(bytes, sizeof bytes) != sizeof bytes) return false;
  uint64_t bits = 0;
  // The cast comes before the shift because a byte promoted to int cannot be shifted by up to 56
  // bits.
  for (size_t i = 0; i < sizeof bytes; ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  std::memcpy(&m_startTime, &bits, sizeof bits);
  return cCommand::Load(stream);
}
