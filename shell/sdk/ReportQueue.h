#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace NimboSDK {

// Unbounded lock-free queue for many producers and one consumer, in one order across all
// producers: each Enqueue takes the next ticket (one fetch_add, the moment the item is queued)
// and items come out in ticket order. A per-producer queue would keep each thread's order only.
//
// The tickets index fixed-size segments linked in order. A producer writes its slot and then
// marks it ready; the consumer takes the slot of the oldest ticket once it is ready. While the
// producer of the oldest ticket is still writing, nothing can be taken yet (later tickets wait
// behind it, so the order holds). The consumer frees used segments once no producer is inside
// Enqueue, the only time none can still be walking them; under constant load they wait longer.
//
// Threads: Enqueue from any thread; TryDequeue and IsEmpty from the one consumer.
template <typename T, std::size_t SegmentSize = 256>
class ReportQueue {
public:
    ReportQueue() : head_(new Segment(0)), retired_(nullptr) { hint_.store(head_); }
    ~ReportQueue() {
        FreeRetired(retired_);
        while (head_ != nullptr) delete std::exchange(head_, head_->next.load());
    }
    ReportQueue(const ReportQueue&) = delete;
    ReportQueue& operator=(const ReportQueue&) = delete;

    // Queues the item; returns its ticket (0, 1, 2 ... in queueing order).
    std::uint64_t Enqueue(T item) {
        producers_.fetch_add(1);
        Segment* segment = hint_.load();  // loaded before the ticket: its base is at most our ticket
        const std::uint64_t ticket = tail_.fetch_add(1);
        while (segment->base + SegmentSize <= ticket) segment = NextOf(segment);
        AdvanceHint(segment);
        Slot& slot = segment->slots[ticket - segment->base];
        slot.value = std::move(item);
        slot.ready.store(true);
        producers_.fetch_sub(1);
        return ticket;
    }

    // The oldest item, when one is queued and its producer has finished writing it.
    std::optional<T> TryDequeue() {
        if (headTicket_ == head_->base + SegmentSize) {
            Segment* next = head_->next.load();
            if (next == nullptr) return std::nullopt;
            Retire(std::exchange(head_, next));
        }
        Slot& slot = head_->slots[headTicket_ - head_->base];
        if (!slot.ready.load()) return std::nullopt;
        std::optional<T> item(std::move(slot.value));
        slot.value = T{};
        ++headTicket_;
        ReclaimRetired();
        return item;
    }

    // True when no ticket past the consumer's has been taken.
    bool IsEmpty() const { return tail_.load() == headTicket_; }

private:
    struct Slot {
        std::atomic<bool> ready{false};
        T value{};
    };
    struct Segment {
        explicit Segment(std::uint64_t first) : base(first) {}
        const std::uint64_t base;
        std::array<Slot, SegmentSize> slots;
        std::atomic<Segment*> next{nullptr};
        Segment* retiredNext = nullptr;
    };

    // The segment after this one, made by whichever producer gets there first.
    static Segment* NextOf(Segment* segment) {
        Segment* next = segment->next.load();
        if (next != nullptr) return next;
        auto* made = new Segment(segment->base + SegmentSize);
        if (segment->next.compare_exchange_strong(next, made)) return made;
        delete made;
        return next;
    }

    // Later producers start their walk here; it only moves forward.
    void AdvanceHint(Segment* segment) {
        Segment* seen = hint_.load();
        while (seen->base < segment->base && !hint_.compare_exchange_weak(seen, segment)) {
        }
    }

    void Retire(Segment* segment) {
        segment->retiredNext = retired_;
        retired_ = segment;
    }

    // A retired segment is behind the hint, so only a producer already inside Enqueue can hold it.
    void ReclaimRetired() {
        if (retired_ == nullptr || producers_.load() != 0) return;
        FreeRetired(std::exchange(retired_, nullptr));
    }

    static void FreeRetired(Segment* first) {
        while (first != nullptr) delete std::exchange(first, first->retiredNext);
    }

    std::atomic<std::uint64_t> tail_{0};
    std::atomic<Segment*> hint_{nullptr};
    std::atomic<int> producers_{0};
    Segment* head_;          // consumer: the segment of headTicket_
    std::uint64_t headTicket_ = 0;
    Segment* retired_;       // consumer: used segments waiting for a quiet moment
};

}  // namespace NimboSDK
