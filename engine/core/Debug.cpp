/*
 * Carries a log line from its entry point through the type filter to the sinks on the calling
 * thread, then to the message event on the main thread. The sinks, filter and event live in one
 * lazily created state: the sink list is replaced whole under a mutex, and the filter is atomic.
 * Lines from other threads, and lines a handler writes while the event is being raised, travel
 * through MainThreadQueue and reach the handlers when it is drained.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/StackTrace.h"

namespace Engine {

namespace {

using SinkList = std::vector<std::shared_ptr<LogSink>>;

struct LogState {
    std::atomic<LogType> filter{LogType::Log};
    std::mutex sinksMutex;
    // Copy on write: a line takes a reference to the current list and writes without the lock.
    std::shared_ptr<const SinkList> sinks = std::make_shared<const SinkList>();
    Event<const std::string&, const std::string&, LogType> messageReceived;
};

// Never destroyed: lines may still be written by workers and static destructors at exit.
LogState& State() {
    static LogState* const state = new LogState;
    return *state;
}

std::shared_ptr<const SinkList> CurrentSinks() {
    LogState& state = State();
    const std::lock_guard lock(state.sinksMutex);
    return state.sinks;
}

template <typename Edit>
void EditSinks(Edit edit) {
    LogState& state = State();
    const std::lock_guard lock(state.sinksMutex);
    auto copy = std::make_shared<SinkList>(*state.sinks);
    edit(*copy);
    state.sinks = std::move(copy);
}

// Set while logMessageReceived runs on this thread: a line a handler writes is raised at the
// next drain instead of recursing into the handlers.
thread_local bool raisingMessage = false;

void RaiseMessageReceived(const std::string& message, const std::string& stackTrace, LogType type) {
    // The old value is put back rather than false, so a raise nested inside another leaves the
    // flag set for the outer one.
    const bool outer = std::exchange(raisingMessage, true);
    try {
        State().messageReceived.Invoke(message, stackTrace, type);
    } catch (const std::exception& e) {
        // The flag is still set here, so this line is posted and cannot re-enter the handler that
        // threw. Handlers after the throwing one miss the message, since the exception ends
        // Invoke.
        Debug::LogException(e);
    }
    raisingMessage = outer;
}

void PostMessageReceived(std::string_view message, std::string_view stackTrace, LogType type) {
    // The views are copied into strings because the caller's buffers may be gone when the queue is
    // drained.
    MainThreadQueue::Post([message = std::string(message), stackTrace = std::string(stackTrace), type] {
        RaiseMessageReceived(message, stackTrace, type);
    });
}

// "Outer::Inner::Name<A::B, 3>" -> "Name<A::B, 3>": the last "::" outside template arguments
// (and outside parentheses, as in "(anonymous namespace)::Name") ends the qualification.
std::string Unqualified(const std::string& name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        // For "A::B<C::D>" the colon at index 1 sets start to 3; the inner "::" is seen at depth 1
        // and ignored, which leaves "B<C::D>".
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message, {});
}

void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message, {});
}

// The traced entries check the filter first so that a dropped line costs no stack walk.
void Debug::LogError(std::string_view message) {
    if (IsLogTypeAllowed(LogType::Error)) Write(LogType::Error, message, StackTrace::Current(1));
}

void Debug::LogAssertion(std::string_view message) {
    if (IsLogTypeAllowed(LogType::Assert)) Write(LogType::Assert, message, StackTrace::Current(1));
}

void Debug::Assert(bool condition, std::string_view message) {
    if (!condition && IsLogTypeAllowed(LogType::Assert)) {
        Write(LogType::Assert, message, StackTrace::Current(1));
    }
}

void Debug::LogException(const std::exception& exception) {
    // typeid on a reference to a polymorphic type gives the thrown class, not std::exception.
    const std::string text =
        Unqualified(StackTrace::Demangle(typeid(exception).name())) + ": " + exception.what();
    const auto* engineException = dynamic_cast<const Exception*>(&exception);
    const std::string trace = engineException ? engineException->stackTrace() : StackTrace::Current(1);
    Write(LogType::Exception, text, trace);
}

void Debug::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    // A dropped line reaches neither the sinks nor the event.
    if (!IsLogTypeAllowed(type)) return;
    for (const auto& sink : *CurrentSinks()) sink->Write(type, message, stackTrace);
    // The event is raised directly only on the main thread and outside a running handler;
    // otherwise the line is posted.
    if (MainThreadQueue::IsMainThread() && !raisingMessage) {
        RaiseMessageReceived(std::string(message), std::string(stackTrace), type);
    } else {
        PostMessageReceived(message, stackTrace, type);
    }
}

void Debug::SetFilterLogType(LogType type) {
    // Relaxed order is enough: the filter is a single value that publishes no other data.
    State().filter.store(type, std::memory_order_relaxed);
}

LogType Debug::filterLogType() {
    return State().filter.load(std::memory_order_relaxed);
}

bool Debug::IsLogTypeAllowed(LogType type) {
    return type == LogType::Exception || LogTypeRank(type) >= LogTypeRank(filterLogType());
}

// The event has no lock of its own, so handlers must be added and removed on the main thread,
// where it is raised.
Event<const std::string&, const std::string&, LogType>& Debug::logMessageReceived() {
    return State().messageReceived;
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    // Duplicates are not checked: a sink added twice gets each line twice, and one RemoveSink call
    // takes out both entries.
    EditSinks([&](SinkList& sinks) { sinks.push_back(std::move(sink)); });
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    EditSinks([&](SinkList& sinks) { std::erase(sinks, sink); });
}

void Debug::ClearSinks() {
    EditSinks([](SinkList& sinks) { sinks.clear(); });
}

}  // namespace Engine
