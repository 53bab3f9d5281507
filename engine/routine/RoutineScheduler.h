#pragma once

#include <memory>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/routine/Routine.h"

namespace Engine {

// Runs routines on the main thread: each starts at once and runs to its first wait; Tick
// resumes those whose wait is over. A routine whose owner died is stopped; an exception
// escaping a routine is logged and ends that routine only.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // owner identifies the object the routine belongs to (null for the engine); ownerToken is
    // its life token, so that a dead owner's routines never resume.
    RoutineHandle Start(Routine routine, const void* owner, LifeTokenPtr ownerToken);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t count() const { return tasks_.size(); }

    void Tick();
    void Clear();

private:
    void Resume(RoutineTask& task);
    bool IsReady(const RoutineTask& task) const;
    void Reap();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextId_ = 0;
    bool ticking_ = false;
};

}  // namespace Engine
