/*
 * Opens a connected UDP socket to one server address and moves whole datagrams through it without
 * blocking. Connecting sends nothing; it fixes the peer, so the kernel passes on only that peer's
 * datagrams and reports its ICMP refusals as ECONNREFUSED. Open hands out an object only once the
 * socket is connected, and the object owns the descriptor until it is destroyed.
 */
#include "netlib/src/UdpEndpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace netlib {
namespace {

// Takes numeric addresses only, tried as IPv4 and then as IPv6; a host name gives false. The cast
// keeps 16 bits, so the port must be at most 65535.
bool MakeAddress(const std::string& ip, int port, sockaddr_storage& address, socklen_t& length) {
    std::memset(&address, 0, sizeof address);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, ip.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, ip.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<UdpEndpoint> UdpEndpoint::Open(const std::string& channelKey, const std::string& ip, int port,
                                               std::string& error) {
    sockaddr_storage address{};
    socklen_t length = 0;
    if (!MakeAddress(ip, port, address, length)) {
        error = "bad address " + ip;
        return nullptr;
    }
    const int fd = ::socket(address.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return nullptr;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // Read before close, which may change errno.
        error = std::string("connect: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<UdpEndpoint>(new UdpEndpoint(fd, channelKey, ip, port));
}

UdpEndpoint::~UdpEndpoint() {
    ::close(fd_);
}

bool UdpEndpoint::Send(const void* data, size_t length, std::string& error) const {
    if (::send(fd_, data, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length)) return true;
    error = std::string("send: ") + std::strerror(errno);
    return false;
}

long UdpEndpoint::Receive(void* buffer, size_t capacity) const {
    while (true) {
        const ssize_t received = ::recv(fd_, buffer, capacity, 0);
        // Zero is an empty datagram, not an end. Errors other than a refusal count as nothing
        // waiting.
        if (received >= 0) return received;
        if (errno == EINTR) continue;
        return errno == ECONNREFUSED ? -2 : -1;
    }
}

}  // namespace netlib
