#include <gtest/gtest.h>

#include <memory>

#include "engine/routine/AsyncOperation.h"

using namespace Engine;

namespace {

// A handler that keeps its own operation alive (the usual "call me back with the result" form)
// runs once and does not keep the operation after it finished.
TEST(AsyncOperationTest, ACompletedOperationLetsGoOfHandlersThatHoldIt) {
    auto operation = std::make_shared<AsyncOperation>();
    int calls = 0;
    operation->completed().Add([operation, &calls](AsyncOperation& done) {
        ++calls;
        EXPECT_EQ(&done, operation.get());
    });
    const std::weak_ptr<AsyncOperation> watch = operation;
    operation->Fail("gone");
    operation->Complete();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(operation->error(), "gone");
    operation.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
