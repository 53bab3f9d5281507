#pragma once

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace Engine::Testing {

// A TCP listener on 127.0.0.1 that accepts one connection, reads the request and never answers:
// it waits (at most `patience`) for the client to hang up. Shows time-outs and aborts.
class SilentPeer {
  public:
    explicit SilentPeer(std::chrono::seconds patience = std::chrono::seconds(10));
    ~SilentPeer();

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    // True once a client's request arrived; false when `wait` passed first.
    bool WaitForRequest(std::chrono::milliseconds wait);
    // True once the client closed its connection; false when `wait` passed first.
    bool WaitForClientClose(std::chrono::milliseconds wait);

  private:
    void Serve(std::chrono::seconds patience);

    int listener_ = -1;
    int port_ = -1;
    std::promise<void> requested_;
    std::future<void> requestedFuture_;
    std::promise<void> closed_;
    std::future<void> closedFuture_;
    std::thread thread_;
};

// A port on 127.0.0.1 with nothing listening: bound once to get a free number, then released.
int RefusedPort();

}  // namespace Engine::Testing
