// The contract that SlistQueue and DlistQueue share, run against both (and a plain link member).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "shell/foundation/DlistQueue.h"
#include "shell/foundation/SlistLinker.h"
#include "shell/foundation/SlistQueue.h"
#include "tests/foundation/ChainTestSupport.h"

namespace Orvane::List::Testing {
namespace {

struct DerivedNode : SNode {};

static_assert(SlistLinked<SNode> && SlistLinked<PlainSNode> && SlistLinked<SlistLinker>);
static_assert(DlistLinked<DNode> && !DlistLinked<SNode>);
// Its Next points to the base, so a queue of the derived type would hand out base pointers.
static_assert(!SlistLinked<DerivedNode>);
static_assert(sizeof(SlistLinker) == sizeof(void*));

template <typename Queue>
class ListQueueTest : public testing::Test {
  protected:
    using Node = std::remove_pointer_t<decltype(std::declval<Queue&>().Head)>;

    // Fills the queue with the named nodes, one PushTail each.
    void Fill(std::string_view names) {
        for (char name : names) {
            queue_.PushTail(nodes_[name]);
        }
    }

    Nodes<Node> nodes_;
    Queue queue_;
};

using Queues = testing::Types<SlistQueue<SNode>, SlistQueue<PlainSNode>, DlistQueue<DNode>>;
TYPED_TEST_SUITE(ListQueueTest, Queues);

TYPED_TEST(ListQueueTest, PushTailAppendsInOrder) {
    EXPECT_TRUE(this->queue_.IsEmpty());
    this->Fill("ABC");
    EXPECT_FALSE(this->queue_.IsEmpty());
    EXPECT_TRUE(Holds(this->queue_, "ABC"));
}

TYPED_TEST(ListQueueTest, PushHeadOnEmptySetsBothEnds) {
    this->queue_.PushHead(this->nodes_['A']);
    EXPECT_TRUE(Holds(this->queue_, "A"));
    this->queue_.PushTail(this->nodes_['B']);
    EXPECT_TRUE(Holds(this->queue_, "AB"));
}

TYPED_TEST(ListQueueTest, PushTailOfChainEndsItAtLast) {
    this->nodes_.Link("ABC");
    this->queue_.PushTail(this->nodes_['A'], this->nodes_['B']);
    EXPECT_TRUE(Holds(this->queue_, "AB"));
    this->queue_.PushTail(this->nodes_['D']);
    EXPECT_TRUE(Holds(this->queue_, "ABD"));
}

TYPED_TEST(ListQueueTest, PushHeadOfChainGoesInFront) {
    this->nodes_.Link("XY");
    this->queue_.PushHead(this->nodes_['X'], this->nodes_['Y']);
    EXPECT_TRUE(Holds(this->queue_, "XY"));
    this->nodes_.Link("AB");
    this->queue_.PushHead(this->nodes_['A'], this->nodes_['B']);
    EXPECT_TRUE(Holds(this->queue_, "ABXY"));
}

TYPED_TEST(ListQueueTest, PopHeadTakesAtMostCountAsOneChain) {
    struct Case {
        std::string_view filled;
        int count;
        std::string_view popped;
        std::string_view left;
    };
    const Case cases[] = {
        {"AB", 3, "AB", ""},   {"AB", 0, "A", "B"},   {"AB", -1, "A", "B"}, {"ABC", 1, "A", "BC"},
        {"ABC", 2, "AB", "C"}, {"ABC", 3, "ABC", ""}, {"A", 1, "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filled << " PopHead(" << c.count << ")");
        this->Fill(c.filled);
        EXPECT_EQ(Chain(this->queue_.PopHead(c.count)), c.popped);
        EXPECT_TRUE(Holds(this->queue_, c.left));
        // A queue emptied by the pop must take new nodes at both ends again.
        this->queue_.PushTail(this->nodes_['Z']);
        EXPECT_TRUE(Holds(this->queue_, std::string(c.left) + "Z"));
        (void)this->queue_.Flush();
    }
}

TYPED_TEST(ListQueueTest, PopHeadOnEmptyGivesNull) {
    EXPECT_EQ(this->queue_.PopHead(), nullptr);
    EXPECT_TRUE(Holds(this->queue_, ""));
}

TYPED_TEST(ListQueueTest, FlushHandsBackTheWholeChainAndEmpties) {
    this->Fill("ABC");
    EXPECT_EQ(Chain(this->queue_.Flush()), "ABC");
    EXPECT_TRUE(Holds(this->queue_, ""));
    EXPECT_EQ(this->queue_.Flush(), nullptr);
    this->queue_.PushTail(this->nodes_['D']);
    EXPECT_TRUE(Holds(this->queue_, "D"));
}

// The pools' pattern: take from the head, give back at the tail, so objects leave in release order.
TYPED_TEST(ListQueueTest, PoolRecyclesInReleaseOrder) {
    this->Fill("ABC");
    auto* taken = this->queue_.PopHead();
    auto* second = this->queue_.PopHead();
    ASSERT_TRUE(taken != nullptr && second != nullptr);
    this->queue_.PushTail(second);
    this->queue_.PushTail(taken);
    EXPECT_TRUE(Holds(this->queue_, "CBA"));
}

}  // namespace
}  // namespace Orvane::List::Testing
