#pragma once

#include <memory>
#include <string>

namespace peers {

// A UDP server on 127.0.0.1 with an ephemeral port. It answers every datagram with the datagram's
// first 8 bytes (the message id) followed by "ack:" and the rest of it.
class UdpPeer {
  public:
    UdpPeer();
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    int port() const;
    std::string Url() const;  // "udp://127.0.0.1:PORT"
    // The next `count` datagrams get no answer.
    void DropNext(int count);
    // Holds the answers until `count` datagrams came, then sends them newest first.
    void AnswerInReverse(int count);
    // Sends `datagram` to the address the last datagram came from; false when none came yet.
    bool Push(const std::string& datagram);
    size_t Received() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The answer UdpPeer gives to `datagram`.
std::string UdpPeerAnswer(const std::string& datagram);

}  // namespace peers
