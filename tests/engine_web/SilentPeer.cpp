/*
 * Plays a TCP peer that takes a request and stays mute, and also supplies a port that refuses
 * connections. The constructor opens the listener and starts Serve() on its own thread; two
 * promises carry what Serve() sees, first bytes and end of stream, to the waiting test. Both kinds
 * of socket come from BindLoopback().
 */
#include "SilentPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace Engine::Testing {

namespace {

// A listening (or bound-only) socket on 127.0.0.1 with an ephemeral port.
int BindLoopback(int& port, bool listen) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listen && ::listen(fd, 1) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen on 127.0.0.1 failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

SilentPeer::SilentPeer(std::chrono::seconds patience)
    : requestedFuture_(requested_.get_future()), closedFuture_(closed_.get_future()) {
    listener_ = BindLoopback(port_, true);
    thread_ = std::thread([this, patience] { Serve(patience); });
}

SilentPeer::~SilentPeer() {
    ::shutdown(listener_, SHUT_RDWR);  // wakes a pending accept
    // Joining before the close keeps Serve() from using a descriptor that is already closed. The
    // shutdown does not wake a recv on an accepted connection, so the join can last until the
    // client hangs up or recv times out.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

std::string SilentPeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void SilentPeer::Serve(std::chrono::seconds patience) {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    timeval timeout{};
    // The limit holds for each recv separately, so it starts again after any bytes arrive.
    timeout.tv_sec = static_cast<time_t>(patience.count());
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[4096];
    ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
    if (received > 0) requested_.set_value();
    while (received > 0) received = ::recv(connection, buffer, sizeof buffer, 0);
    // Only an orderly close gives 0. A time-out or reset gives -1 and leaves closed_ unset, so
    // WaitForClientClose() then returns false.
    if (received == 0) closed_.set_value();
    ::close(connection);
}

bool SilentPeer::WaitForRequest(std::chrono::milliseconds wait) {
    return requestedFuture_.wait_for(wait) == std::future_status::ready;
}

bool SilentPeer::WaitForClientClose(std::chrono::milliseconds wait) {
    return closedFuture_.wait_for(wait) == std::future_status::ready;
}

int RefusedPort() {
    int port = 0;
    ::close(BindLoopback(port, false));
    return port;
}

}  // namespace Engine::Testing
