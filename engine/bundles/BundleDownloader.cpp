/*
 * Downloads a list of bundles into the cache with a limited number of transfers, and reports one
 * result through the operation. StartNext fills the free slots, StartAttempt sends a request, and
 * OnFinished hands the received file to Settle, whose verdict returns through the main thread
 * queue to OnSettled. That either counts the bundle as done or goes through Retry to a new
 * attempt. Finish runs once, for success or failure. The object must be owned by a shared_ptr
 * before Start, because callbacks and Finish take references to it.
 */
#include "engine/bundles/BundleDownloader.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "engine/bundles/BundleFileHandler.h"
#include "engine/bundles/ContentExceptions.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorkerPool.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// The first byte of a "Content-Range: bytes first-last/length" answer.
std::optional<std::uint64_t> RangeStart(const std::optional<std::string>& header) {
    if (!header || !header->starts_with("bytes ")) return std::nullopt;
    std::uint64_t first = 0;
    const char* begin = header->data() + 6;
    const auto [end, ec] = std::from_chars(begin, header->data() + header->size(), first);
    if (ec != std::errc() || end == begin || *end != '-') return std::nullopt;
    return first;
}

void AppendFile(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::app);
    out << in.rdbuf();
    if (!out) throw std::runtime_error("Cannot write " + to.string());
}

}  // namespace

BundleDownloader::BundleDownloader(BundleCache cache, DownloadSettings settings, WebRequestOverride hook,
                                   std::vector<BundleInfo> bundles,
                                   std::shared_ptr<ContentOperation<bool>> operation)
    : cache_(std::move(cache)),
      settings_(settings),
      hook_(std::move(hook)),
      operation_(std::move(operation)) {
    // The job list is complete after this loop and must not grow later: StartAttempt computes
    // indices from addresses, and methods hold references to its elements.
    for (BundleInfo& bundle : bundles) {
        totalBytes_ += bundle.size;
        Job& job = jobs_.emplace_back();
        job.bundle = std::move(bundle);
    }
}

BundleDownloader::~BundleDownloader() = default;

void BundleDownloader::Start() {
    if (jobs_.empty()) return Finish(nullptr);
    StartNext();
}

std::uint64_t BundleDownloader::receivedBytes() const {
    std::uint64_t received = finishedBytes_;
    for (const Job& job : jobs_)
        if (job.request && !job.done) received += job.resumeFrom + job.request->downloadedBytes();
    // The sum can exceed the total when a server ignores the range: 300 bytes resumed plus a full
    // body of 1000 would show 1300 of 1000.
    return std::min(received, totalBytes_);
}

void BundleDownloader::StartNext() {
    // The finished_ flag is tested on every turn because StartAttempt calls Finish when a request
    // cannot be set up.
    while (!finished_ && inFlight_ < settings_.maxConcurrent && next_ < jobs_.size()) {
        ++inFlight_;
        StartAttempt(jobs_[next_++]);
    }
}

std::uint64_t BundleDownloader::PartialSize(const BundleInfo& bundle) const {
    std::error_code ec;
    const auto size = fs::file_size(cache_.PartialPath(bundle), ec);
    return ec ? 0 : size;
}

void BundleDownloader::StartAttempt(Job& job) {
    const auto index = static_cast<std::size_t>(&job - jobs_.data());
    try {
        fs::create_directories(cache_.PartialPath(job.bundle).parent_path());
        job.resumeFrom = PartialSize(job.bundle);
        // A partial file longer than the catalog's size cannot be the start of this bundle, so the
        // download begins again from zero.
        if (job.resumeFrom > job.bundle.size) {
            fs::remove(cache_.PartialPath(job.bundle));
            job.resumeFrom = 0;
        }
        job.request = WebRequest::Get(job.bundle.loadPath);
        // The hook runs before the range, timeout and handler are set, so those settings are
        // applied on top of its changes.
        if (hook_) hook_(*job.request);
        if (job.resumeFrom > 0)
            job.request->SetRequestHeader("Range", "bytes=" + std::to_string(job.resumeFrom) + "-");
        job.request->SetTimeout(settings_.timeoutSeconds);
        job.handler = std::make_shared<BundleFileHandler>(cache_.ReceivingPath(job.bundle));
        job.request->SetDownloadHandler(job.handler);
        // A strong reference would form a cycle from the job through its operation and callback
        // back to this object, and would keep it alive after its owner let go.
        std::weak_ptr<BundleDownloader> weak = weak_from_this();
        job.sending = job.request->SendWebRequest();
        job.sending->completed().Add([weak, index](AsyncOperation&) {
            if (const auto self = weak.lock()) self->OnFinished(index);
        });
    } catch (const std::exception& e) {
        // An exception while preparing or sending fails the whole download at once, without using
        // up retries.
        Finish(MakeOperationException("Download of bundle " + job.bundle.name + " could not start",
                                      std::make_exception_ptr(std::runtime_error(e.what()))));
    }
}

