#pragma once
// The test driver's end of the game's AutoPlayer link: listens on 127.0.0.1
// at a port the system picks (so parallel tests never clash), takes one
// connection and reads its messages (u32 little-endian length, then the
// text). Nothing waits for the game: a connection the game made is already
// queued, and what it sent is already in the buffer when its send returned.
//
//   cTestDriverPeer peer;
//   connector->SetPort(peer.Port());
//   connector->Connect();
//   ASSERT_TRUE(peer.Accept());
//   connector->SendClick(cVector3(1, 2, 0));
//   EXPECT_EQ(peer.TakeMessages(), std::vector<std::string>{"click 1.000000 2.000000"});

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class cTestDriverPeer {
 public:
  static constexpr uint32_t kMaxMessage = 4096;

  cTestDriverPeer();
  ~cTestDriverPeer();
  cTestDriverPeer(const cTestDriverPeer&) = delete;
  cTestDriverPeer& operator=(const cTestDriverPeer&) = delete;

  // 0 when listening failed.
  uint16_t Port() const { return m_port; }
  // Takes the queued connection; false when none is queued.
  bool Accept();
  bool IsConnected() const { return m_connection >= 0; }
  // Every whole message received and not yet taken, in order; the raw
  // bytes too.
  std::vector<std::string> TakeMessages();
  // Waits until `total` messages have come since the connection began (the
  // game said it sent them, so they are on their way); false when the game
  // closed its end or the stream failed first.
  bool AwaitMessages(size_t total);
  size_t ReceivedCount() const { return m_received; }
  const std::string& RawBytes() const { return m_raw; }
  // A length above kMaxMessage: the stream cannot be read on.
  bool HasFailed() const { return m_failed; }
  // True once the game closed its end (all its messages taken).
  bool IsClosedByGame();
  // Closes the connection (the driver goes away).
  void CloseConnection();

 private:
  void ReadAvailable();
  void ParseAvailable();

  int m_listener = -1;
  int m_connection = -1;
  uint16_t m_port = 0;
  std::string m_raw;
  size_t m_parsed = 0;
  size_t m_received = 0;
  std::vector<std::string> m_pending;
  bool m_failed = false;
  bool m_eof = false;
};

}  // namespace testsupport
