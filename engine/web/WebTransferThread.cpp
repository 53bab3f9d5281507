#include "engine/web/WebTransferThread.h"

#include <stdexcept>
#include <utility>

#include "engine/core/WorkerPool.h"

namespace Engine {

namespace {

constexpr int kIdlePollMs = 1000;

// Runs the content step (decoding) off the transfer thread, so one big image does not hold up
// every other request; inline when the pool has already shut down.
void CompleteAndReport(std::shared_ptr<WebTransfer> transfer) {
    auto step = [transfer] {
        transfer->CompleteContent();
        transfer->NotifyFinished();
    };
    if (!WorkerPool::Shared().Submit(step)) step();
}

}  // namespace

WebTransferThread& WebTransferThread::Shared() {
    // Never destroyed, so that a request released during static destruction still finds it;
    // the guard stops the thread at exit. The guard makes the worker pool first, so the pool is
    // destroyed only after the thread that hands it finished transfers has stopped.
    static WebTransferThread* const instance = new WebTransferThread;
    struct StopAtExit {
        StopAtExit() { WorkerPool::Shared(); }
        ~StopAtExit() { instance->Stop(); }
    };
    static const StopAtExit guard;
    return *instance;
}

WebTransferThread::WebTransferThread() {
    // Counted and thread-safe; never paired with a cleanup, the process ends it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl could not create a multi handle");
    thread_ = std::thread([this] { Run(); });
}

void WebTransferThread::Start(std::shared_ptr<WebTransfer> transfer) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        starts_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
}

void WebTransferThread::Abort(const std::shared_ptr<WebTransfer>& transfer) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        aborts_.push_back(transfer);
    }
    curl_multi_wakeup(multi_);
}

void WebTransferThread::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
}

bool WebTransferThread::TakeCommands(std::vector<std::shared_ptr<WebTransfer>>& starts,
                                     std::vector<std::shared_ptr<WebTransfer>>& aborts) {
    starts.swap(starts_);
    aborts.swap(aborts_);
    return !stopping_;
}

void WebTransferThread::Run() {
    std::vector<std::shared_ptr<WebTransfer>> starts;
    std::vector<std::shared_ptr<WebTransfer>> aborts;
    while (true) {
        {
            const std::lock_guard lock(mutex_);
            if (!TakeCommands(starts, aborts)) break;
        }
        for (auto& transfer : starts) Add(std::move(transfer));
        for (const auto& transfer : aborts) {
            if (running_.contains(transfer->easy())) Finish(transfer->easy(), CURLE_OK, true);
        }
        starts.clear();
        aborts.clear();

        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        ReapFinished();
        curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
    }
    DropAll();
}

void WebTransferThread::Add(std::shared_ptr<WebTransfer> transfer) {
    CURL* const easy = transfer->easy();
    if (const CURLMcode code = curl_multi_add_handle(multi_, easy); code != CURLM_OK) {
        transfer->FinishTransport(CURLE_FAILED_INIT);
        CompleteAndReport(std::move(transfer));
        return;
    }
    running_.emplace(easy, std::move(transfer));
}

void WebTransferThread::Finish(CURL* easy, CURLcode code, bool aborted) {
    const auto it = running_.find(easy);
    if (it == running_.end()) return;
    std::shared_ptr<WebTransfer> transfer = std::move(it->second);
    running_.erase(it);
    curl_multi_remove_handle(multi_, easy);
    transfer->FinishTransport(code, aborted);
    CompleteAndReport(std::move(transfer));
}

void WebTransferThread::ReapFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result, false);
    }
}

void WebTransferThread::DropAll() {
    for (auto& [easy, transfer] : running_) curl_multi_remove_handle(multi_, easy);
    running_.clear();
}

}  // namespace Engine
