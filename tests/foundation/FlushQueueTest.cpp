// FlushQueue on one thread: order across chains and the idle mark.
#include <gtest/gtest.h>

#include "shell/foundation/FlushQueue.h"
#include "tests/foundation/ChainTestSupport.h"

namespace Orvane::List::Testing {
namespace {

// Follows FlushQueue through its states from a single thread: empty, marked idle, and holding
// chains. ChainQueue adds a run of linked nodes and returns true only when it replaces the idle
// mark, which tells the caller to wake the consumer. Flush takes everything at once, oldest first,
// and leaves the queue empty and unmarked.
class FlushQueueTest : public testing::Test {
  protected:
    SNode* Node(char name) { return nodes_[name]; }

    Nodes<SNode> nodes_;
    FlushQueue<SNode> queue_;
};

TEST_F(FlushQueueTest, FlushGivesEverythingOldestFirstThenNothing) {
    EXPECT_EQ(queue_.Flush(), nullptr);
    queue_.ChainQueue(Node('A'));
    nodes_.Link("BC");
    queue_.ChainQueue(Node('B'), Node('C'));
    queue_.ChainQueue(Node('D'));
    EXPECT_EQ(Chain(queue_.Flush()), "ABCD");
    EXPECT_EQ(queue_.Flush(), nullptr);
    // Flushed nodes go round again.
    queue_.ChainQueue(Node('D'));
    // D was queued before A this time, so "DA" shows that arrival decides the order and old links
    // do not.
    queue_.ChainQueue(Node('A'));
    EXPECT_EQ(Chain(queue_.Flush()), "DA");
}

TEST_F(FlushQueueTest, ChainEndsAtLastWhateverItsNextWas) {
    // B still points to C here, so queueing A..B has to cut that link or C would come out too.
    nodes_.Link("ABC");
    queue_.ChainQueue(Node('A'), Node('B'));
    EXPECT_EQ(Chain(queue_.Flush()), "AB");
}

TEST_F(FlushQueueTest, ChainQueueReportsNothingUnlessMarked) {
    EXPECT_FALSE(queue_.ChainQueue(Node('A')));
    EXPECT_FALSE(queue_.ChainQueue(Node('B')));
    EXPECT_FALSE(queue_.MarkEmpty());  // not empty
    // The refused MarkEmpty left no mark behind, so there is none to take back.
    EXPECT_FALSE(queue_.UnmarkEmpty());
    EXPECT_EQ(Chain(queue_.Flush()), "AB");
}

TEST_F(FlushQueueTest, FirstChainAfterMarkReportsTheWakeUp) {
    EXPECT_TRUE(queue_.MarkEmpty());
    EXPECT_FALSE(queue_.MarkEmpty());  // already marked
    nodes_.Link("AB");
    EXPECT_TRUE(queue_.ChainQueue(Node('A'), Node('B')));
    // The chain A..B has already used up the mark, so one idle period gives one wake-up report.
    EXPECT_FALSE(queue_.ChainQueue(Node('C')));
    // The mark is never handed out and does not survive the flush.
    EXPECT_EQ(Chain(queue_.Flush()), "ABC");
    EXPECT_FALSE(queue_.UnmarkEmpty());
    EXPECT_FALSE(queue_.ChainQueue(Node('D')));
    EXPECT_EQ(Chain(queue_.Flush()), "D");
}

TEST_F(FlushQueueTest, UnmarkTurnsIdleBackToEmpty) {
    ASSERT_TRUE(queue_.MarkEmpty());
    EXPECT_TRUE(queue_.UnmarkEmpty());
    EXPECT_FALSE(queue_.UnmarkEmpty());
    // With the mark taken back nobody is waiting, so this chain reports no wake-up.
    EXPECT_FALSE(queue_.ChainQueue(Node('A')));
    EXPECT_EQ(Chain(queue_.Flush()), "A");
}

TEST_F(FlushQueueTest, FlushOfIdleQueueGivesNothingAndClearsMark) {
    ASSERT_TRUE(queue_.MarkEmpty());
    // An idle queue reads as null, just like an empty one, and the flush itself removes the mark.
    EXPECT_EQ(queue_.Flush(), nullptr);
    EXPECT_FALSE(queue_.UnmarkEmpty());
    EXPECT_FALSE(queue_.ChainQueue(Node('A')));
    EXPECT_EQ(Chain(queue_.Flush()), "A");
}

}  // namespace
}  // namespace Orvane::List::Testing
