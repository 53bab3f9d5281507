// What only the doubly linked queue does: pops from the tail, inserts and unlinks in the middle.
#include <gtest/gtest.h>

#include <string_view>

#include "shell/foundation/DlistQueue.h"
#include "tests/foundation/ChainTestSupport.h"

namespace Orvane::List::Testing {
namespace {

// Checks tail pops, inserts next to a given node and unlinking from the middle, on nodes named by
// letter. The fixture owns both the nodes and the queue, and the queue only links nodes, so one
// node can serve case after case. Table tests fill the queue, do one operation, compare the whole
// chain through Holds, and flush before the next case, since a node still queued must not be
// pushed again.
class DlistQueueTest : public testing::Test {
  protected:
    void Fill(std::string_view names) {
        for (char name : names) {
            queue_.PushTail(nodes_[name]);
        }
    }
    // Null for '-', the named node otherwise.
    DNode* Exist(char name) { return name == '-' ? nullptr : nodes_[name]; }

    Nodes<DNode> nodes_;
    DlistQueue<DNode> queue_;
};

TEST_F(DlistQueueTest, PopTailReturnsFirstNodeOfTakenChain) {
    struct Case {
        int count;
        std::string_view popped;
        std::string_view left;
    };
    // The count works as at least 1 and at most the queue's length: 0 still takes "C", and 5 takes
    // all three. The taken run keeps its queue order, so 2 gives "BC" and not "CB".
    const Case cases[] = {{2, "BC", "A"}, {0, "C", "AB"}, {1, "C", "AB"}, {3, "ABC", ""}, {5, "ABC", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ABC PopTail(" << c.count << ")");
        Fill("ABC");
        DNode* popped = queue_.PopTail(c.count);
        ASSERT_NE(popped, nullptr);
        // The popped chain must stand alone: with "BC" taken, B may no longer point back to A.
        EXPECT_EQ(popped->Prev, nullptr);
        EXPECT_EQ(Chain(popped), c.popped);
        EXPECT_TRUE(Holds(queue_, c.left));
        // A push after the pop shows that Tail was moved back, or cleared when nothing was left.
        queue_.PushTail(nodes_['Z']);
        EXPECT_TRUE(Holds(queue_, std::string(c.left) + "Z"));
        (void)queue_.Flush();
    }
}

TEST_F(DlistQueueTest, PopTailOnEmptyGivesNull) {
    EXPECT_EQ(queue_.PopTail(2), nullptr);
    EXPECT_TRUE(Holds(queue_, ""));
}

TEST_F(DlistQueueTest, PopHeadClearsPrevOfNewHead) {
    Fill("ABC");
    EXPECT_EQ(Chain(queue_.PopHead()), "A");
    EXPECT_EQ(nodes_['B']->Prev, nullptr);
    EXPECT_TRUE(Holds(queue_, "BC"));
}

TEST_F(DlistQueueTest, ChainGoesBeforeOrAfterExistingNode) {
    struct Case {
        bool before;
        char exist;  // '-' for null
        std::string_view result;
    };
    // A null neighbour means the far end: ChainBefore then appends, giving ABCXY, and ChainAfter
    // prepends, giving XYABC.
    const Case cases[] = {
        {true, 'A', "XYABC"},  {true, 'B', "AXYBC"},  {true, 'C', "ABXYC"},  {true, '-', "ABCXY"},
        {false, 'A', "AXYBC"}, {false, 'B', "ABXYC"}, {false, 'C', "ABCXY"}, {false, '-', "XYABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.before ? "ChainBefore " : "ChainAfter ") << c.exist);
        Fill("ABC");
        // The insert gets only the two ends, so the link between X and Y has to be in place
        // beforehand.
        nodes_.Link("XY");
        if (c.before) {
            queue_.ChainBefore(nodes_['X'], nodes_['Y'], Exist(c.exist));
        } else {
            queue_.ChainAfter(nodes_['X'], nodes_['Y'], Exist(c.exist));
        }
        EXPECT_TRUE(Holds(queue_, c.result));
        (void)queue_.Flush();
    }
}

TEST_F(DlistQueueTest, ChainIntoEmptyQueueSetsBothEnds) {
    nodes_.Link("XY");
    queue_.ChainBefore(nodes_['X'], nodes_['Y'], nullptr);
    EXPECT_TRUE(Holds(queue_, "XY"));
    (void)queue_.Flush();
    // X and Y are still linked to each other after the flush, so they go in again without another
    // Link.
    queue_.ChainAfter(nodes_['X'], nodes_['Y'], nullptr);
    EXPECT_TRUE(Holds(queue_, "XY"));
}

TEST_F(DlistQueueTest, DechainUnlinksAndLeavesOuterLinks) {
    struct Case {
        char first;
        char last;
        std::string_view left;
        char outerPrev;  // '-' for null
        char outerNext;
    };
    const Case cases[] = {
        {'A', 'A', "BCDE", '-', 'B'}, {'B', 'C', "ADE", 'A', 'D'},  {'D', 'E', "ABC", 'C', '-'},
        {'A', 'E', "", '-', '-'},     {'C', 'C', "ABDE", 'B', 'D'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Dechain " << c.first << ".." << c.last);
        Fill("ABCDE");
        queue_.Dechain(nodes_[c.first], nodes_[c.last]);
        EXPECT_TRUE(Holds(queue_, c.left));
        // The removed run still points at its old neighbours: after B..C is taken out, B's Prev is
        // A and C's Next is D, though the queue itself reads ADE.
        EXPECT_EQ(nodes_[c.first]->Prev, Exist(c.outerPrev));
        EXPECT_EQ(nodes_[c.last]->Next, Exist(c.outerNext));
        (void)queue_.Flush();
    }
}

TEST_F(DlistQueueTest, DechainOfOnlyNodeEmptiesQueue) {
    Fill("A");
    queue_.Dechain(nodes_['A']);
    EXPECT_TRUE(queue_.IsEmpty());
    EXPECT_TRUE(Holds(queue_, ""));
}

}  // namespace
}  // namespace Orvane::List::Testing
