#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "engine/routine/RoutineOperation.h"

namespace Engine {

// The value a started ValueRoutine<T> produced (see RoutineOperation for the rules).
template <typename T>
class RoutineResult final : public RoutineOperation {
public:
    // The value; rethrows the routine's exception (RoutineCancelled when it was stopped), and
    // throws std::logic_error while it still runs.
    const T& Get() const {
        ThrowUnlessSucceeded();
        return *value_;
    }

    void Succeed(T value) {
        if (isDone()) return;
        value_.emplace(std::move(value));
        MarkSucceeded();
    }

private:
    std::optional<T> value_;
};

template <typename T>
using RoutineResultPtr = std::shared_ptr<RoutineResult<T>>;

}  // namespace Engine
