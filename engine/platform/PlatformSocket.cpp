/*
 * Keeps one loopback TCP connection in a descriptor that is -1 while closed. Connect drops an
 * earlier connection first, and Send works only after it has succeeded.
 */
#include "platform/PlatformSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

bool cLocalSocket::Connect(uint16_t port) {
  Close();
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) {
    m_error = errno;
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  int result;
  do {
    result = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    m_error = errno;
    // The errno is saved before this because close may overwrite it.
    Close();
    return false;
  }
  const int on = 1;
  ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  m_error = 0;
  return true;
}

bool cLocalSocket::Send(const void* data, size_t size) {
  if (m_fd < 0) return false;
  ssize_t sent;
  do {
    sent = ::send(m_fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) {
    m_error = errno;
    return false;
  }
  if (static_cast<size_t>(sent) != size) {
    // The first `sent` bytes are already queued here, so sending the whole buffer again on this
    // connection would repeat them.
    m_error = EAGAIN;
    return false;
  }
  return true;
}

void cLocalSocket::Close() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace platform
