/*
 * Hands events from the I/O thread to the main thread through two batches: staging_, filled
 * without the lock, and published_, guarded by mutex_. Publish moves staged events across, and
 * Take swaps them out and advances the generation that paused transfers watch. Events address
 * their bytes by offset rather than pointer, so they stay valid when the vector grows or batches
 * merge.
 */
#include "netlib/src/EventQueue.h"

#include <utility>

namespace netlib {

void EventBatch::Append(HttpTransfer* transfer, uint64_t attempt, EventKind kind, int32_t value,
                        const char* data, size_t length) {
    const auto offset = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), data, data + length);
    bytes.push_back('\0');  // texts reach the host NUL-terminated
    events.push_back(Event{transfer, attempt, kind, value, offset, static_cast<uint32_t>(length)});
}

void EventBatch::AppendAll(const EventBatch& other) {
    // Room first, so that a failed allocation leaves this batch as it was.
    bytes.reserve(bytes.size() + other.bytes.size());
    events.reserve(events.size() + other.events.size());
    const auto shift = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    for (Event event : other.events) {
        // With 10 bytes already here, an event at offset 4 of the other batch moves to 14.
        event.offset += shift;
        events.push_back(event);
    }
}

void EventQueue::Publish() {
    if (staging_.Empty() && !stagedPause_) return;
    std::lock_guard lock(mutex_);
    if (published_.Empty()) {
        std::swap(published_, staging_);
    } else {
        // The last batch has not been taken yet. staging_ is cleared only after the merge, so a
        // failed allocation keeps its events for the next Publish.
        published_.AppendAll(staging_);
    }
    staging_.Clear();
    pausedWaiting_ = pausedWaiting_ || stagedPause_;
    stagedPause_ = false;
    hasEvents_.store(true, std::memory_order_release);
}

bool EventQueue::Take(EventBatch& batch) {
    // The swap below hands this emptied batch back as published_, so it must hold no old events.
    batch.Clear();
    if (!hasEvents_.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(mutex_);
    std::swap(batch, published_);
    hasEvents_.store(false, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    const bool paused = pausedWaiting_;
    pausedWaiting_ = false;
    return paused;
}

void EventQueue::Discard() {
    std::lock_guard lock(mutex_);
    lostDone_.store(false);
    staging_.Clear();
    published_.Clear();
    stagedPause_ = false;
    pausedWaiting_ = false;
    hasEvents_.store(false);
}

}  // namespace netlib
