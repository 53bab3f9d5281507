#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "apps/devserver/RequestVerifier.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace DevServer {

// The game's API server as far as signatures go: POSTs under /api/ must carry a "Signature" that
// matches (the user id from "User-Id"), datagrams on its UDP port a tag that matches; others are
// refused (401, or no answer) and logged. Accepted requests get {"ok":true} or, for a datagram,
// its message id followed by "ok".
//
// Datagram layout: 8-byte little-endian message id, 8-byte little-endian user id, the body, the
// 16-byte tag; the body length in the tag is the body's byte count.
class ApiStandIn {
public:
    static constexpr std::string_view kPrefix = "/api/";
    static constexpr std::size_t kMaxDatagram = 65536;

    ApiStandIn(std::string secret, std::ostream& log) : verifier_(std::move(secret)), log_(log) {}
    ~ApiStandIn();
    ApiStandIn(const ApiStandIn&) = delete;
    ApiStandIn& operator=(const ApiStandIn&) = delete;

    // Answers a POST under /api/; false (untouched) for any other path.
    bool HandlePost(const httplib::Request& req, httplib::Response& res);
    // The answer to one datagram, or nothing when it is refused.
    std::optional<std::string> AnswerDatagram(std::string_view datagram);
    // Listens for datagrams on host:port (0: any free port) on a thread; the bound port, or -1.
    int StartUdp(const std::string& host, int port);
    void Stop();

    int accepted() const { return accepted_; }
    int refused() const { return refused_; }

private:
    void ServeUdp();
    void Log(const std::string& line);

    RequestVerifier verifier_;
    std::ostream& log_;
    std::mutex logMutex_;
    std::atomic<int> accepted_{0};
    std::atomic<int> refused_{0};
    std::atomic<bool> stopping_{false};
    int udpSocket_ = -1;
    std::thread udpThread_;
};

}  // namespace DevServer
