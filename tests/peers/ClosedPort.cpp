/*
 * Provides loopback ports that fail a client in different ways: the TCP classes keep their socket
 * open for the life of the object, while the UDP helper closes its socket before returning the
 * number.
 */
#include "tests/peers/ClosedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace peers {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Binds a socket of `type` to an ephemeral loopback port; returns the socket and sets `port`.
int BindLoopback(int type, int& port) {
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port; getsockname then overwrites this same address with
    // the number chosen.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("could not bind a loopback port");
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

ClosedTcpPort::ClosedTcpPort() {
    fd_ = BindLoopback(SOCK_STREAM, port_);
}

ClosedTcpPort::~ClosedTcpPort() {
    close(fd_);
}

StalledTcpPort::StalledTcpPort() {
    fd_ = BindLoopback(SOCK_STREAM, port_);
    if (listen(fd_, 0) != 0) throw std::runtime_error("could not listen on a loopback port");
    const sockaddr_in address = Loopback(port_);
    // On Linux a backlog of 0 still admits one connection, so the first filler takes that place
    // and nobody calls accept to free it. The sockets are non-blocking because a connect to the
    // full queue would otherwise hang here.
    for (int i = 0; i < 3; ++i) {
        const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        fillers_.push_back(filler);
    }
}

StalledTcpPort::~StalledTcpPort() {
    for (const int filler : fillers_) close(filler);
    close(fd_);
}

int UnusedUdpPort() {
    int port = 0;
    close(BindLoopback(SOCK_DGRAM, port));
    return port;
}

}  // namespace peers
