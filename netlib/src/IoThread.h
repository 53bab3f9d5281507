#pragma once

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "netlib/src/EventQueue.h"

namespace netlib {

class HttpTransfer;

// netlib's own thread: drives libcurl's multi interface for every HTTP attempt. The main thread
// hands it prepared transfers and abort requests; it answers with events.
class IoThread {
public:
    IoThread() = default;
    ~IoThread();
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;

    bool Start();
    // Drops every transfer (no Done events) and joins the thread.
    void Stop();
    bool Running() const { return multi_ != nullptr; }

    // Main thread. Submit and Abort take effect at the next Wake.
    void Submit(HttpTransfer* transfer);
    void Abort(HttpTransfer* transfer, uint64_t attempt);
    // Paused transfers try again (their data was taken, or their upload fed).
    void Resume();
    void Wake();

    EventQueue& Events() { return events_; }

private:
    struct Command {
        HttpTransfer* transfer;
        uint64_t attempt;  // 0: submit
    };

    void Run();
    // Waits for sockets, commands or a resume.
    void Sleep();
    bool HasWork();
    bool ApplyCommands();
    // Takes the transfer out of libcurl and reports it done with `code`.
    void Remove(HttpTransfer* transfer, CURLcode code);
    void CollectFinished();
    bool ReserveActive() noexcept;
    void StageDone(HttpTransfer* transfer, CURLcode code) noexcept;
    void ResumePaused();

    CURLM* multi_ = nullptr;
    std::thread thread_;
    EventQueue events_;

    // The caller may call Wake in a tight loop: what it writes and what the I/O thread writes each
    // round live on lines of their own, so that neither slows the other down by sharing one.
    alignas(64) std::mutex commandMutex_;
    std::vector<Command> commands_;
    bool stopping_ = false;
    // Main thread only: something was submitted since the last Wake.
    bool pendingWake_ = false;
    alignas(64) std::atomic<bool> resumeRequested_{false};
    // Set while the thread waits in libcurl's poll: only then does it need a wake-up.
    alignas(64) std::atomic<bool> sleeping_{false};

    // I/O thread only.
    std::vector<Command> applying_;
    std::vector<HttpTransfer*> active_;
    uint64_t resumedGeneration_ = 0;
};

}  // namespace netlib
