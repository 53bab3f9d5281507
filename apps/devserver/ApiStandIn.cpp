/*
 * Checks signatures on POSTs and UDP datagrams and answers them with fixed replies. HandlePost and
 * AnswerDatagram both ask the one RequestVerifier, count the outcome and log it; datagrams reach
 * AnswerDatagram through the thread that StartUdp starts. The counters and the stop flag are
 * atomic and the log has its own mutex, as that thread runs beside the callers. Stop, also run by
 * the destructor, ends the thread before the socket closes.
 */
#include "apps/devserver/ApiStandIn.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace DevServer {
namespace {

constexpr std::size_t kIdBytes = 8;
constexpr std::size_t kTagBytes = 16;

// The caller must pass at least 8 bytes; more are ignored. Byte i lands at bit 8 * i, so 01 02
// followed by zeros reads as 0x0201, or 513.
std::uint64_t ReadLittleEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < kIdBytes; ++i) value |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

SignedHttpRequest FromHttp(const httplib::Request& req) {
    SignedHttpRequest out{req.method, {}, {}, {}, req.body, req.get_header_value("User-Id")};
    // Path and query as sent (still percent-encoded): req.path is decoded.
    const auto at = req.target.find('?');
    out.path = req.target.substr(0, at);
    if (at != std::string::npos) out.query = req.target.substr(at + 1);
    for (const auto& [name, value] : req.headers) out.headers.emplace_back(name, value);
    return out;
}

}  // namespace

ApiStandIn::~ApiStandIn() {
    Stop();
}

void ApiStandIn::Log(const std::string& line) {
    std::lock_guard lock(logMutex_);
    log_ << "[api] " << line << "\n" << std::flush;
}

bool ApiStandIn::HandlePost(const httplib::Request& req, httplib::Response& res) {
    if (!req.path.starts_with(kPrefix)) return false;
    const SignedHttpRequest request = FromHttp(req);
    if (const std::string why = verifier_.CheckHttp(request); !why.empty()) {
        ++refused_;
        Log("refused POST " + req.path + ": " + why);
        res.status = 401;
        res.set_content("{\"ok\":false}", "application/json");
        return true;
    }
    ++accepted_;
    Log("accepted POST " + req.path + " for user " + request.userId + " (" + std::to_string(req.body.size()) +
        " bytes)");
    res.status = 200;
    res.set_content("{\"ok\":true}", "application/json");
    return true;
}

std::optional<std::string> ApiStandIn::AnswerDatagram(std::string_view datagram) {
    // The shortest datagram is 2 * 8 + 16 = 32 bytes, with an empty body. This check also keeps
    // the unsigned subtractions below from wrapping.
    if (datagram.size() < 2 * kIdBytes + kTagBytes) {
        ++refused_;
        Log("refused a datagram of " + std::to_string(datagram.size()) + " bytes: too short");
        return std::nullopt;
    }
    // The tag is computed over the ids as well as the body. Of 40 bytes, signedPart is the first
    // 24, the body length is 24 - 16 = 8, and the tag is the last 16.
    const std::string_view signedPart = datagram.substr(0, datagram.size() - kTagBytes);
    const std::uint64_t userId = ReadLittleEndian(datagram.substr(kIdBytes));
    const auto bodyLength = static_cast<std::int32_t>(signedPart.size() - 2 * kIdBytes);
    const std::string tag = verifier_.DatagramTag(signedPart, userId, bodyLength);
    if (!RequestVerifier::SameBytes(tag, datagram.substr(signedPart.size()))) {
        ++refused_;
        Log("refused a datagram for user " + std::to_string(userId) + ": the tag does not match");
        return std::nullopt;
    }
    ++accepted_;
    Log("accepted a datagram for user " + std::to_string(userId) + " (" + std::to_string(bodyLength) + " bytes)");
    return std::string(datagram.substr(0, kIdBytes)) + "ok";
}

int ApiStandIn::StartUdp(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
    udpSocket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (udpSocket_ < 0) return -1;
    // With port 0 the system picks one; getsockname writes it back into `address`, where the
    // return value reads it.
    socklen_t size = sizeof(address);
    if (bind(udpSocket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(udpSocket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(udpSocket_);
        udpSocket_ = -1;
        return -1;
    }
    udpThread_ = std::thread([this] { ServeUdp(); });
    return ntohs(address.sin_port);
}

void ApiStandIn::ServeUdp() {
    std::string buffer(kMaxDatagram, '\0');
    while (!stopping_) {
        pollfd ready{udpSocket_, POLLIN, 0};
        // The 100 ms timeout lets the loop look at stopping_ again even when no datagram comes, so
        // Stop does not hang on a silent socket.
        if (poll(&ready, 1, 100) <= 0) continue;
        sockaddr_in from{};
        socklen_t fromSize = sizeof(from);
        const ssize_t got =
            recvfrom(udpSocket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0) continue;
        if (const auto answer = AnswerDatagram(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            sendto(udpSocket_, answer->data(), answer->size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
    }
}

void ApiStandIn::Stop() {
    stopping_ = true;
    // Join before close: otherwise the thread could poll a descriptor that is closed or already
    // reused. A second Stop finds no thread to join and a socket of -1, and closes nothing.
    if (udpThread_.joinable()) udpThread_.join();
    if (udpSocket_ >= 0) close(udpSocket_);
    udpSocket_ = -1;
}

}  // namespace DevServer
