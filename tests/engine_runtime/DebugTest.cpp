/*
 * Checks the engine's logging: the filter by type, the stack traces, the text made from
 * exceptions, and the delivery of lines to sinks and handlers. A logged line goes to the sinks at
 * once on whichever thread logged it. Handlers run at once only for a line logged on the main
 * thread outside a handler; other lines wait in the main thread queue until it is drained. The
 * tests log through the public entry points and compare what a recording sink and a subscribed
 * handler received.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LogFixture.h"
#include "engine/core/Exception.h"

using Engine::Debug;
using Engine::LogType;
using Engine::MainThreadQueue;
using EngineRuntimeTests::LogFixture;

namespace Shell {
struct LuaException : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace Shell

namespace Other {
// Serves as a template argument, to show that a namespace inside the angle brackets is kept in the
// printed name.
struct Thing {};
}  // namespace Other

namespace Outer::Inner {
// Together with the other exception types here this covers the forms a type name can take: in a
// namespace, a template, nested in a class, global, and in an anonymous namespace.
template <typename T, int N>
struct Wrapper : std::logic_error {
    using std::logic_error::logic_error;
};
struct Holder {
    struct NestedError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
};
}  // namespace Outer::Inner

struct PlainError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace {
struct HiddenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace

// Outside any anonymous namespace so that dladdr (which sees exported symbols only) can name
// them in a stack trace; the empty asm keeps the logging call from becoming a tail jump.
[[gnu::noinline]] void LogErrorFromNamedCaller() {
    Debug::LogError("traced");
    asm volatile("");
}

// A function of its own gives the throw its own frame, which a trace can tell apart from the place
// that logs the exception.
[[gnu::noinline]] void ThrowEngineExceptionFromHere() {
    throw Engine::Exception("from deep inside");
}

// Taking the exception by reference keeps its dynamic type, which the logger needs to name it and
// to find a trace recorded at the throw.
[[gnu::noinline]] void LogExceptionFromNamedCaller(const std::exception& e) {
    Debug::LogException(e);
    asm volatile("");
}

namespace {

// The order matters: lines are logged in this order and compared as whole lists with the expected
// types.
const std::vector<LogType> kAllTypes{LogType::Log, LogType::Warning, LogType::Error, LogType::Assert,
                                     LogType::Exception};

// Logs one line of `type` through its public entry.
void LogOne(LogType type) {
    switch (type) {
        case LogType::Log:
            Debug::Log("line");
            break;
        case LogType::Warning:
            Debug::LogWarning("line");
            break;
        case LogType::Error:
            Debug::LogError("line");
            break;
        case LogType::Assert:
            // An assert line only comes from a failed condition, hence the constant false.
            Debug::Assert(false, "line");
            break;
        case LogType::Exception:
            Debug::LogException(std::runtime_error("line"));
            break;
    }
}

template <typename Thrown>
std::function<void()> Throwing(const char* what) {
    // Nothing is thrown until the returned function is called. It keeps the pointer and not the
    // text, so callers must pass a string that lives on, such as a literal.
    return [what] { throw Thrown(what); };
}

void LogCaught(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

class DebugTest : public LogFixture {};

TEST(LogTypeRankTest, RanksLogBelowWarningBelowErrorAndAssertBelowException) {
    // Error and Assert share rank 2, which is why a filter set to either one lets both through.
    const std::vector<std::pair<LogType, int>> ranks{{LogType::Log, 0},
                                                     {LogType::Warning, 1},
                                                     {LogType::Error, 2},
                                                     {LogType::Assert, 2},
                                                     {LogType::Exception, 3}};
    for (const auto& [type, rank] : ranks)
        EXPECT_EQ(Engine::LogTypeRank(type), rank) << Engine::LogTypeName(type);
}

TEST_F(DebugTest, FilterDropsLinesRankedBelowItButNeverExceptions) {
    struct Case {
        LogType filter;
        std::vector<LogType> passing;
    };
    const std::vector<Case> cases{
        {LogType::Log, kAllTypes},
        {LogType::Warning, {LogType::Warning, LogType::Error, LogType::Assert, LogType::Exception}},
        {LogType::Error, {LogType::Error, LogType::Assert, LogType::Exception}},
        {LogType::Assert, {LogType::Error, LogType::Assert, LogType::Exception}},
        {LogType::Exception, {LogType::Exception}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::LogTypeName(c.filter));
        // A new sink per filter holds only this round's lines, while the fixture's own sink goes
        // on collecting across rounds.
        auto sink = std::make_shared<EngineRuntimeTests::RecordingSink>();
        Debug::AddSink(sink);
        std::vector<LogType> raised;
        // The handler writes to a vector that lives for one round, so it has to be removed at the
        // end of the round.
        const auto token = Debug::logMessageReceived().Add(
            [&](const std::string&, const std::string&, LogType type) { raised.push_back(type); });
        Debug::SetFilterLogType(c.filter);
        EXPECT_EQ(Debug::filterLogType(), c.filter);
        // With the filter at Warning, rank 1, for example, only the Log line of rank 0 is dropped
        // and four lines arrive.
        for (LogType type : kAllTypes) LogOne(type);

        std::vector<LogType> written;
        for (const auto& line : sink->lines()) written.push_back(line.type);
        EXPECT_EQ(written, c.passing);
        EXPECT_EQ(raised, c.passing);
        for (LogType type : kAllTypes) {
            // The query must agree with what was really written, so that callers can ask before
            // they build a costly message.
            const bool passes = std::find(c.passing.begin(), c.passing.end(), type) != c.passing.end();
            EXPECT_EQ(Debug::IsLogTypeAllowed(type), passes) << Engine::LogTypeName(type);
        }
        Debug::logMessageReceived().Remove(token);
        Debug::RemoveSink(sink);
    }
}

TEST_F(DebugTest, OnlyErrorsAssertsAndExceptionsCarryAStackTrace) {
    for (LogType type : kAllTypes) LogOne(type);
    const auto lines = sink_->lines();
    ASSERT_EQ(lines.size(), kAllTypes.size());
    for (const auto& line : lines) {
        // Log and Warning lines must have an empty trace, not just a shorter one.
        const bool traced =
            line.type == LogType::Error || line.type == LogType::Assert || line.type == LogType::Exception;
        EXPECT_EQ(!line.stackTrace.empty(), traced) << Engine::LogTypeName(line.type);
    }
}

TEST_F(DebugTest, StackTraceStartsAtTheCallerOfTheLog) {
    LogErrorFromNamedCaller();
    const auto lines = sink_->linesOf(LogType::Error);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& trace = lines[0].stackTrace;
    // The trace has one frame per line, the innermost first. The logger's own frames must be left
    // out, so the first line already names the caller.
    const std::string firstFrame = trace.substr(0, trace.find('\n'));
    EXPECT_NE(firstFrame.find("LogErrorFromNamedCaller"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("Engine::Debug::"), std::string::npos) << trace;
}

TEST_F(DebugTest, ExceptionLinesNameTheDynamicTypeWithoutItsNamespaces) {
    // Only the qualifiers in front of the type's own name are dropped. Cutting at the last "::"
    // would turn the Wrapper case into "Thing, 3>", so the name has to be split outside the angle
    // brackets.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {Throwing<std::runtime_error>("boom"), "runtime_error: boom"},
        {Throwing<Shell::LuaException>("attempt to call a nil value"),
         "LuaException: attempt to call a nil value"},
        {Throwing<Outer::Inner::Wrapper<Other::Thing, 3>>("wrapped"), "Wrapper<Other::Thing, 3>: wrapped"},
        {Throwing<Outer::Inner::Holder::NestedError>("nested"), "NestedError: nested"},
        {Throwing<HiddenError>("hidden"), "HiddenError: hidden"},
        {Throwing<PlainError>("plain"), "PlainError: plain"},
        {Throwing<Engine::Exception>("engine"), "Exception: engine"},
    };
    for (const auto& c : cases) LogCaught(c.first);
    const auto lines = sink_->lines();
    ASSERT_EQ(lines.size(), cases.size());
    // Cases were logged in order, one line each, so line i belongs to case i. The size check above
    // ends the test before a missing line could be indexed.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(lines[i].type, LogType::Exception);
        EXPECT_EQ(lines[i].message, cases[i].second);
    }
}

TEST_F(DebugTest, EngineExceptionShowsWhereItWasThrownOthersWhereTheyWereLogged) {
    try {
        ThrowEngineExceptionFromHere();
    } catch (const std::exception& e) {
        // Logged after the stack has unwound, so the throwing function can only appear in the
        // trace if the exception recorded it when it was created.
        LogExceptionFromNamedCaller(e);
    }
    // Never thrown, and a standard exception records no trace, so the place of the log call is the
    // best there is to show.
    LogExceptionFromNamedCaller(std::runtime_error("plain"));
    const auto lines = sink_->linesOf(LogType::Exception);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].stackTrace.find("ThrowEngineExceptionFromHere"), std::string::npos)
        << lines[0].stackTrace;
    EXPECT_EQ(lines[0].stackTrace.find("LogExceptionFromNamedCaller"), std::string::npos)
        << lines[0].stackTrace;
    EXPECT_NE(lines[1].stackTrace.find("LogExceptionFromNamedCaller"), std::string::npos)
        << lines[1].stackTrace;
}

TEST_F(DebugTest, AssertLogsOnlyWhenTheConditionFails) {
    Debug::Assert(true, "holds");
    EXPECT_TRUE(sink_->lines().empty());
    // The passing assert above left the sink empty, so the single line found below comes from this
    // one.
    Debug::Assert(false, "broken invariant");
    const auto lines = sink_->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Assert);
    EXPECT_EQ(lines[0].message, "broken invariant");
}

TEST_F(DebugTest, LineFromAnotherThreadReachesSinksAtOnceAndHandlersOnTheMainThreadAtDrain) {
    std::vector<std::pair<std::string, std::thread::id>> raised;
    // The thread id is recorded with the message to prove where the handler ran, not just that it
    // ran.
    Debug::logMessageReceived().Add([&](const std::string& message, const std::string&, LogType) {
        raised.emplace_back(message, std::this_thread::get_id());
    });
    // Joining first makes sure the line has been logged before the checks, and that no other
    // thread touches the sink or the vector meanwhile.
    std::thread([] { Debug::LogWarning("from a worker"); }).join();

    EXPECT_EQ(sink_->lines().size(), 1u);
    EXPECT_TRUE(raised.empty());
    // Drain returns how many queued entries it ran, here the one warning.
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, "from a worker");
    EXPECT_EQ(raised[0].second, std::this_thread::get_id());
}

TEST_F(DebugTest, LineOnTheMainThreadIsRaisedAtOnceWithItsTypeAndTrace) {
    std::vector<std::tuple<std::string, std::string, LogType>> raised;
    Debug::logMessageReceived().Add([&](const std::string& message, const std::string& trace, LogType type) {
        raised.emplace_back(message, trace, type);
    });
    Debug::LogError("now");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(std::get<0>(raised[0]), "now");
    // Handlers get the same trace the sink got, not a second one captured later.
    EXPECT_EQ(std::get<1>(raised[0]), sink_->lines().at(0).stackTrace);
    EXPECT_EQ(std::get<2>(raised[0]), LogType::Error);
}

TEST_F(DebugTest, LineLoggedByAHandlerIsRaisedAtTheNextDrainNotRecursively) {
    std::vector<std::string> raised;
    Debug::logMessageReceived().Add([&](const std::string& message, const std::string&, LogType) {
        raised.push_back(message);
        // Logs on every call, so raising this line at once would recurse without end.
        Debug::Log("echo of " + message);
    });
    Debug::Log("first");
    EXPECT_EQ(raised, std::vector<std::string>{"first"});
    // The sink already has the echo although the handler has not been told of it yet.
    EXPECT_EQ(sink_->lines().size(), 2u);
    // Raising the echo makes the handler log once more, but that line waits for another drain. The
    // list therefore ends at two entries and the drain comes to an end.
    MainThreadQueue::Drain();
    EXPECT_EQ(raised, (std::vector<std::string>{"first", "echo of first"}));
}

TEST_F(DebugTest, HandlerThatThrowsDoesNotBreakTheCallerOfTheLog) {
    Debug::logMessageReceived().Add([](const std::string& message, const std::string&, LogType) {
        // Throws for this one message only, as the failure is itself logged and a handler that
        // threw for any line could fail again on that report.
        if (message == "trigger") throw std::runtime_error("handler failed");
    });
    EXPECT_NO_THROW(Debug::Log("trigger"));
    const auto exceptions = sink_->linesOf(LogType::Exception);
    // The exception is not swallowed: it turns into a line of its own, with the type name in front
    // as for any logged exception.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].message, "runtime_error: handler failed");
}

TEST_F(DebugTest, RemovedSinkGetsNoMoreLines) {
    auto other = std::make_shared<EngineRuntimeTests::RecordingSink>();
    Debug::AddSink(other);
    Debug::Log("both");
    // Removal goes by the same shared pointer that was added, and leaves the fixture's sink in
    // place to receive the second line.
    Debug::RemoveSink(other);
    Debug::Log("only the fixture's");
    EXPECT_EQ(other->lines().size(), 1u);
    EXPECT_EQ(sink_->lines().size(), 2u);
}

}  // namespace
