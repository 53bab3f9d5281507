#pragma once

#include <vector>

namespace peers {

// A TCP port on 127.0.0.1 that refuses connections: bound (so no one else takes it) but not listening.
class ClosedTcpPort {
  public:
    ClosedTcpPort();
    ~ClosedTcpPort();
    ClosedTcpPort(const ClosedTcpPort&) = delete;
    ClosedTcpPort& operator=(const ClosedTcpPort&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A TCP port on 127.0.0.1 whose connects never complete: it listens, but its accept queue is kept
// full, so the kernel drops new connection attempts (for connect time-outs without leaving loopback).
class StalledTcpPort {
  public:
    StalledTcpPort();
    ~StalledTcpPort();
    StalledTcpPort(const StalledTcpPort&) = delete;
    StalledTcpPort& operator=(const StalledTcpPort&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// A UDP port on 127.0.0.1 with nothing behind it (datagrams to it draw "port unreachable").
int UnusedUdpPort();

}  // namespace peers
