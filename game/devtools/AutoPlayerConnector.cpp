/*
 * Turns game events into short text commands and writes them to a local test driver. The public
 * Send methods build the text and pass it to Send, which adds the length and drops the connection
 * on the first failed write. While there is no connection, messages are discarded and not kept for
 * later.
 */
#include "devtools/AutoPlayerConnector.h"

#include <cstdio>

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "scene/cGameObject.h"

namespace {

// Not owned: whoever installs a connector must set null again before destroying it.
AutoPlayerConnector* g_installedConnector = nullptr;

// The game's own connector, a service like the others.
class cSocketConnector : public AutoPlayerConnector, public cSingleton<cSocketConnector> {};

constexpr const char* kAddress = "127.0.0.1";

std::string FormatFloat(float value) {
  // Room for the longest float: a sign, 39 digits, the point and 6 decimals.
  char text[64];
  std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
  return text;
}

// Only x and y are sent; (12.5, 40) becomes "12.500000 40.000000".
std::string FormatPoint(const cVector3& point) { return FormatFloat(point.x) + " " + FormatFloat(point.y); }

}  // namespace

bool AutoPlayerConnector::Connect() {
  if (m_connected) return true;
  if (!m_socket.Connect(m_port)) {
    DK_LOG("Connect with AutoPlayer error %d\n", m_socket.LastError());
    return false;
  }
  DK_LOG("Connect with %s good\n", kAddress);
  m_connected = true;
  return true;
}

void AutoPlayerConnector::Disconnect() {
  m_socket.Close();
  m_connected = false;
}

void AutoPlayerConnector::SendHintCoordinates(const cVector3& point) {
  Send("set_hint_coordinates " + FormatPoint(point));
}

void AutoPlayerConnector::SendWait(float milliseconds) { Send("wait " + FormatFloat(milliseconds)); }

void AutoPlayerConnector::SendClick(const cVector3& point) { Send("click " + FormatPoint(point)); }

void AutoPlayerConnector::SendChangeLocation(const std::string& name) { Send("change_location " + name); }

// Length and text in one buffer, so that the driver never sees half a
// message followed by the next one.
void AutoPlayerConnector::Send(const std::string& text) {
  if (!m_connected || !m_socket.IsOpen()) return;
  const uint32_t size = static_cast<uint32_t>(text.size());
  std::string message(4, '\0');
  // Low byte first: "wait 5.000000" has 13 characters and is preceded by 0D 00 00 00.
  for (int i = 0; i < 4; ++i) message[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  message += text;
  if (m_socket.Send(message.data(), message.size())) {
    ++m_sent;
    return;
  }
  DK_LOG("Lost AutoPlayer connection %d\n", m_socket.LastError());
  Disconnect();
}

void SendCloseClicks(cGameObject* button, float waitMs, float secondClickDy) {
  AutoPlayerConnector* connector = GetAutoPlayerConnector();
  if (!button || !connector->IsConnected()) return;
  cTransform& transform = button->GetTransform();
  // The bounds are brought up to date only on demand; without this a button that has just moved
  // would be clicked at its old place.
  if (transform.m_boundsDirty) transform.UpdateWorldBounds();
  cVector3 centre = transform.m_worldBounds.Center();
  connector->SendWait(waitMs);
  connector->SendClick(centre);
  if (secondClickDy == 0.0f) return;
  centre.y += secondClickDy;
  connector->SendClick(centre);
}

AutoPlayerConnector* GetAutoPlayerConnector() {
  return g_installedConnector ? g_installedConnector : cSocketConnector::Instance();
}

void SetAutoPlayerConnector(AutoPlayerConnector* connector) { g_installedConnector = connector; }
