/*
 * Starts netlib for a test and drives it until the test's condition holds. Tasks that netlib
 * queues pass through a static callback to a worker thread, while Pump handles responses on the
 * thread that calls it. SetUp installs the callbacks before startup, and TearDown shuts netlib
 * down while the fixture's worker still exists. Log lines may come from several threads, so a
 * mutex guards them.
 */
#include "tests/netlib/NetlibFixture.h"

namespace netlib_test {

TaskWorker* TaskWorker::current_ = nullptr;

TaskWorker::TaskWorker() : thread_([this] { Run(); }) {
    current_ = this;
}

TaskWorker::~TaskWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    current_ = nullptr;
}

// The callback carries no context, so the worker is found through current_; with no worker alive
// the task runs at once on the caller's thread.
void TaskWorker::Queue(NetLibTask* task) {
    TaskWorker* worker = current_;
    if (worker == nullptr) {
        netlib_process_task(task);
        return;
    }
    {
        std::lock_guard lock(worker->mutex_);
        worker->tasks_.push_back(task);
    }
    worker->wake_.notify_one();
}

void TaskWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Tasks still queued at stop are run first: the loop ends on an empty queue, not on
        // stopping_ alone.
        if (tasks_.empty()) return;
        NetLibTask* task = tasks_.front();
        tasks_.pop_front();
        // Unlocked while the task runs, so Queue can add more, even from within the task.
        lock.unlock();
        netlib_process_task(task);
        lock.lock();
    }
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected, first difference at " << at;
}

uint64_t ParseMessageId(const uint8_t* data, int32_t bytes) {
    if (bytes < 8) return 0;
    uint64_t id = 0;
    // Starts at the most significant byte: 92 10 followed by six zeros gives 0x1092, which is
    // 4242.
    for (int i = 7; i >= 0; --i) id = (id << 8) | data[i];
    return id;
}

std::string Datagram(uint64_t id, const std::string& payload) {
    std::string datagram(8, '\0');
    for (int i = 0; i < 8; ++i) datagram[static_cast<size_t>(i)] = static_cast<char>((id >> (8 * i)) & 0xFF);
    return datagram + payload;
}

void NetlibTest::SetUp() {
    ASSERT_EQ(netlib_set_log_output_callback(this, &NetlibTest::CollectLog), NETLIB_OK);
    ASSERT_EQ(netlib_set_queue_task_callback(&TaskWorker::Queue), NETLIB_OK);
    ASSERT_EQ(netlib_set_parse_message_id_callback(&ParseMessageId), NETLIB_OK);
    ASSERT_TRUE(netlib_startup());
}

void NetlibTest::TearDown() {
    netlib_shutdown();
    netlib_set_log_output_callback(nullptr, nullptr);
}

// `done` is checked after each pass, on the calling thread; a limit of zero returns false without
// a pass.
bool NetlibTest::Pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        netlib_handle_response();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

std::vector<std::string> NetlibTest::LogLines() const {
    std::lock_guard lock(logMutex_);
    return logLines_;
}

void NetlibTest::CollectLog(void* context, const char* text, int32_t length) {
    auto* test = static_cast<NetlibTest*>(context);
    std::lock_guard lock(test->logMutex_);
    test->logLines_.emplace_back(text, static_cast<size_t>(length));
}

}  // namespace netlib_test
