/*
 * Runs an httplib server on a thread of its own and lets query parameters decide how each request
 * is answered or broken off. The constructors choose the plain or the TLS server, and Start then
 * registers one handler, binds and begins to listen. Handle records the request, waits out the
 * delay, and either resets the connection or passes the chosen body to Respond, which cuts,
 * compresses and sends it. Handlers run on pool threads while the owner calls the accessors, so
 * the recorded requests and stored bodies share one mutex. Stop raises a flag that ends the waits
 * before the server thread is joined.
 */
#include "tests/peers/HttpPeer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace peers {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Upper limit for a stall_after hold; Wait ends it earlier when the peer stops.
constexpr auto kLongestStall = std::chrono::seconds(10);

// The sizes are compared first because std::equal gets no end for b. The casts matter too: tolower
// is undefined for a negative char.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

size_t NumberParam(const httplib::Request& request, const char* name, size_t fallback) {
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    size_t value = fallback;
    // from_chars leaves value alone when there are no leading digits or the number overflows, so
    // "size=abc" yields the fallback, while "size=12x" yields 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Gzip(const std::string& data) {
    z_stream stream{};
    // In zlib, 31 is the largest window size, 15, plus 16, which asks for a gzip header and
    // trailer instead of the zlib ones.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can complete; the
    // string is then trimmed to the bytes written.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The port of the socket's own end, or of the far end when `peer` is set. Gives -1 for a
// descriptor that is no socket, is not connected (for the far end) or belongs to another address
// family.
int LocalPort(int fd, bool peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int result = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                            : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (result != 0) return -1;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return -1;
}

// httplib gives a handler no socket: find the connection by its two ports and make it go away
// with a reset (linger 0), before any answer.
void ResetConnection(int serverPort, int clientPort) {
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return;
    while (dirent* entry = readdir(fds)) {
        int fd = -1;
        std::from_chars(entry->d_name, entry->d_name + std::strlen(entry->d_name), fd);
        // "." and ".." hold no number and leave fd at -1; dirfd is the descriptor of this very
        // listing.
        if (fd < 0 || fd == dirfd(fds)) continue;
        // Both ports must match. The listening socket has the server port but no far end, and a
        // client socket in this same process has the two ports swapped, so neither is hit.
        if (LocalPort(fd, false) != serverPort || LocalPort(fd, true) != clientPort) continue;
        const linger abortive{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        // Shut down but not closed: httplib still owns the descriptor, and closing it here could
        // let its number be reused under httplib. The linger setting takes effect at httplib's own
        // close.
        shutdown(fd, SHUT_RDWR);
    }
    closedir(fds);
}

// One range "a-b", "a-" or "-n" of a body of `size` bytes: offset and length, or nothing when the
// header is no single satisfiable range.
std::optional<std::pair<size_t, size_t>> ParseRange(const std::string& header, size_t size) {
    if (header.rfind("bytes=", 0) != 0 || header.find(',') != std::string::npos) return std::nullopt;
    const std::string spec = header.substr(6);
    const size_t dash = spec.find('-');
    if (dash == std::string::npos) return std::nullopt;
    size_t first = 0;
    // Without the test for 0, size - 1 would wrap around to the largest size_t.
    size_t last = size == 0 ? 0 : size - 1;
    const std::string from = spec.substr(0, dash);
    const std::string to = spec.substr(dash + 1);
    if (from.empty()) {
        size_t suffix = 0;
        std::from_chars(to.data(), to.data() + to.size(), suffix);
        if (suffix == 0 || size == 0) return std::nullopt;
        // A suffix longer than the body means the whole body: "-500" of 200 bytes gives first = 0.
        first = size - std::min(suffix, size);
    } else {
        std::from_chars(from.data(), from.data() + from.size(), first);
        if (!to.empty()) {
            std::from_chars(to.data(), to.data() + to.size(), last);
            // An end past the body is pulled back to its last byte: "2-100" of 10 bytes gives
            // first 2 and last 9, so the length is 8.
            last = std::min(last, size - 1);
        }
    }
    // With an empty body first >= size holds for each start, so no range can be satisfied.
    if (first >= size || last < first) return std::nullopt;
    return std::make_pair(first, last - first + 1);
}

}  // namespace

std::string PeerRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) return value;
    }
    return "";
}

