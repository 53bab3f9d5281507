#pragma once

#include <cassert>

#include "shell/foundation/SlistNode.h"

namespace Orvane::List {

// Singly linked queue over nodes that carry their own `Next`; every object pool is one. It holds only the two
// ends of the chain: it allocates nothing, counts nothing and never owns its nodes. Main thread only.
//
// A "chain" is a run first ... last already linked through `Next`; first and last may be the same node.
template <SlistLinked T>
class SlistQueue {
  public:
    T* Head = nullptr;  // first node, null exactly when Tail is null
    T* Tail = nullptr;  // last node, its Next is null

    SlistQueue() = default;
    // A copy would share the links of the original's nodes.
    SlistQueue(const SlistQueue&) = delete;
    SlistQueue& operator=(const SlistQueue&) = delete;

    bool IsEmpty() const { return Head == nullptr; }

    // Appends the chain; whatever last.Next pointed to is cut off.
    void PushTail(T* first, T* last) {
        assert(first != nullptr && last != nullptr);
        last->Next = nullptr;
        if (Tail != nullptr) {
            Tail->Next = first;
        } else {
            Head = first;
        }
        Tail = last;
    }
    void PushTail(T* node) { PushTail(node, node); }

    void PushHead(T* first, T* last) {
        assert(first != nullptr && last != nullptr);
        last->Next = Head;
        Head = first;
        if (Tail == nullptr) {
            Tail = last;
        }
    }
    void PushHead(T* node) { PushHead(node, node); }

    // Takes up to `count` nodes from the head (fewer if the queue runs out; 0 or less counts as 1) as one
    // chain in queue order, ended by a null Next. Returns null when the queue is empty.
    [[nodiscard]] T* PopHead(int count = 1) {
        if (IsEmpty()) {
            return nullptr;
        }
        T* result = Head;
        T* cursor = Head;
        for (; count > 1 && cursor->Next != nullptr; --count) {
            cursor = cursor->Next;
        }
        Head = cursor->Next;
        if (Head == nullptr) {
            Tail = nullptr;
        }
        cursor->Next = nullptr;
        return result;
    }

    // Empties the queue and hands back the whole chain, links intact.
    [[nodiscard]] T* Flush() {
        T* result = Head;
        Head = nullptr;
        Tail = nullptr;
        return result;
    }
};

}  // namespace Orvane::List
