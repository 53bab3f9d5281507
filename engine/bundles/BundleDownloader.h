#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/BundleCache.h"
#include "engine/bundles/ContentOperation.h"

namespace Engine {

class WebRequest;
class BundleFileHandler;
class WebRequestAsyncOperation;

// Called with every request before it is sent; it may change URL and headers. A retry makes a
// new request from the original (placeholder) URL and calls it again.
using WebRequestOverride = std::function<void(WebRequest&)>;

struct DownloadSettings {
    int maxConcurrent = 4;
    int maxRetries = 2;  // further attempts per bundle after the first
    double timeoutSeconds = 60;
};

// Fetches remote bundles into the cache: at most maxConcurrent in flight, retries, resumption by
// range from what an earlier attempt (or run) received, verification before the rename into
// place. Completes its operation once all are cached, fails it at the first bundle out of tries.
// What an attempt received is folded into the partial file, hashed and renamed on a worker of
// the shared pool while the next transfer starts; the outcome comes back on the main thread.
class BundleDownloader : public std::enable_shared_from_this<BundleDownloader> {
public:
    BundleDownloader(BundleCache cache, DownloadSettings settings, WebRequestOverride hook,
                     std::vector<BundleInfo> bundles, std::shared_ptr<ContentOperation<bool>> operation);
    ~BundleDownloader();

    void Start();
    std::uint64_t totalBytes() const { return totalBytes_; }
    std::uint64_t receivedBytes() const;

private:
    struct Job {
        BundleInfo bundle;
        int attempt = 0;
        std::uint64_t resumeFrom = 0;
        std::shared_ptr<WebRequest> request;
        std::shared_ptr<WebRequestAsyncOperation> sending;  // holds the request while in flight
        std::shared_ptr<BundleFileHandler> handler;
        bool done = false;
    };

    // An attempt's answer as the worker needs it (the request itself stays on the main thread).
    struct Answer {
        long code = 0;
        bool bodyUsable = false;
        bool rangeFits = false;  // a 206 that starts where we asked
        std::string error;       // the request's error, empty on success
    };
    // The worker's verdict: retry with this message and web error, or cached when both are empty.
    struct Settled {
        std::string message;
        std::string webError;
    };

    void StartNext();
    void StartAttempt(Job& job);
    void OnFinished(std::size_t index);
    void OnSettled(std::size_t index, const Settled& settled);
    // Folds the attempt's bytes into the partial file; returns the error text, empty when the
    // answer (possibly cut short) carried usable bytes. Off the main thread.
    static std::string KeepReceived(const BundleCache& cache, const BundleInfo& bundle, const Answer& answer);
    static Settled Settle(const BundleCache& cache, const BundleInfo& bundle, const Answer& answer,
                          const std::string& url);
    void Retry(Job& job, const std::string& message, const std::string& webError);
    void Finish(std::exception_ptr failure);
    std::uint64_t PartialSize(const BundleInfo& bundle) const;

    BundleCache cache_;
    DownloadSettings settings_;
    WebRequestOverride hook_;
    std::vector<Job> jobs_;
    std::size_t next_ = 0;
    int inFlight_ = 0;  // transfers running; a finished one is settled beside them
    std::size_t doneCount_ = 0;
    std::uint64_t totalBytes_ = 0;
    std::uint64_t finishedBytes_ = 0;
    bool finished_ = false;
    std::shared_ptr<ContentOperation<bool>> operation_;
};

}  // namespace Engine
