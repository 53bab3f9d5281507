#pragma once

#include <atomic>
#include <cassert>
#include <concepts>

#include "shell/foundation/SlistNode.h"

namespace Orvane::List {

// Lock-free queue for many producers and one consumer that takes everything at once.
//
// Producers push reversed chains onto `Newest` with a compare-and-swap, so from `Newest` the links run newest
// to oldest; `Flush` swaps the whole stack out and turns it back into oldest-first order. A chain is linked
// before the swap that publishes it, and the swap is a sequentially consistent read-modify-write, which is
// the full barrier the consumer relies on to see those links. No lock, no allocation, no count.
//
// Threads: `ChainQueue` from any thread at any time; `Flush`, `MarkEmpty` and `UnmarkEmpty` from the one
// consumer only.
template <SlistLinked T>
requires std::default_initializable<T>
class FlushQueue {
  public:
    // Most recently queued node; null when nothing is queued, EmptyMark() when the consumer marked the queue
    // idle. Every access is sequentially consistent (the atomic's defaults): do not pass weaker orders.
    std::atomic<T*> Newest{nullptr};

    // The idle sentinel, one per element type, made on first use; never handed out, only compared.
    static T* EmptyMark() {
        static T mark;
        return &mark;
    }

    // Queues the chain first ... last (linked through Next). True when the consumer had marked the queue
    // idle, i.e. this caller is the one who must wake it.
    bool ChainQueue(T* first, T* last) {
        assert(first != nullptr && last != nullptr);
        last->Next = nullptr;
        Reverse(first, nullptr);
        T* seen = Newest.load();
        do {
            first->Next = seen;
        } while (!Newest.compare_exchange_weak(seen, last));
        return seen == EmptyMark();
    }
    bool ChainQueue(T* node) { return ChainQueue(node, node); }

    // Takes everything queued as one chain, oldest first, ended by a null Next; null when nothing was queued.
    // Also clears an idle mark.
    [[nodiscard]] T* Flush() { return Reverse(Newest.exchange(nullptr), EmptyMark()); }

    // Turns an empty queue into a marked-idle one; true when it did so.
    bool MarkEmpty() {
        T* expected = nullptr;
        return Newest.compare_exchange_strong(expected, EmptyMark());
    }

    // Turns a marked-idle queue back into an empty one; true when it did so.
    bool UnmarkEmpty() {
        T* expected = EmptyMark();
        return Newest.compare_exchange_strong(expected, nullptr);
    }

  private:
    // Reverses the run that starts at `node` and ends before null or `stop`. Returns the run's old last node,
    // now its first; `node` becomes the end, with a null Next.
    static T* Reverse(T* node, T* stop) {
        T* reversed = nullptr;
        while (node != nullptr && node != stop) {
            T* following = node->Next;
            node->Next = reversed;
            reversed = node;
            node = following;
        }
        return reversed;
    }
};

}  // namespace Orvane::List
