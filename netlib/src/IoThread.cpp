#include "netlib/src/IoThread.h"

#include <pthread.h>

#include <algorithm>
#include <new>

#include "netlib/src/HttpTransfer.h"
#include "netlib/src/Logger.h"

namespace netlib {
namespace {

constexpr int kIdleWaitMs = 1000;
constexpr long kCachedConnections = 128;

}  // namespace

IoThread::~IoThread() {
    Stop();
}

bool IoThread::Start() {
    if (multi_ != nullptr) return true;
    multi_ = curl_multi_init();
    if (multi_ == nullptr) return false;
    // libcurl sizes its connection cache by the transfers in the multi handle right now; between two
    // attempts that count drops, and the cache would close connections that the next attempts want.
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kCachedConnections);
    stopping_ = false;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::exception&) {  // no thread, or no memory for its start
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
        return false;
    }
    return true;
}

void IoThread::Stop() {
    if (multi_ == nullptr) return;
    {
        std::lock_guard lock(commandMutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    commands_.clear();
    pendingWake_ = false;
    sleeping_ = false;
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
}

void IoThread::Submit(HttpTransfer* transfer) {
    {
        std::lock_guard lock(commandMutex_);
        commands_.push_back(Command{transfer, 0});
    }
    pendingWake_ = true;
}

void IoThread::Abort(HttpTransfer* transfer, uint64_t attempt) {
    {
        std::lock_guard lock(commandMutex_);
        commands_.push_back(Command{transfer, attempt});
    }
    pendingWake_ = true;
}

void IoThread::Resume() {
    resumeRequested_.store(true);
    pendingWake_ = true;
}

// The thread marks itself sleeping before it looks for work one last time, and this side publishes
// its work before it looks at the mark (a full fence on each side): either the thread sees the work,
// or this side sees it sleeping and wakes it. Without new work a Wake writes nothing shared.
void IoThread::Wake() {
    if (!pendingWake_) return;
    pendingWake_ = false;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (multi_ != nullptr && sleeping_.load()) curl_multi_wakeup(multi_);
}

void IoThread::Run() {
    pthread_setname_np(pthread_self(), "netlib-io");
    while (ApplyCommands()) {
        ResumePaused();
        int running = 0;
        curl_multi_perform(multi_, &running);
        CollectFinished();
        try {
            events_.Publish();
        } catch (const std::bad_alloc&) {
            // The staged events stay staged; the next round publishes them.
        }
        Sleep();
    }
    for (HttpTransfer* transfer : active_) curl_multi_remove_handle(multi_, transfer->Easy());
    active_.clear();
    events_.Discard();
}

bool IoThread::HasWork() {
    if (resumeRequested_.load()) return true;
    std::lock_guard lock(commandMutex_);
    return stopping_ || !commands_.empty();
}

void IoThread::Sleep() {
    sleeping_.store(true);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!HasWork()) curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
    sleeping_.store(false);
}

bool IoThread::ApplyCommands() {
    {
        std::lock_guard lock(commandMutex_);
        if (stopping_) return false;
        applying_.swap(commands_);
    }
    for (const Command& command : applying_) {
        HttpTransfer* transfer = command.transfer;
        const bool active = std::find(active_.begin(), active_.end(), transfer) != active_.end();
        if (command.attempt == 0) {
            if (active) continue;
            if (!ReserveActive()) {
                StageDone(transfer, CURLE_OUT_OF_MEMORY);
            } else if (curl_multi_add_handle(multi_, transfer->Easy()) == CURLM_OK) {
                active_.push_back(transfer);
            } else {
                StageDone(transfer, CURLE_FAILED_INIT);
            }
        } else if (active && transfer->Attempt() == command.attempt) {
            Remove(transfer, CURLE_ABORTED_BY_CALLBACK);
        }
    }
    applying_.clear();
    return true;
}

void IoThread::Remove(HttpTransfer* transfer, CURLcode code) {
    curl_multi_remove_handle(multi_, transfer->Easy());
    active_.erase(std::find(active_.begin(), active_.end(), transfer));
    StageDone(transfer, code);
}

bool IoThread::ReserveActive() noexcept {
    try {
        active_.reserve(active_.size() + 1);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A transfer's end must reach the main thread, or its request would wait for good: without memory
// for the event, the code goes on the transfer itself.
void IoThread::StageDone(HttpTransfer* transfer, CURLcode code) noexcept {
    try {
        events_.Stage(transfer, transfer->Attempt(), EventKind::Done, code, nullptr, 0);
    } catch (const std::bad_alloc&) {
        transfer->NoteLostDone(code);
        events_.NoteLostDone();
    }
}

void IoThread::CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        Remove(transfer, message->data.result);
    }
}

// Taking the events starts a new generation: transfers paused for a full queue may go on. A fed
// upload asks for the same.
void IoThread::ResumePaused() {
    const uint64_t generation = events_.Generation();
    const bool requested = resumeRequested_.load(std::memory_order_relaxed) &&
                           resumeRequested_.exchange(false, std::memory_order_acq_rel);
    if (!requested && generation == resumedGeneration_) return;
    resumedGeneration_ = generation;
    for (size_t i = 0; i < active_.size(); ++i) {
        HttpTransfer* transfer = active_[i];
        if (!transfer->paused) continue;
        transfer->paused = false;
        curl_easy_pause(transfer->Easy(), CURLPAUSE_CONT);
    }
}

}  // namespace netlib
