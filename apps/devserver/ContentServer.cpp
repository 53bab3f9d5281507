/*
 * Answers HTTP requests from a content root, with faults on demand and a sink for POST bodies. A
 * GET is recorded and counted, may take a fault, is resolved to a file and then goes out whole, as
 * a range or deliberately damaged. Handlers run on pool threads, so the request log, counters,
 * stored bodies and fault maps are shared under mutex_, which is not held during a fault's sleep
 * or while a file is read. Bind has to come before ServeForever, while Start does both on a thread
 * of its own.
 */
#include "apps/devserver/ContentServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "apps/devserver/ByteRange.h"
#include "apps/devserver/FaultSpec.h"

namespace DevServer {

namespace fs = std::filesystem;

namespace {

constexpr int kDeferAcceptSeconds = 10;  // a connection that sends nothing waits in the kernel
constexpr auto kReadTimeout = std::chrono::seconds(2);
constexpr auto kWriteTimeout = std::chrono::seconds(5);
constexpr int kKeepAliveSeconds = 2;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ContentTypeOf(const fs::path& path) {
    // The comparison is case-sensitive, so ".HTML" falls through to application/octet-stream.
    const std::string ext = path.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".html") return "text/html";
    if (ext == ".hash" || ext == ".txt") return "text/plain";
    return "application/octet-stream";
}

// Plain SO_REUSEADDR (restart over TIME_WAIT) and never SO_REUSEPORT, so a second server on a
// taken port fails to bind instead of sharing it.
void ListenSocketOptions(int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    setsockopt(socket, IPPROTO_TCP, TCP_DEFER_ACCEPT, &kDeferAcceptSeconds, sizeof(kDeferAcceptSeconds));
}

// cpp-httplib listens with a backlog of a few; silent connections waiting to be deferred would
// fill it, and the kernel would then hand them over at once.
void WidenBacklog(int socket) {
    // Calling listen again on a socket that already listens only changes its backlog.
    if (socket >= 0) listen(socket, SOMAXCONN);
}

// The validators an If-Range may name: a strong ETag and the Last-Modified date.
struct Validators {
    std::string etag;
    std::string lastModified;
};

Validators ValidatorsOf(const fs::path& file) {
    struct stat info {};
    // A failed stat leaves both validators empty. RangeApplies rejects an empty condition, so no
    // If-Range can match them.
    if (stat(file.c_str(), &info) != 0) return {};
    char date[64];
    tm utc{};
    gmtime_r(&info.st_mtime, &utc);
    std::strftime(date, sizeof(date), "%a, %d %b %Y %H:%M:%S GMT", &utc);
    std::ostringstream etag;
    // std::hex stays in force for both numbers: a file of 4096 bytes modified at 1700000000 gets
    // "6553f100-1000", quotes included.
    etag << '"' << std::hex << info.st_mtime << '-' << info.st_size << '"';
    return {etag.str(), date};
}

// A Range counts only without If-Range or when it names the current file (RFC 7233 3.2).
bool RangeApplies(const httplib::Request& req, const Validators& validators) {
    if (!req.has_header("If-Range")) return true;
    const std::string condition = req.get_header_value("If-Range");
    // Dates are compared as text: only the exact Last-Modified string matches, not a later date.
    return !condition.empty() && (condition == validators.etag || condition == validators.lastModified);
}

// The path below the root: a content server's base ("/hotfix", "/vantle_hotfix/local") taken off.
std::string ContentPath(const std::string& path) {
    // The mount must end at a slash or at the end of the path: /hotfix/a.json becomes /a.json and
    // /hotfix becomes /, but /hotfixes stays as it is.
    for (const std::string_view mount : ContentServer::kMounts)
        if (path.starts_with(mount) && (path.size() == mount.size() || path[mount.size()] == '/'))
            return path.size() == mount.size() ? "/" : path.substr(mount.size());
    return path;
}

std::string RecordLine(const RequestRecord& record) {
    return record.method + " " + record.path + (record.range.empty() ? "" : " " + record.range);
}

}  // namespace

ContentServer::ContentServer(const fs::path& root)
    : root_(root), server_(std::make_unique<httplib::Server>()) {
    Configure();
    // The control routes are installed first. cpp-httplib tries the handlers of a method in the
    // order they were added, so the ".*" patterns of the later two would otherwise take the
    // control paths.
    InstallControl();
    InstallAnalytics();
    InstallFiles();
}

ContentServer::~ContentServer() {
    // The serving thread uses this object, and destroying a std::thread that is still joinable
    // ends the program, so it is joined before the members go.
    Stop();
}

