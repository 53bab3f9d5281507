#pragma once

#include <cassert>

#include "shell/foundation/DlistNode.h"

namespace Orvane::List {

// Doubly linked queue that can also insert and unlink in the middle. Same contract as `SlistQueue`: only the
// ends are held, nothing is allocated, counted or owned, and `Prev` mirrors `Next` everywhere, with Head.Prev
// and Tail.Next null. Main thread only.
//
// A "chain" here is linked both ways already: first ... last through `Next` and back through `Prev`.
template <DlistLinked T>
class DlistQueue {
  public:
    T* Head = nullptr;  // first node, null exactly when Tail is null
    T* Tail = nullptr;  // last node

    DlistQueue() = default;
    // A copy would share the links of the original's nodes.
    DlistQueue(const DlistQueue&) = delete;
    DlistQueue& operator=(const DlistQueue&) = delete;

    bool IsEmpty() const { return Head == nullptr; }

    // Inserts the chain in front of `exist`, which must be in this queue; null `exist` means at the tail.
    void ChainBefore(T* first, T* last, T* exist) {
        assert(first != nullptr && last != nullptr);
        last->Next = exist;
        T* prev = nullptr;
        if (exist != nullptr) {
            prev = exist->Prev;
            exist->Prev = last;
        } else {
            prev = Tail;
            Tail = last;
        }
        first->Prev = prev;
        if (prev != nullptr) {
            prev->Next = first;
        } else {
            Head = first;
        }
    }

    // Inserts the chain behind `exist`, which must be in this queue; null `exist` means at the head.
    void ChainAfter(T* first, T* last, T* exist) {
        assert(first != nullptr && last != nullptr);
        first->Prev = exist;
        T* next = nullptr;
        if (exist != nullptr) {
            next = exist->Next;
            exist->Next = first;
        } else {
            next = Head;
            Head = first;
        }
        last->Next = next;
        if (next != nullptr) {
            next->Prev = last;
        } else {
            Tail = last;
        }
    }

    // Unlinks first ... last, which must be in this queue. The chain keeps its outer links (first.Prev,
    // last.Next) as they were.
    void Dechain(T* first, T* last) {
        assert(first != nullptr && last != nullptr);
        T* prev = first->Prev;
        T* next = last->Next;
        if (prev != nullptr) {
            prev->Next = next;
        } else {
            Head = next;
        }
        if (next != nullptr) {
            next->Prev = prev;
        } else {
            Tail = prev;
        }
    }
    void Dechain(T* exist) { Dechain(exist, exist); }

    void PushTail(T* first, T* last) { ChainBefore(first, last, nullptr); }
    void PushTail(T* node) { PushTail(node, node); }
    void PushHead(T* first, T* last) { ChainAfter(first, last, nullptr); }
    void PushHead(T* node) { PushHead(node, node); }

    // Takes up to `count` nodes from the head (0 or less counts as 1) as one chain in queue order, ended by a
    // null Next. Returns null when the queue is empty.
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
        if (Head != nullptr) {
            Head->Prev = nullptr;
        } else {
            Tail = nullptr;
        }
        cursor->Next = nullptr;
        return result;
    }

    // Takes up to `count` nodes from the tail. Returns the first node of the taken chain in queue order (it
    // runs on through `Next` to the old tail), not the old tail; null when the queue is empty.
    [[nodiscard]] T* PopTail(int count = 1) {
        if (IsEmpty()) {
            return nullptr;
        }
        T* cursor = Tail;
        for (; count > 1 && cursor->Prev != nullptr; --count) {
            cursor = cursor->Prev;
        }
        Tail = cursor->Prev;
        if (Tail != nullptr) {
            Tail->Next = nullptr;
        } else {
            Head = nullptr;
        }
        cursor->Prev = nullptr;
        return cursor;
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
