#pragma once
// The link to an outside test driver that replays a player's actions. Until
// the socket connection exists, nothing is connected unless a connector is
// installed (tests install a recording one); senders skip a missing one.

#include <string>

#include "foundation/cVector3.h"

class AutoPlayerConnector {
 public:
  virtual ~AutoPlayerConnector() = default;
  // The connected flag; a connector starts unconnected.
  virtual bool IsConnected() const { return m_connected; }
  // The socket link does not exist yet: connecting fails, nothing is sent.
  virtual bool Connect() { return false; }
  virtual void Disconnect() { m_connected = false; }
  virtual void SendHintCoordinates(const cVector3& point) {}
  virtual void SendWait(float milliseconds) = 0;
  virtual void SendClick(const cVector3& point) = 0;
  virtual void SendChangeLocation(const std::string& name) {}

 protected:
  bool m_connected = false;
};

// The installed connector, or null.
AutoPlayerConnector* GetAutoPlayerConnector();
void SetAutoPlayerConnector(AutoPlayerConnector* connector);
