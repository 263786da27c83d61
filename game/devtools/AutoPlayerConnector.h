#pragma once
// The link to an outside test driver that plays the game by itself: the
// game is a TCP client of 127.0.0.1 and sends short texts (hint button,
// points to click, a wait, each change of location), each as its byte
// length (u32, little-endian) and the text. It never reads the link and
// never waits: a send the driver cannot take at once closes the link, and
// the game goes on. Connecting is the developer key C in cheat mode, or
// "-autoplay PORT" with "-dev".
//
// GetAutoPlayerConnector gives the socket connector unless a test installed
// another one (every operation is virtual for those doubles).

#include <cstdint>
#include <string>

#include "foundation/cVector3.h"
#include "platform/PlatformSocket.h"

class AutoPlayerConnector {
 public:
  static constexpr uint16_t kDefaultPort = 65000;

  virtual ~AutoPlayerConnector() = default;
  virtual bool IsConnected() const { return m_connected; }
  // True when connected, also when it already was; a failure is logged.
  virtual bool Connect();
  virtual void Disconnect();
  virtual void SendHintCoordinates(const cVector3& point);
  virtual void SendWait(float milliseconds);
  virtual void SendClick(const cVector3& point);
  virtual void SendChangeLocation(const std::string& name);

  // The driver's port for the next Connect (the driver's own choice).
  void SetPort(uint16_t port) { m_port = port; }
  uint16_t GetPort() const { return m_port; }
  // Messages that went out whole since the start of the run ("-input -"
  // tells the driver this count before each frame).
  int GetSentCount() const { return m_sent; }

 protected:
  bool m_connected = false;

 private:
  void Send(const std::string& text);

  platform::cLocalSocket m_socket;
  uint16_t m_port = kDefaultPort;
  int m_sent = 0;
};

class cGameObject;

// A window's close button for the driver, when it is connected: wait
// `waitMs`, click the button's centre and, when `secondClickDy` is not 0,
// a second click that many scene units above it (below when negative).
void SendCloseClicks(cGameObject* button, float waitMs, float secondClickDy);

// The installed connector, else the game's socket connector (made on first
// use, gone with the other services).
AutoPlayerConnector* GetAutoPlayerConnector();
// Null puts the socket connector back.
void SetAutoPlayerConnector(AutoPlayerConnector* connector);
