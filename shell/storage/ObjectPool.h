#pragma once

#include <concepts>

#include "scripting/lua/Pooled.h"
#include "shell/foundation/SlistQueue.h"

namespace SQLiteHelper {

template <typename Node>
class ObjectPool;

// Whether a pooled object sits idle in its pool. Its generation (Scripting::Pooled) counts the times it was
// given back, so a script's handle from before a release is refused instead of reaching the object's next
// user.
class PoolSlot : public Scripting::Pooled {
public:
    bool isPooled() const { return pooled_; }

private:
    template <typename Node>
    friend class ObjectPool;

    bool pooled_ = false;
};

// A class-wide pool of idle objects (an SlistQueue, unbounded). Objects leave in the order they came back.
// The pool owns what sits in it and deletes it at exit; a taken object belongs to the caller until given
// back. Main thread only.
template <typename Node>
class ObjectPool {
    static_assert(std::derived_from<Node, PoolSlot>);

public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() {
        while (Node* node = queue_.PopHead()) delete node;
    }

    // An idle object, or a new one when the pool is empty. T is the pool's element kind: a pool holds one
    // kind.
    template <typename T = Node>
    T* Take() {
        Node* node = queue_.PopHead();
        if (node == nullptr) return new T();
        node->pooled_ = false;
        return static_cast<T*>(node);
    }

    // False, and nothing changes, when the object is already in the pool: linking it in twice would make a
    // cycle that hands one object to two callers.
    bool Give(Node* node) {
        if (node->pooled_) return false;
        node->pooled_ = true;
        node->MarkReleased();
        queue_.PushTail(node);
        return true;
    }

private:
    Orvane::List::SlistQueue<Node> queue_;
};

}  // namespace SQLiteHelper
