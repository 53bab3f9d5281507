// The crash-report log link: dropped lines until a writer is installed, delivered after, none after removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/foundation/CrashReportLog.h"

namespace {

// Drives the static install and write calls of CrashReportLog, whose writer outlasts the test that
// set it unless it is removed. Both tests finish with no writer installed.
TEST(CrashReportLogTest, DeliversLinesOnlyWhileAWriterIsInstalled) {
    std::vector<std::string> lines;
    CrashReportLog::Write("before");
    EXPECT_FALSE(CrashReportLog::installed());

    CrashReportLog::Install([&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(CrashReportLog::installed());
    CrashReportLog::Write("DataResource loading Assets/DataConfig/SceneConfig.asset");

    // The writer refers to the local lines, so it has to go before this test returns.
    CrashReportLog::Install(nullptr);
    CrashReportLog::Write("after");
    EXPECT_EQ(lines, std::vector<std::string>{"DataResource loading Assets/DataConfig/SceneConfig.asset"});
}

TEST(CrashReportLogTest, AWriterMayRemoveItselfWhileWriting) {
    int calls = 0;
    CrashReportLog::Install([&](const std::string&) {
        ++calls;
        // Write is still running this callable when it is replaced; "two" then finds no writer and
        // calls stays 1.
        CrashReportLog::Install(nullptr);
    });
    CrashReportLog::Write("one");
    CrashReportLog::Write("two");
    EXPECT_EQ(calls, 1);
}

}  // namespace