void ContentServer::Configure() {
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // This callback replaces the library's default socket options. It also keeps the descriptor,
    // which Bind needs to widen the backlog.
    server_->set_socket_options([this](int socket) {
        ListenSocketOptions(socket);
        listenSocket_ = socket;
    });
    server_->set_read_timeout(kReadTimeout);
    server_->set_write_timeout(kWriteTimeout);
    server_->set_keep_alive_timeout(kKeepAliveSeconds);
    server_->set_payload_max_length(kMaxBodyBytes);
    // Runs before routing, so a refused path gets its 400 without reaching Record or a route.
    server_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        return RefusedPath(req, res) ? httplib::Server::HandlerResponse::Handled
                                     : httplib::Server::HandlerResponse::Unhandled;
    });
    server_->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request& req, httplib::Response& res) {
            if (!RefusedRangeHeader(req, res)) return httplib::Server::HandlerResponse::Unhandled;
            // The library's 416 is still in the response. Serve does not set a status for a folder
            // without an index, so the 416 would stay there.
            res.status = 200;
            // The library refused the header before the pre-routing handler could run, so the path
            // check is repeated here.
            if (!RefusedPath(req, res)) Serve(req, res);
            return httplib::Server::HandlerResponse::Handled;
        }));
}

bool ContentServer::RefusedPath(const httplib::Request& req, httplib::Response& res) {
    if (!ContentRoot::HasControlBytes(req.path)) return false;
    res.status = 400;
    return true;
}

// cpp-httplib answers 416 by itself, before any handler, to a Range header its own pattern does
// not take (another case of the unit, empty list elements, an unknown unit...). Such a GET is
// answered here instead, with the header read by our parser, which ignores what RFC 7233 says
// to ignore. Our own 416 always carries Content-Range.
bool ContentServer::RefusedRangeHeader(const httplib::Request& req, const httplib::Response& res) {
    return res.status == 416 && !res.has_header("Content-Range") &&
           (req.method == "GET" || req.method == "HEAD");
}

void ContentServer::InstallControl() {
    const std::string faults = std::string(kControlPath) + "faults";
    const std::string requests = std::string(kControlPath) + "requests";
    server_->Post(faults, [this](const httplib::Request& req, httplib::Response& res) {
        // The routes exist from the start and the flag is read for each request, so control can be
        // enabled while the server is already running.
        if (!controlEnabled_) return void(res.status = 404);
        // The specs are collected before one is set, so a bad line answers 400 and leaves the
        // existing faults as they were.
        std::vector<FaultSpec> specs;
        try {
            std::istringstream lines(req.body);
            for (std::string line; std::getline(lines, line);)
                if (!line.empty()) specs.push_back(FaultSpec::Parse(line));
        } catch (const std::invalid_argument& e) {
            res.status = 400;
            return res.set_content(std::string(e.what()) + "\n", "text/plain");
        }
        for (FaultSpec& spec : specs) SetPrefixFault(spec.prefix, spec.fault);
        res.set_content("ok\n", "text/plain");
    });
    server_->Delete(faults, [this](const httplib::Request&, httplib::Response& res) {
        if (!controlEnabled_) return void(res.status = 404);
        ClearFaults();
        res.set_content("ok\n", "text/plain");
    });
    server_->Get(requests, [this](const httplib::Request&, httplib::Response& res) {
        if (!controlEnabled_) return void(res.status = 404);
        std::string text;
        // The local string named requests hides the method, hence this->. The method returns a
        // copy, so the lock is not held while the text is built.
        for (const RequestRecord& record : this->requests()) text += RecordLine(record) + "\n";
        res.set_content(text, "text/plain");
    });
}

void ContentServer::InstallAnalytics() {
    server_->Post(AnalyticsKnob::kControlPath, [this](const httplib::Request& req, httplib::Response& res) {
        try {
            // Parse runs before Set, so bad parameters leave the knob unchanged.
            analyticsKnob_.Set(AnalyticsKnob::Parse(req.params));
        } catch (const std::invalid_argument& e) {
            res.status = 400;
            res.set_content(e.what(), "text/plain");
        }
    });
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        // The route comes before the knob and the store: a POST it answers is recorded, but its
        // body is not kept and the analytics knob does not touch it.
        if (postRoute_ && postRoute_(req, res)) return;
        // A non-zero status is answered as it stands, and the body is then not stored.
        if (const int status = analyticsKnob_.Apply(); status != 0) {
            res.status = status;
            return;
        }
        res.status = StoreAnalytics(req.body) ? 200 : 500;
    });
}

void ContentServer::InstallFiles() {
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
}

bool ContentServer::StoreAnalytics(const std::string& body) {
    std::lock_guard lock(mutex_);
    // The flush makes a write error show up in this request and not in a later one. The body joins
    // analytics_ only after the write has succeeded, so a body answered with 500 is in neither
    // count nor list. Without an open file the body is kept in memory alone.
    if (analyticsFile_.is_open() && !(analyticsFile_ << body << "\n" << std::flush)) {
        analyticsFile_.clear();  // the next body may fit again
        return false;
    }
    analytics_.push_back(body);
    return true;
}

