#include "netlib/src/TaskRunner.h"

#include "netlib/src/Logger.h"

namespace netlib {

void TaskRunner::Queue(std::unique_ptr<NetLibTask> task) {
    const NetLibQueueTaskFunc queue = queue_.load();
    if (queue == nullptr) {
        Process(task.release());
        return;
    }
    queue(task.release());
}

void TaskRunner::Process(NetLibTask* task) {
    if (task == nullptr || task->magic != NetLibTask::kLive) {
        Log(NetLibLogType::State, NetLibLogLevel::Error, "not a task");
        return;
    }
    std::unique_ptr<NetLibTask> owned(task);
    owned->magic = 0;  // a task runs once, even when the host hands it back twice
    owned->Run();
}

}  // namespace netlib