bool PeerRequest::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return SameName(header.first, name); });
}

// Letters run from a to z and start over, so a byte follows from its offset alone: 28 bytes end in
// "zab".
std::string PatternBody(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
}

// State shared by the server's threads and the owner. The port and scheme are set before the
// server thread starts and are then only read; `stopping` is atomic because Wait polls it without
// the mutex.
struct HttpPeer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    std::string scheme;
    std::atomic<bool> stopping{false};
    // Guards `requests` and `bodies`.
    mutable std::mutex mutex;
    std::vector<PeerRequest> requests;
    std::map<std::string, std::string> bodies;  // served as they are, by path

    void Start(int workers);
    void Stop();
    void Handle(const httplib::Request& request, httplib::Response& response);
    void Record(const httplib::Request& request);
    std::string Body(const httplib::Request& request) const;
    // Waits up to `duration`; false when the peer is stopping.
    bool Wait(steady_clock::duration duration) const;
    void Respond(const httplib::Request& request, httplib::Response& response, std::string body);
};

void HttpPeer::Impl::Start(int workers) {
    // A worker stays with its connection, so delayed, stalled and kept-alive connections each use
    // one up; `workers` limits how many are served at once. httplib takes ownership of the pool.
    server->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
    // Set high so that httplib does not close a kept connection after a few requests.
    server->set_keep_alive_max_count(100000);
    server->set_payload_max_length(64 * 1024 * 1024);
    // httplib would cut the body to the Range itself; this peer answers ranges only when asked to.
    server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // Only the parsed ranges are removed. The Range header itself stays, and Respond reads it
        // for the range knob.
        const_cast<httplib::Request&>(request).ranges.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    server->Get(".*", handler)
        .Post(".*", handler)
        .Put(".*", handler)
        .Delete(".*", handler)
        .Patch(".*", handler);
    // Binding comes before the thread starts, so `port` is known to the caller and to Handle by
    // the time a request can arrive.
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("HttpPeer could not bind 127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    // httplib's stop() does nothing before the accept loop runs: a peer stopped at once would hang.
    const auto until = steady_clock::now() + std::chrono::seconds(5);
    while (!server->is_running() && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(1));
}

void HttpPeer::Impl::Stop() {
    // Must precede the join: the server thread ends only after its handlers do, and a handler
    // inside Wait leaves within about 5 ms of seeing the flag.
    stopping = true;
    server->stop();
    if (thread.joinable()) thread.join();
}

// Polls the flag in 5 ms steps. A zero duration skips the loop, so a request without a delay is
// not slowed.
bool HttpPeer::Impl::Wait(steady_clock::duration duration) const {
    const auto until = steady_clock::now() + duration;
    while (steady_clock::now() < until) {
        if (stopping) return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return !stopping;
}

void HttpPeer::Impl::Record(const httplib::Request& request) {
    // The copy is completed before the lock is taken, which keeps the lock to a single push_back.
    PeerRequest seen{request.method, request.target, request.path, {}, request.body};
    for (const auto& [key, value] : request.headers) seen.headers.emplace_back(key, value);
    std::lock_guard lock(mutex);
    requests.push_back(std::move(seen));
}

// The order sets the precedence: a body stored with ServeBody replaces "/headers" but not "/echo".
// Other paths get the pattern, which is empty without a size parameter.
std::string HttpPeer::Impl::Body(const httplib::Request& request) const {
    if (request.path == "/echo") return request.body;
    {
        std::lock_guard lock(mutex);
        if (const auto it = bodies.find(request.path); it != bodies.end()) return it->second;
    }
    if (request.path == "/headers") {
        std::string lines;
        for (const auto& [key, value] : request.headers) lines += key + ": " + value + "\n";
        return lines;
    }
    return PatternBody(NumberParam(request, "size", 0));
}

void HttpPeer::Impl::Handle(const httplib::Request& request, httplib::Response& response) {
    // Recorded before any delay or reset, so a test can see a request that is still waiting or
    // never gets an answer.
    Record(request);
    response.set_header("X-Peer-Method", request.method);
    if (request.has_param("close")) response.set_header("Connection", "close");
    if (!Wait(milliseconds(NumberParam(request, "delay_ms", 0)))) return;
    if (request.has_param("reset")) {
        // From the server's end the connection runs from `port` to the client's remote_port; that
        // pair identifies the socket.
        ResetConnection(port, request.remote_port);
        response.status = 500;
        return;
    }
    response.status = static_cast<int>(NumberParam(request, "status", 200));
    Respond(request, response, Body(request));
}

// The steps build on each other: the range is cut from the plain body, gzip compresses that part,
// and truncate or stall_after counts the bytes left after both. Content-Range thus refers to
// uncompressed bytes. A range answer also replaces the status set by Handle.
void HttpPeer::Impl::Respond(const httplib::Request& request, httplib::Response& response, std::string body) {
    if (request.has_param("range") && request.has_header("Range")) {
        const auto range = ParseRange(request.get_header_value("Range"), body.size());
        if (!range) {
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(body.size()));
            return;
        }
        response.status = 206;
        // The pair holds offset and length, while the header wants the last position: offset 2 and
        // length 8 of 10 bytes give "bytes 2-9/10".
        response.set_header("Content-Range", "bytes " + std::to_string(range->first) + "-" +
                                                 std::to_string(range->first + range->second - 1) + "/" +
                                                 std::to_string(body.size()));
        body = body.substr(range->first, range->second);
    }
    if (request.has_param("gzip")) {
        body = Gzip(body);
        response.set_header("Content-Encoding", "gzip");
    }
    // With both knobs present truncate supplies the number. With neither, the fallback equals the
    // body size and the answer is sent whole.
    const size_t sent =
        NumberParam(request, request.has_param("truncate") ? "truncate" : "stall_after", body.size());
    if (sent >= body.size()) {
        response.set_content(body, "application/octet-stream");
        return;
    }
    const bool stall = request.has_param("stall_after");
    // The provider runs after Respond has returned, so the lambda shares ownership of the body.
    auto shared = std::make_shared<std::string>(std::move(body));
    response.set_content_provider(
        shared->size(), "application/octet-stream",
        [this, shared, sent, stall](size_t offset, size_t, httplib::DataSink& sink) {
            // The full size is announced, but the first call writes only `sent` bytes. The next
            // call comes with offset == sent and falls through to the stall or the close; with
            // sent = 0 that happens on the first call.
            if (offset < sent) return sink.write(shared->data() + offset, sent - offset);
            if (stall) Wait(kLongestStall);
            return false;  // closes the connection mid-body
        });
}

HttpPeer::HttpPeer(int workers) : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
    impl_->scheme = "http";
    impl_->Start(workers);
}

HttpPeer::HttpPeer(const TlsFiles& tls, int workers) : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::SSLServer>(tls.certificatePath.c_str(), tls.keyPath.c_str());
    // SSLServer reports a bad certificate or key through is_valid rather than by throwing.
    if (!impl_->server->is_valid()) throw std::runtime_error("HttpPeer could not load its certificate");
    impl_->scheme = "https";
    impl_->Start(workers);
}

HttpPeer::~HttpPeer() {
    // The handlers hold a pointer to Impl, so the server must be stopped and its thread joined
    // before impl_ is destroyed.
    impl_->Stop();
}

int HttpPeer::port() const {
    return impl_->port;
}

std::string HttpPeer::Url(std::string_view pathAndQuery) const {
    return impl_->scheme + "://127.0.0.1:" + std::to_string(impl_->port) + std::string(pathAndQuery);
}

void HttpPeer::ServeBody(std::string path, std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->bodies[std::move(path)] = std::move(body);
}

std::vector<PeerRequest> HttpPeer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, which the caller can go through while new requests are being recorded.
    return impl_->requests;
}

size_t HttpPeer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

}  // namespace peers
