#include "apps/devserver/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "apps/devserver/ByteRange.h"

namespace DevServer {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ContentTypeOf(const fs::path& path) {
    const std::string ext = path.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".html") return "text/html";
    if (ext == ".hash" || ext == ".txt") return "text/plain";
    return "application/octet-stream";
}

}  // namespace

ContentServer::ContentServer(fs::path root)
    : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {
    Install();
}

ContentServer::~ContentServer() {
    Stop();
}

void ContentServer::Install() {
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        std::lock_guard lock(mutex_);
        analytics_.push_back(req.body);
        if (!analyticsFile_.empty())
            std::ofstream(analyticsFile_, std::ios::binary | std::ios::app) << req.body << "\n";
        res.status = 200;
    });
}

int ContentServer::Bind(const std::string& host, int port) {
    port_ = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    return port_;
}

bool ContentServer::Start(const std::string& host, int port) {
    if (Bind(host, port) < 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_->is_running();
}

bool ContentServer::ServeForever() {
    return server_->listen_after_bind();
}

void ContentServer::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string ContentServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void ContentServer::SetAnalyticsFile(fs::path file) {
    std::lock_guard lock(mutex_);
    analyticsFile_ = std::move(file);
}

void ContentServer::SetFault(const std::string& path, PathFault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

void ContentServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<RequestRecord> ContentServer::requests() const {
    std::lock_guard lock(mutex_);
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
}

bool ContentServer::TakeFault(const std::string& path, PathFault* fault) {
    std::lock_guard lock(mutex_);
    const auto it = faults_.find(path);
    if (it == faults_.end() || it->second.times == 0) return false;
    *fault = it->second;
    if (it->second.times > 0) --it->second.times;
    return true;
}

fs::path ContentServer::Resolve(const std::string& path) const {
    // Segments of "." or ".." never reach the file system: nothing outside the root is served.
    fs::path resolved = root_;
    std::istringstream segments(path);
    for (std::string segment; std::getline(segments, segment, '/');) {
        if (segment.empty()) continue;
        if (segment == "." || segment == "..") return {};
        resolved /= segment;
    }
    return resolved;
}

void ContentServer::Serve(const httplib::Request& req, httplib::Response& res) {
    Record(req);
    CountGet(+1);
    struct Done {
        ContentServer* server;
        ~Done() { server->CountGet(-1); }
    } done{this};
    // Ranges are answered below; cpp-httplib would otherwise cut our answer again. The request
    // object is the server's own, not a const one, so clearing its parsed ranges is defined.
    const_cast<httplib::Request&>(req).ranges.clear();
    PathFault fault;
    const bool faulty = TakeFault(req.path, &fault);
    if (faulty && fault.delaySeconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(fault.delaySeconds));
    if (faulty && fault.status != 0) {
        res.status = fault.status;
        return;
    }
    fs::path file = Resolve(req.path);
    std::error_code ec;
    if (!file.empty() && fs::is_directory(file, ec)) {
        file /= "index.html";
        if (!fs::is_regular_file(file, ec)) return res.set_content("<!DOCTYPE html>\n", "text/html");
    }
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        res.status = 404;
        return;
    }
    res.set_header("Accept-Ranges", "bytes");
    res.set_header("Content-Type", ContentTypeOf(file));
    SendBody(req, res, ReadFile(file), faulty ? fault : PathFault{});
}

void ContentServer::SendBody(const httplib::Request& req, httplib::Response& res, std::string body,
                             const PathFault& fault) {
    const RangeRequest range = RangeRequest::Parse(req.get_header_value("Range"), body.size());
    if (range.kind == RangeRequest::Kind::Unsatisfiable) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(body.size()));
        return;
    }
    if (range.kind == RangeRequest::Kind::Partial) {
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(range.range.first) + "-" +
                                            std::to_string(range.range.last) + "/" +
                                            std::to_string(body.size()));
        body = body.substr(range.range.first, range.range.length());
    } else {
        res.status = 200;
    }
    if (fault.corrupt)
        for (char& c : body) c = static_cast<char>(~c);
    const std::string type = res.get_header_value("Content-Type");
    if (fault.stallAfter >= 0) {
        const auto first = std::min<std::size_t>(static_cast<std::size_t>(fault.stallAfter), body.size());
        const auto length = body.size();
        const auto stall = fault.stallSeconds;
        return res.set_content_provider(
            length, type.c_str(),
            [body = std::move(body), first, stall](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write(body.data(), first);
                std::this_thread::sleep_for(std::chrono::duration<double>(stall));
                sink.write(body.data() + first, body.size() - first);
                return true;
            });
    }
    if (!fault.reset && fault.truncateAfter < 0) return res.set_content(std::move(body), type.c_str());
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
