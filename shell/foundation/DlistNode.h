#pragma once

#include <concepts>

#include "shell/foundation/SlistNode.h"

// Doubly linked nodes: everything of a singly linked node plus `Prev`. Like `SlistNode`, the CRTP base is one
// way to satisfy `DlistLinked`; a plain `Next`/`Prev` pair on the element serves as well.
namespace Orvane::List {

template <typename T>
concept DlistLinked = SlistLinked<T> && requires(T& node) {
    { node.Prev } -> std::same_as<T*&>;
};

template <typename T>
struct DlistNode : SlistNode<T> {
    T* Prev = nullptr;  // preceding node of the chain, null at its start
};

}  // namespace Orvane::List
