#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace netlib {

class HttpTransfer;

enum class EventKind : uint8_t { StartResponse, Header, Body, UploadWanted, Done };

struct Event {
    HttpTransfer* transfer;
    uint64_t attempt;
    EventKind kind;
    int32_t value;  // status, or the CURLcode of Done
    uint32_t offset;
    uint32_t length;
};

// One batch of events with the bytes they point into.
struct EventBatch {
    std::vector<Event> events;
    std::vector<char> bytes;

    void Clear() {
        events.clear();
        bytes.clear();
    }
    bool Empty() const { return events.empty(); }
    const char* Data(const Event& event) const { return bytes.data() + event.offset; }
    void Append(HttpTransfer* transfer, uint64_t attempt, EventKind kind, int32_t value, const char* data,
                size_t length);
    void AppendAll(const EventBatch& other);
};

// Events from the I/O thread to the thread that calls netlib_handle_response. The I/O thread stages
// what one round of libcurl produced without a lock and publishes it at once; the batches swap, so
// that all of them keep their capacity. Every take that found events starts a new generation: a
// transfer paused because too much of its data waited may go on when the generation moves on.
class EventQueue {
public:
    // I/O thread.
    void Stage(HttpTransfer* transfer, uint64_t attempt, EventKind kind, int32_t value, const char* data,
               size_t length) {
        staging_.Append(transfer, attempt, kind, value, data, length);
    }
    void NotePaused() { stagedPause_ = true; }
    // A Done event that could not be staged: its transfer holds the code (HttpTransfer::NoteLostDone).
    void NoteLostDone() { lostDone_.store(true); }
    // Main thread: true once after one or more NoteLostDone.
    bool TakeLostDone() { return lostDone_.load(std::memory_order_relaxed) && lostDone_.exchange(false); }
    void Publish();
    uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }

    // Main thread: swaps the published events into `batch`; true when a paused transfer waits for it.
    bool Take(EventBatch& batch);
    // Drops everything, staged or published; only while the I/O thread is stopped.
    void Discard();

    // Guards what a streamed upload shares between the two threads.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

private:
    EventBatch staging_;
    bool stagedPause_ = false;

    std::mutex mutex_;
    EventBatch published_;
    bool pausedWaiting_ = false;
    std::atomic<bool> hasEvents_{false};
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> lostDone_{false};
};

}  // namespace netlib
