#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell/foundation/DlistNode.h"
#include "shell/foundation/SlistNode.h"

// Named nodes and chain readers shared by the queue tests: a chain reads as the names of its nodes ("ABC").
namespace Orvane::List::Testing {

// What an element is besides a node: a polymorphic base, as the pooled requests have.
struct Named {
    virtual ~Named() = default;
    char name = '?';
};

struct SNode : Named, SlistNode<SNode> {};
struct DNode : Named, DlistNode<DNode> {};

// A hand-written link member instead of the base.
struct PlainSNode {
    char name = '?';
    PlainSNode* Next = nullptr;
};

// Nodes 'A' to 'Z', addressed by name.
template <typename T>
class Nodes {
  public:
    Nodes() : nodes_('Z' - 'A' + 1) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            nodes_[i].name = static_cast<char>('A' + i);
        }
    }
    T* operator[](char name) { return &nodes_.at(static_cast<std::size_t>(name - 'A')); }

    // Links the named nodes in order (Next, and Prev where the node has one); the outer links stay as they
    // are.
    void Link(std::string_view names) {
        for (std::size_t i = 1; i < names.size(); ++i) {
            T* prev = (*this)[names[i - 1]];
            T* next = (*this)[names[i]];
            prev->Next = next;
            if constexpr (DlistLinked<T>) {
                next->Prev = prev;
            }
        }
    }

  private:
    std::vector<T> nodes_;
};

// Names along Next from `first`; a walk longer than any test chain reads as a cycle.
template <typename T>
std::string Chain(const T* first) {
    constexpr std::size_t kLongest = 64;
    std::string names;
    for (const T* node = first; node != nullptr; node = node->Next) {
        if (names.size() == kLongest) {
            return names + "...(cycle)";
        }
        names += node->name;
    }
    return names;
}

// The queue holds exactly `expected` and its ends and back links agree with the chain.
template <typename Queue>
testing::AssertionResult Holds(const Queue& queue, std::string_view expected) {
    using Node = std::remove_pointer_t<decltype(queue.Head)>;
    if ((queue.Head == nullptr) != (queue.Tail == nullptr)) {
        return testing::AssertionFailure() << "only one of Head and Tail is null";
    }
    const std::string actual = Chain(queue.Head);
    if (actual != expected) {
        return testing::AssertionFailure() << "holds \"" << actual << "\", expected \"" << expected << "\"";
    }
    const Node* last = nullptr;
    for (const Node* node = queue.Head; node != nullptr; node = node->Next) {
        if constexpr (DlistLinked<Node>) {
            if (node->Prev != last) {
                return testing::AssertionFailure() << "Prev of " << node->name << " does not mirror Next";
            }
        }
        last = node;
    }
    if (queue.Tail != last) {
        return testing::AssertionFailure() << "Tail is not the last node of the chain";
    }
    return testing::AssertionSuccess();
}

}  // namespace Orvane::List::Testing
