#pragma once

#include <stdexcept>

#include "engine/bundles/ContentOperation.h"
#include "engine/routine/ValueRoutine.h"

namespace Engine {

// A content operation as a value routine, for routines that chain content work and for
// StartRoutine (what Lua waits for): its result, or a std::runtime_error whose message is the
// operation's whole error chain.
template <typename T>
ValueRoutine<T> Awaited(ContentHandle<T> operation) {
    co_await operation;
    if (operation->status() != OperationStatus::Succeeded) throw std::runtime_error(operation->error());
    co_return operation->result();
}

}  // namespace Engine