int ContentServer::Bind(const std::string& host, int port) {
    host_ = host;
    // bind_to_any_port returns the chosen port or -1, while bind_to_port returns a bool, so the
    // second is mapped to the same convention.
    port_ = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    // The library has already called listen with its own backlog during the bind, so the wider one
    // is set afterwards.
    if (port_ >= 0) WidenBacklog(listenSocket_);
    return port_;
}

bool ContentServer::Start(const std::string& host, int port) {
    if (Bind(host, port) < 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits up to 500 times 2 ms, about a second, for the new thread to enter its loop, so that a
    // true result means the server is running.
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_->is_running();
}

bool ContentServer::ServeForever() {
    return server_->listen_after_bind();
}

void ContentServer::Stop() {
    // The thread ends only when its listen loop does, so stop precedes join. After Bind alone, or
    // on a second call, there is no thread to join.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string ContentServer::Url(const std::string& path) const {
    const bool ipv6 = host_.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_) + path;
}

void ContentServer::SetAnalyticsFile(const fs::path& file) {
    std::lock_guard lock(mutex_);
    // Closing a stream that is not open sets its failbit, so the state is cleared before the open.
    // Append mode keeps what the file already holds.
    analyticsFile_.close();
    analyticsFile_.clear();
    analyticsFile_.open(file, std::ios::binary | std::ios::app);
    if (!analyticsFile_) throw std::runtime_error("Cannot open the analytics log " + file.string());
}

void ContentServer::SetFault(const std::string& path, PathFault fault) {
    std::lock_guard lock(mutex_);
    // A new fault replaces the old one for this path entirely, remaining times included; knobs are
    // not merged.
    faults_[path] = fault;
}

void ContentServer::SetPrefixFault(const std::string& prefix, PathFault fault) {
    std::lock_guard lock(mutex_);
    prefixFaults_[prefix] = fault;
}

void ContentServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
    prefixFaults_.clear();
}

void ContentServer::EnableControl() {
    controlEnabled_ = true;
}

void ContentServer::SetRequestLog(const fs::path& file) {
    std::lock_guard lock(mutex_);
    requestLog_.close();
    requestLog_.clear();
    requestLog_.open(file, std::ios::binary | std::ios::app);
    if (!requestLog_) throw std::runtime_error("Cannot open the request log " + file.string());
}

std::vector<RequestRecord> ContentServer::requests() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can walk it while workers go on recording.
    return requests_;
}

std::vector<std::string> ContentServer::analyticsBodies() const {
    std::lock_guard lock(mutex_);
    return analytics_;
}

int ContentServer::peakConcurrentGets() const {
    std::lock_guard lock(mutex_);
    return peakGets_;
}

void ContentServer::CountGet(int change) {
    std::lock_guard lock(mutex_);
    activeGets_ += change;
    peakGets_ = std::max(peakGets_, activeGets_);
}

void ContentServer::Record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    requests_.push_back({req.method, req.path, req.get_header_value("Range")});
    // Each line is flushed, so the log can be read while the server runs.
    if (requestLog_.is_open()) requestLog_ << RecordLine(requests_.back()) << "\n" << std::flush;
}

bool ContentServer::TakeFault(const std::string& path, PathFault* fault) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    // A fault that is used up stays in the map with times 0. It no longer counts as the path's
    // own, so a prefix fault can take over.
    if (it == faults_.end() || it->second.times == 0) {
        it = prefixFaults_.end();
        std::size_t longest = 0;
        // For /a/b/c, the prefix /a/b (4 characters) wins over /a (2). The comparison with >= also
        // lets an empty prefix match when nothing longer does.
        for (auto candidate = prefixFaults_.begin(); candidate != prefixFaults_.end(); ++candidate)
            if (candidate->second.times != 0 && path.starts_with(candidate->first) &&
                candidate->first.size() >= longest) {
                longest = candidate->first.size();
                it = candidate;
            }
        if (it == prefixFaults_.end()) return false;
    }
    *fault = it->second;
    // A negative count means no limit and is left alone. Choosing and decrementing happen under
    // one lock, so two requests cannot both take the last use.
    if (it->second.times > 0) --it->second.times;
    return true;
}

