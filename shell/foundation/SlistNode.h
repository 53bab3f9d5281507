#pragma once

#include <concepts>

// Node links of the intrusive queues.
//
// The queues ask only for a public `Next` member of type `T*` on the element (`SlistLinked`), so an element
// can be any class: a request that also derives from its own base, or a plain struct with a hand-written
// `Next`. `SlistNode<T>` is the convenient way to get that member: derive from it with the element itself as
// `T` (CRTP), which keeps `Next` typed as the element and needs no casts or virtual calls. The queues never
// allocate, own or count nodes; a node sits in at most one chain at a time, and nothing checks that.
namespace Orvane::List {

template <typename T>
concept SlistLinked = requires(T& node) {
    { node.Next } -> std::same_as<T*&>;
};

template <typename T>
struct SlistNode {
    T* Next = nullptr;  // following node of the chain, null at its end
};

}  // namespace Orvane::List
