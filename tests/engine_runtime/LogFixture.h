#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "RecordingSink.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"

namespace EngineRuntimeTests {

// The test's thread is the main thread and every log line is recorded.
class LogFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::MainThreadQueue::BindMainThread();
        Engine::Debug::AddSink(sink_);
    }

    void TearDown() override {
        Engine::Debug::RemoveSink(sink_);
        Engine::Debug::logMessageReceived().Clear();
        Engine::MainThreadQueue::Clear();
    }

    std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
};

}  // namespace EngineRuntimeTests