void ContentServer::Serve(const httplib::Request& req, httplib::Response& res) {
    Record(req);
    CountGet(+1);
    // The destructor runs on each return below, so the count taken above is given back exactly
    // once.
    struct Done {
        ContentServer* server;
        ~Done() { server->CountGet(-1); }
    } done{this};
    // Ranges are answered below; cpp-httplib would otherwise cut our answer again. The request
    // object is the server's own, not a const one, so clearing its parsed ranges is defined.
    const_cast<httplib::Request&>(req).ranges.clear();
    PathFault fault;
    // Faults are looked up by the path as requested, before the mount is taken off: a fault on
    // /a.json does not touch /hotfix/a.json.
    const bool faulty = TakeFault(req.path, &fault);
    if (faulty && fault.delaySeconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(fault.delaySeconds));
    // The delay has already passed, so delay and status combine. The knobs for the body have no
    // effect once a status is set.
    if (faulty && fault.status != 0) {
        res.status = fault.status;
        return;
    }
    const ContentRoot::Found found = root_.Find(ContentPath(req.path));
    if (found.kind == ContentRoot::Found::Kind::FolderWithoutIndex)
        return res.set_content("<!DOCTYPE html>\n", "text/html");
    if (found.kind == ContentRoot::Found::Kind::Missing) {
        res.status = 404;
        return;
    }
    SendFile(req, res, found.file, faulty ? fault : PathFault{});
}

void ContentServer::SendFile(const httplib::Request& req, httplib::Response& res, const fs::path& file,
                             const PathFault& fault) {
    const Validators validators = ValidatorsOf(file);
    res.set_header("Accept-Ranges", "bytes");
    res.set_header("ETag", validators.etag);
    res.set_header("Last-Modified", validators.lastModified);
    res.set_header("Content-Type", ContentTypeOf(file));
    std::string body = ReadFile(file);
    // A failed If-Range gives the default request, which is Whole, so the client gets the complete
    // current file.
    const RangeRequest range = RangeApplies(req, validators)
                                   ? RangeRequest::Parse(req.get_header_value("Range"), body.size())
                                   : RangeRequest{};
    // A slice goes as it is: cpp-httplib would otherwise compress it, and a compressed slice is
    // not the byte range asked for.
    if (range.kind != RangeRequest::Kind::Whole)
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    SendBody(range, res, std::move(body), fault);
}

void ContentServer::SendBody(const RangeRequest& range, httplib::Response& res, std::string body,
                             const PathFault& fault) {
    if (range.kind == RangeRequest::Kind::Unsatisfiable) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(body.size()));
        return;
    }
    if (range.kind == RangeRequest::Kind::Partial) {
        res.status = 206;
        // The header is built before the cut because it quotes the full size: bytes 10 to 19 of
        // 100 give "bytes 10-19/100" and a slice of 19 - 10 + 1 = 10 bytes.
        res.set_header("Content-Range", "bytes " + std::to_string(range.range.first) + "-" +
                                            std::to_string(range.range.last) + "/" +
                                            std::to_string(body.size()));
        body = body.substr(range.range.first, range.range.length());
    } else {
        res.status = 200;
    }
    // Inverting changes each byte but not the length (0x41 becomes 0xbe), so the headers still fit
    // the damaged body.
    if (fault.corrupt)
        for (char& c : body) c = static_cast<char>(~c);
    // Copied out because the calls below write the Content-Type header anew.
    const std::string type = res.get_header_value("Content-Type");
    // Stall is tested first, so it wins over reset and truncate in the same fault.
    if (fault.stallAfter >= 0) {
        const auto first = std::min<std::size_t>(static_cast<std::size_t>(fault.stallAfter), body.size());
        // Read before the call, since the lambda there moves the body away and the order in which
        // arguments are evaluated is not fixed.
        const auto length = body.size();
        const auto stall = fault.stallSeconds;
        return res.set_content_provider(
            length, type.c_str(),
            [body = std::move(body), first, stall](std::size_t, std::size_t, httplib::DataSink& sink) {
                // One call writes the entire body, so the offset and length parameters are not
                // needed.
                sink.write(body.data(), first);
                std::this_thread::sleep_for(std::chrono::duration<double>(stall));
                sink.write(body.data() + first, body.size() - first);
                return true;
            });
    }
    if (!fault.reset && fault.truncateAfter < 0) return res.set_content(std::move(body), type.c_str());
    // Reset counts as zero bytes and wins over truncateAfter. The announced length stays that of
    // the full body, which is how the client notices the cut: truncating 100 bytes after 10 sends
    // 10 under a Content-Length of 100.
    const auto sent =
        fault.reset ? 0 : std::min<std::size_t>(static_cast<std::size_t>(fault.truncateAfter), body.size());
    const auto length = body.size();
    res.set_content_provider(
        length, type.c_str(),
        [body = std::move(body), sent](std::size_t, std::size_t, httplib::DataSink& sink) {
            if (sent > 0) sink.write(body.data(), sent);
            return false;  // closes the connection with the body cut short
        });
}

}  // namespace DevServer
