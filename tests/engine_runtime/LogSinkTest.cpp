/*
 * Runs the console and file log sinks against real streams and compares the exact bytes they
 * produce. Console output goes to temporary files for the redirected case and to a pseudo-terminal
 * for the coloured one, since the sink chooses by the kind of stream it gets. The file tests read
 * the log back from disk to check appending, folder creation, whole lines under concurrent writers
 * and the error for an impossible path.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/core/ConsoleSink.h"
#include "engine/core/Exception.h"
#include "engine/core/FileSink.h"
#include "engine/core/FileUtil.h"

using Engine::ConsoleSink;
using Engine::FileSink;
using Engine::LogType;

namespace {

// Reads back a stream that was just written. The rewind is required between writing and reading
// the same stream, and it also moves to the start; the loop ends when fread returns 0.
std::string ContentOf(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
    return text;
}

// unique_ptr does not call its deleter for a null pointer, so a failed tmpfile or fdopen never
// reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A pseudo-terminal: what the sink writes to `terminal` is read back from the master side.
class PseudoTerminal {
  public:
    // A failure at any step leaves terminal_ null, which callers test before use. O_NOCTTY keeps
    // the new terminal from becoming the controlling terminal of the test process.
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const int slave = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave >= 0) terminal_.reset(fdopen(slave, "w"));
    }
    // The terminal side closes first, so anything still buffered is flushed while the master is
    // open to take it.
    ~PseudoTerminal() {
        terminal_.reset();
        if (master_ >= 0) ::close(master_);
    }
    std::FILE* terminal() const { return terminal_.get(); }

    // Whatever has arrived, waiting a little for the first bytes.
    std::string ReadAvailable() const {
        std::string text;
        pollfd poller{master_, POLLIN, 0};
        char buffer[512];
        // Allows 2000 ms for the first bytes, then treats 50 ms of silence as the end. A terminal
        // gives no end-of-file while its other side is open, so the timeout is what stops the
        // loop.
        while (::poll(&poller, 1, text.empty() ? 2000 : 50) > 0) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

  private:
    int master_ = -1;
    File terminal_;
};

TEST(ConsoleSinkTest, PlainLinesGoToOutWarningsAndWorseToErrWithoutColourWhenRedirected) {
    struct Case {
        LogType type;
        bool toErr;
        std::string text;
    };
    const std::vector<Case> cases{
        {LogType::Log, false, "[Log] hello\n"},
        {LogType::Warning, true, "[Warning] hello\n"},
        {LogType::Error, true, "[Error] hello\n  at f (m+0x1)\n"},
        {LogType::Assert, true, "[Assert] hello\n  at f (m+0x1)\n"},
        {LogType::Exception, true, "[Exception] hello\n  at f (m+0x1)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::LogTypeName(c.type));
        const File out(std::tmpfile());
        const File err(std::tmpfile());
        ASSERT_TRUE(out && err);
        ConsoleSink sink(out.get(), err.get());
        // Only the three severe types are given a trace. It has no final newline here, yet the
        // expected text ends with one, so the sink must add it.
        const bool traced = c.type != LogType::Log && c.type != LogType::Warning;
        sink.Write(c.type, "hello", traced ? "  at f (m+0x1)" : "");
        EXPECT_EQ(ContentOf(c.toErr ? err.get() : out.get()), c.text);
        // The other stream must stay empty, which catches a line written to both.
        EXPECT_EQ(ContentOf(c.toErr ? out.get() : err.get()), "");
    }
}

TEST(ConsoleSinkTest, ColoursWarningsAndErrorsOnATerminalButNotPlainLines) {
    // Code 33 is yellow, 31 is red and 0 resets. The reset belongs before the newline, so the
    // colour does not run into the next line.
    const std::vector<std::pair<LogType, std::string>> cases{
        {LogType::Log, "[Log] plain"},
        {LogType::Warning, "\033[33m[Warning] plain\033[0m"},
        {LogType::Error, "\033[31m[Error] plain\033[0m"},
        {LogType::Exception, "\033[31m[Exception] plain\033[0m"},
    };
    for (const auto& [type, expected] : cases) {
        PseudoTerminal pty;
        if (pty.terminal() == nullptr) GTEST_SKIP() << "no pseudo-terminal on this machine";
        // One terminal serves as both streams, so the line is read back whichever of them the sink
        // picks.
        ConsoleSink sink(pty.terminal(), pty.terminal());
        sink.Write(type, "plain", "");
        // The terminal turns "\n" into "\r\n".
        EXPECT_EQ(pty.ReadAvailable(), expected + "\r\n");
    }
}

TEST(FileSinkTest, CreatesFoldersAndAppendsToWhatIsThere) {
    const EngineRuntimeTests::TempFolder temp;
    const auto path = temp.path() / "logs" / "today" / "player.log";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "earlier run\n";
    {
        FileSink sink(path);
        sink.Write(LogType::Log, "one", "");
        // This trace already ends in a newline, and the expected text shows that no blank line is
        // added after it.
        sink.Write(LogType::Error, "two", "  at f (m+0x1)\n  at g (m+0x2)\n");
        // Written through at once: readable before the sink is gone.
        EXPECT_EQ(Engine::ReadFile(path).value_or(""),
                  "earlier run\n[Log] one\n[Error] two\n  at f (m+0x1)\n  at g (m+0x2)\n");
    }
    // A second sink on the same path must append after the first one's lines instead of truncating
    // them.
    FileSink(path).Write(LogType::Warning, "three", "");
    EXPECT_EQ(Engine::ReadFile(path).value_or(""),
              "earlier run\n[Log] one\n[Error] two\n  at f (m+0x1)\n  at g (m+0x2)\n[Warning] three\n");
}

TEST(FileSinkTest, CreatesMissingFolders) {
    const EngineRuntimeTests::TempFolder temp;
    const auto path = temp.path() / "a" / "b" / "c.log";
    FileSink(path).Write(LogType::Log, "deep", "");
    EXPECT_EQ(Engine::ReadFile(path).value_or(""), "[Log] deep\n");
}

// Four threads share one sink and write 300 distinct lines each, 1200 in all. Their order is free,
// but no line may be split, lost or repeated.
TEST(FileSinkTest, LinesFromManyThreadsStayWhole) {
    const EngineRuntimeTests::TempFolder temp;
    const auto path = temp.path() / "threads.log";
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    {
        FileSink sink(path);
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([&sink, t] {
                for (int i = 0; i < kLines; ++i) {
                    sink.Write(LogType::Log, "thread " + std::to_string(t) + " line " + std::to_string(i),
                               "");
                }
            });
        }
        for (auto& writer : writers) writer.join();
    }
    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLines; ++i)
            expected.insert("[Log] thread " + std::to_string(t) + " line " + std::to_string(i));
    }
    std::istringstream content(Engine::ReadFile(path).value_or(""));
    // A multiset keeps duplicates, so a line written twice changes the count. It sorts like the
    // expected set, which lets std::equal compare the two position by position whatever order the
    // threads wrote in.
    std::multiset<std::string> found;
    for (std::string line; std::getline(content, line);) found.insert(line);
    EXPECT_EQ(found.size(), expected.size());
    EXPECT_TRUE(std::equal(found.begin(), found.end(), expected.begin(), expected.end()));
}

TEST(FileSinkTest, PathThatCannotBeCreatedThrowsWithThePath) {
    const EngineRuntimeTests::TempFolder temp;
    // A regular file stands where a folder is needed, so the parent folders of the log cannot be
    // created.
    std::ofstream(temp.path() / "plain-file") << "x";
    const auto path = temp.path() / "plain-file" / "sub" / "x.log";
    try {
        FileSink sink(path);
        FAIL() << "expected Engine::Exception";
    } catch (const Engine::Exception& e) {
        // The message has to contain the parent folder, since creating that is the step that
        // fails.
        EXPECT_NE(std::string(e.what()).find(path.parent_path().string()), std::string::npos) << e.what();
    }
}

}  // namespace
