/*
 * Accepts a connection on a loopback port and cuts its byte stream into whole messages.
 * ReadAvailable drains the socket into m_raw, ParseAvailable moves complete messages from there to
 * m_pending, and TakeMessages hands them over. The sockets do not block; AwaitMessages alone
 * waits, in poll. Parsed bytes stay in m_raw, with m_parsed marking the next message's start.
 */
#include "support/cTestDriverPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace testsupport {

cTestDriverPeer::cTestDriverPeer() {
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_listener < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  socklen_t size = sizeof(address);
  // Port 0 lets the system choose, so the real number is known only after getsockname. A failure
  // on the way leaves m_port at 0.
  if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_listener, 4) != 0 ||
      ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(m_listener);
    m_listener = -1;
    return;
  }
  m_port = ntohs(address.sin_port);
}

cTestDriverPeer::~cTestDriverPeer() {
  CloseConnection();
  if (m_listener >= 0) ::close(m_listener);
}

bool cTestDriverPeer::Accept() {
  if (m_listener < 0 || m_connection >= 0) return m_connection >= 0;
  m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  return m_connection >= 0;
}

void cTestDriverPeer::ReadAvailable() {
  if (m_connection < 0) return;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::recv(m_connection, buffer, sizeof(buffer), 0);
    if (got > 0) {
      m_raw.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got == 0) m_eof = true;
    if (got < 0 && errno == EINTR) continue;
    return;
  }
}

void cTestDriverPeer::ParseAvailable() {
  ReadAvailable();
  while (!m_failed && m_raw.size() - m_parsed >= 4) {
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<unsigned char>(m_raw[m_parsed + i])) << (8 * i);
    if (length > kMaxMessage) {
      m_failed = true;
      break;
    }
    // An incomplete message stays put until more bytes come: a length of 5 needs nine bytes in
    // all.
    if (m_raw.size() - m_parsed - 4 < length) break;
    m_pending.push_back(m_raw.substr(m_parsed + 4, length));
    m_parsed += 4 + length;
    ++m_received;
  }
}

std::vector<std::string> cTestDriverPeer::TakeMessages() {
  ParseAvailable();
  // m_received is not lowered here, so AwaitMessages can compare it with a running total.
  return std::exchange(m_pending, {});
}

bool cTestDriverPeer::AwaitMessages(size_t total) {
  for (;;) {
    ParseAvailable();
    // The count is checked before the end of the stream, so messages that arrived just before the
    // game closed still satisfy the wait.
    if (m_received >= total) return true;
    if (m_failed || m_eof || m_connection < 0) return false;
    pollfd ready{m_connection, POLLIN, 0};
    if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
  }
}

bool cTestDriverPeer::IsClosedByGame() {
  ReadAvailable();
  return m_eof;
}

void cTestDriverPeer::CloseConnection() {
  if (m_connection < 0) return;
  ::close(m_connection);
  m_connection = -1;
}

}  // namespace testsupport