std::string BundleDownloader::KeepReceived(const BundleCache& cache, const BundleInfo& bundle,
                                           const Answer& answer) {
    const fs::path received = cache.ReceivingPath(bundle);
    const fs::path partial = cache.PartialPath(bundle);
    // Starts as the request's own error, so a transfer that was cut short has its bytes kept below
    // and is still reported as failed. The next attempt then resumes after them.
    std::string error = answer.error;
    if (answer.bodyUsable && answer.code == 200) {
        fs::rename(received, partial);  // the whole body from the start
    } else if (answer.bodyUsable && answer.code == 206 && answer.rangeFits) {
        AppendFile(received, partial);
    } else if (answer.bodyUsable && answer.code >= 200 && answer.code < 300) {
        error = "Unusable answer " + std::to_string(answer.code);
        fs::remove(partial);
    } else if (answer.code == 416) {
        fs::remove(partial);  // what we hold does not fit the file served now: start over
    }
    std::error_code ec;
    fs::remove(received, ec);
    return error;
}

BundleDownloader::Settled BundleDownloader::Settle(const BundleCache& cache, const BundleInfo& bundle,
                                                   const Answer& answer, const std::string& url) {
    // Exceptions from file work or from Commit become a message here, so none escapes into the
    // worker. The function is static and works on copies, which keeps it off the downloader's
    // members.
    try {
        if (const std::string error = KeepReceived(cache, bundle, answer); !error.empty())
            return {"Download of bundle " + bundle.name + " from " + url + " failed: " + error, error};
        cache.Commit(bundle);
        return {};
    } catch (const std::exception& e) {
        return {e.what(), {}};
    }
}

void BundleDownloader::OnFinished(std::size_t index) {
    Job& job = jobs_[index];
    if (finished_ || job.done) return;
    // Closing flushes the buffered bytes, which must be in the file before Settle renames or
    // appends it.
    job.handler->Close();
    const WebRequest& request = *job.request;
    const WebRequestResult result = request.result();
    Answer answer;
    answer.code = request.responseCode();
    answer.bodyUsable = result == WebRequestResult::Success || result == WebRequestResult::ConnectionError;
    // A missing or unreadable header gives an empty optional, which equals no number, so rangeFits
    // stays false.
    answer.rangeFits = RangeStart(request.GetResponseHeader("Content-Range")) == job.resumeFrom;
    answer.error = result == WebRequestResult::Success ? std::string() : request.error();
    std::weak_ptr<BundleDownloader> weak = weak_from_this();
    auto settle = [weak, index, cache = cache_, bundle = job.bundle, answer, url = request.url()] {
        const Settled settled = Settle(cache, bundle, answer, url);
        MainThreadQueue::Post([weak, index, settled] {
            if (const auto self = weak.lock()) self->OnSettled(index, settled);
        });
    };
    // When the pool does not accept the task, it runs right here. The verdict is posted to the
    // queue either way, so OnSettled is reached by the same route.
    if (!WorkerPool::Shared().Submit(settle)) settle();
    --inFlight_;  // the transfer is over: the next bundle need not wait for this one's hash
    StartNext();
}

void BundleDownloader::OnSettled(std::size_t index, const Settled& settled) {
    Job& job = jobs_[index];
    if (finished_ || job.done) return;
    if (!settled.message.empty()) {
        // OnFinished gave this transfer's slot back, so the retry takes one again, to be released
        // when the new attempt ends.
        ++inFlight_;
        return Retry(job, settled.message, settled.webError);
    }
    job.done = true;
    job.request.reset();
    job.sending.reset();
    // The bytes move from the running share to the finished share together with the done flag, so
    // receivedBytes counts them once.
    finishedBytes_ += job.bundle.size;
    if (++doneCount_ == jobs_.size()) Finish(nullptr);
}

void BundleDownloader::Retry(Job& job, const std::string& message, const std::string& webError) {
    // With maxRetries at 2, the first two failures raise attempt to 1 and 2 and start again; the
    // third makes it 3 and ends the download.
    if (++job.attempt <= settings_.maxRetries) return StartAttempt(job);
    Finish(MakeOperationException("Downloading bundles failed",
                                  std::make_exception_ptr(RemoteProviderException(message, webError))));
}

void BundleDownloader::Finish(std::exception_ptr failure) {
    if (finished_) return;
    // Set before the requests are released, so a completion or verdict arriving afterwards returns
    // early.
    finished_ = true;
    const auto keepAlive = shared_from_this();  // the operation's progress source may hold the last reference
    // Progress is taken while the requests still exist, since receivedBytes reads their counts. An
    // empty total reports 1.
    operation_->SetProgress(
        totalBytes_ ? static_cast<float>(receivedBytes()) / static_cast<float>(totalBytes_) : 1.0f);
    for (Job& job : jobs_) {  // releasing the last reference aborts what is still in flight
        job.sending.reset();
        job.request.reset();
    }
    operation_->SetProgressSource(nullptr);
    if (failure)
        operation_->FailWith(failure);
    else
        operation_->Succeed(true);
}

}  // namespace Engine
