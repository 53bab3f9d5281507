#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <string>

namespace netlib {

// A connected, non-blocking UDP socket towards one server address, remembered with the channel
// through which it was reached (generic datagrams that arrive on it belong to that channel).
class UdpEndpoint {
public:
    static std::unique_ptr<UdpEndpoint> Open(const std::string& channelKey, const std::string& ip, int port,
                                             std::string& error);
    ~UdpEndpoint();
    UdpEndpoint(const UdpEndpoint&) = delete;
    UdpEndpoint& operator=(const UdpEndpoint&) = delete;

    bool Send(const void* data, size_t length, std::string& error) const;
    // Bytes received, -1 when nothing waits, -2 when the server refused (an ICMP error arrived).
    long Receive(void* buffer, size_t capacity) const;

    bool Matches(const std::string& channelKey, const std::string& ip, int port) const {
        return channelKey_ == channelKey && ip_ == ip && port_ == port;
    }
    const std::string& channelKey() const { return channelKey_; }
    const std::string& ip() const { return ip_; }

private:
    UdpEndpoint(int fd, std::string channelKey, std::string ip, int port)
        : fd_(fd), channelKey_(std::move(channelKey)), ip_(std::move(ip)), port_(port) {}

    int fd_;
    std::string channelKey_;
    std::string ip_;
    int port_;
};

}  // namespace netlib
