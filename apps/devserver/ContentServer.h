#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/devserver/AnalyticsKnob.h"

#include "apps/devserver/ContentRoot.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace DevServer {

struct RangeRequest;

// What a path answers instead of its file, for the next `times` requests (-1: all of them).
struct PathFault {
    int status = 0;           // answer this status with an empty body
    double delaySeconds = 0;  // wait before answering
    bool reset = false;       // close the connection before any byte of the body
    long truncateAfter = -1;  // send this many bytes of the body, then close
    bool corrupt = false;     // flip the bytes of the body
    long stallAfter = -1;     // send this many bytes of the body, then wait stallSeconds before the rest
    double stallSeconds = 0;
    int times = -1;
};

struct RequestRecord {
    std::string method;
    std::string path;
    std::string range;  // the Range header, empty when none
};

// Serves a built content tree over HTTP: files, folders (200 with their index.html, 404 when
// missing), byte ranges answered here (cpp-httplib's own are not exact), fault knobs per path,
// and an analytics sink that keeps every body POSTed to it. Connections are served by a bounded
// pool with read and keep-alive time-outs; a connection that sends nothing is not accepted at all
// for a while, so idle sockets do not hold the workers.
class ContentServer {
public:
    static constexpr int kWorkers = 64;
    static constexpr std::size_t kMaxBodyBytes = 1 << 20;

    // Throws std::invalid_argument when the root is not an existing folder.
    explicit ContentServer(const std::filesystem::path& root);
    ~ContentServer();

    // Binds host:port (0: an ephemeral port) without sharing it; the bound port, or -1 (taken).
    int Bind(const std::string& host, int port);
    // Binds and serves on a thread; false when it cannot bind.
    bool Start(const std::string& host = "127.0.0.1", int port = 0);
    // Serves a bound server on the calling thread until stopped (the dev server's main).
    bool ServeForever();
    void Stop();
    int port() const { return port_; }
    // The HTTP server, for handlers of other methods (the file store's PUT).
    httplib::Server& http() { return *server_; }
    // "http://<host>:<port><path>", an IPv6 host in brackets.
    std::string Url(const std::string& path) const;

    // Asked first for every POST outside the knob's path; a route that returns true has answered it
    // (the API stand-in's /api/). Set before serving.
    using PostRoute = std::function<bool(const httplib::Request&, httplib::Response&)>;
    void SetPostRoute(PostRoute route) { postRoute_ = std::move(route); }

    // Also appends every analytics body, one a line, to this file; a POST that cannot be written
    // there is answered 500. Throws std::runtime_error when the file cannot be opened.
    void SetAnalyticsFile(const std::filesystem::path& file);
    void SetFault(const std::string& path, PathFault fault);
    // For every path that starts with `prefix` and has no fault of its own; the longest wins.
    void SetPrefixFault(const std::string& prefix, PathFault fault);
    void ClearFaults();
    // Answers the control endpoint (faults and the request log over HTTP, see docs/content-format.md);
    // off by default, when its paths are missing like any other.
    void EnableControl();
    // Also appends every request, one "METHOD PATH RANGE" a line, to this file. Throws
    // std::runtime_error when the file cannot be opened.
    void SetRequestLog(const std::filesystem::path& file);
    // The root is also served below these paths, as the content servers' bases are.
    static constexpr const char* kMounts[] = {"/hotfix", "/vantle_hotfix/local"};
    static constexpr const char* kControlPath = "/_devserver/";
    std::vector<RequestRecord> requests() const;
    std::vector<std::string> analyticsBodies() const;
    // Failures and delays of the analytics sink on request (also POST AnalyticsKnob::kControlPath).
    AnalyticsKnob& analyticsKnob() { return analyticsKnob_; }
    // The most GET requests that were being answered at the same time.
    int peakConcurrentGets() const;

private:
    void Configure();
    static bool RefusedPath(const httplib::Request& req, httplib::Response& res);
    static bool RefusedRangeHeader(const httplib::Request& req, const httplib::Response& res);
    void InstallControl();
    void InstallAnalytics();
    void InstallFiles();
    bool StoreAnalytics(const std::string& body);
    void Serve(const httplib::Request& req, httplib::Response& res);
    void Record(const httplib::Request& req);
    void CountGet(int change);
    bool TakeFault(const std::string& path, PathFault* fault);
    static void SendFile(const httplib::Request& req, httplib::Response& res,
                         const std::filesystem::path& file, const PathFault& fault);
    static void SendBody(const RangeRequest& range, httplib::Response& res, std::string body,
                         const PathFault& fault);

    ContentRoot root_;
    std::string host_ = "127.0.0.1";
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    int listenSocket_ = -1;  // the last socket cpp-httplib made to listen on
    int activeGets_ = 0;
    int peakGets_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, PathFault> faults_;
    std::map<std::string, PathFault> prefixFaults_;
    std::atomic<bool> controlEnabled_{false};
    std::ofstream requestLog_;
    std::vector<RequestRecord> requests_;
    std::vector<std::string> analytics_;
    std::ofstream analyticsFile_;
    AnalyticsKnob analyticsKnob_;
    PostRoute postRoute_;
};

}  // namespace DevServer
