#pragma once
// A TCP client to this machine only (127.0.0.1): the link to an outside test
// driver. Sends never block and never raise SIGPIPE; a buffer goes out whole
// in one call or the send fails.

#include <cstddef>
#include <cstdint>

namespace platform {

class cLocalSocket {
 public:
  cLocalSocket() = default;
  ~cLocalSocket() { Close(); }
  cLocalSocket(const cLocalSocket&) = delete;
  cLocalSocket& operator=(const cLocalSocket&) = delete;

  // Connects to 127.0.0.1 at the port (TCP_NODELAY). False with the errno
  // in LastError; the socket is then closed.
  bool Connect(uint16_t port);
  // True when every byte went out in this one call; false when the peer is
  // gone, or its buffer is full (the call does not wait).
  bool Send(const void* data, size_t size);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  int LastError() const { return m_error; }

 private:
  int m_fd = -1;
  int m_error = 0;
};

}  // namespace platform
