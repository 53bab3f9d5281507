/*
 * Checks that CDNWriter stores files through a numbered temporary file that then takes the
 * target's place, so that a reader sees whole contents and a failure leaves the target as it was.
 * WriteFileBytesAsync does the whole path and reports on the main thread, so those tests must run
 * frames until the callback came. GetTempFilePath, ReplaceFile and CreateDirectoryIfNotExist are
 * its steps, tested alone, and finish within the call. Bad arguments are refused at once, without
 * a frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/core/LogType.h"
#include "engine/core/MainThreadQueue.h"
#include "shell/assets/CDNWriter.h"
#include "tests/shell_assets/CdnStoreFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

// Holds zero bytes and line ends too, so a write that stops at a zero or translates line ends
// would show. The counter is an int because a char could not reach 256.
std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

// A set, because a directory is listed in no fixed order. The folder must exist, otherwise the
// iterator throws. Comparing the whole set also reveals leftover temporary files.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Adds to the store fixture a record of what a write callback reported, and on which thread.
class CDNWriterTest : public CdnStoreFixture {
  protected:
    struct Outcome {
        bool done = false;
        bool success = false;
        bool onMainThread = false;
        int calls = 0;
    };

    CDNWriter::WriteCallback Record(Outcome& outcome) {
        // Holds a reference, so the outcome must live until the callback has run. Write() ensures
        // this by waiting before it returns.
        return [&outcome](bool success) {
            outcome.done = true;
            outcome.success = success;
            outcome.onMainThread = Engine::MainThreadQueue::IsMainThread();
            ++outcome.calls;
        };
    }

    // Writes and runs frames until the callback came.
    Outcome Write(const std::string& path, std::optional<std::string> bytes) {
        Outcome outcome;
        CDNWriter::WriteFileBytesAsync(path, std::move(bytes), Record(outcome));
        EXPECT_TRUE(RunUntilSet(outcome.done));
        return outcome;
    }

    bool ErrorLogged(const std::string& prefix) const {
        // Compares the start only, because the text of a system error follows the prefix and
        // differs between platforms.
        for (const LogLine& line : LinesOfType(Engine::LogType::Error)) {
            if (line.message.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
};

TEST_F(CDNWriterTest, WriteCreatesTheFoldersAndLeavesNoTemporaryFile) {
    const std::string path = cdn_ + "web/a/b/picture.png";
    Outcome outcome;
    CDNWriter::WriteFileBytesAsync(path, AllByteValues(), Record(outcome));
    EXPECT_FALSE(outcome.done) << "the callback waits for the main thread";

    ASSERT_TRUE(RunUntilSet(outcome.done));
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(Engine::ReadFile(path), AllByteValues());
    EXPECT_EQ(NamesIn(cdn_ + "web/a/b"), std::set<std::string>{"picture.png"});

    // One more frame, to show that the callback is not delivered a second time.
    Step();
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(CDNWriterTest, WriteReplacesAnExistingFile) {
    const std::string path = Put("web/picture.png", "an old and longer content");
    // Shorter than the old content, so any bytes left over from it would show in the comparison
    // below.
    ASSERT_TRUE(Write(path, std::string("new")).success);
    EXPECT_EQ(Engine::ReadFile(path), "new");
    EXPECT_EQ(NamesIn(cdn_ + "web"), std::set<std::string>{"picture.png"});
}

TEST_F(CDNWriterTest, WriteRefusesAMissingPathContentOrFolderAtOnce) {
    struct Case {
        std::string path;
        std::optional<std::string> bytes;
        const char* message;
    };
    // The first two cases lack a path or a content. The third has both, but its path has no folder
    // part. All are answered before the call returns, which is why done is tested without running
    // frames.
    const Case cases[] = {
        {"", "bytes", "[File][CDNWriter]write file error: content or path is null"},
        {cdn_ + "web/picture.png", std::nullopt,
         "[File][CDNWriter]write file error: content or path is null"},
        {"picture.png", "bytes", "[File][CDNWriter]write file error: directory is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log_.clear();
        Outcome outcome;
        CDNWriter::WriteFileBytesAsync(c.path, c.bytes, Record(outcome));
        EXPECT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.success);
        EXPECT_TRUE(ErrorLogged(c.message));
    }
    // The bare name would land in the working directory of the process. The missing "web" folder
    // shows that the content is checked before folders are created.
    EXPECT_FALSE(fs::exists("picture.png"));
    EXPECT_FALSE(fs::exists(cdn_ + "web"));
}

TEST_F(CDNWriterTest, AFailedWriteIsReportedAndLeavesNoTemporaryFile) {
    Put("blocker", "a file where a folder should be");
    fs::create_directories(cdn_ + "web/picture.png");  // a folder where the file should be
    // Two different points of failure. Below "blocker" the folder cannot be created because a file
    // has that name; in "web" the temporary file cannot take the place of a folder.
    for (const std::string relative : {"blocker/picture.png", "web/picture.png"}) {
        SCOPED_TRACE(relative);
        const std::string path = cdn_ + relative;
        const Outcome outcome = Write(path, std::string("bytes"));
        EXPECT_FALSE(outcome.success);
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_TRUE(ErrorLogged("[File][CDNWriter]write file " + path + " exception: "));
    }
    // The single name left is the folder made above, so the temporary file of the failed write is
    // gone.
    EXPECT_EQ(NamesIn(cdn_ + "web"), std::set<std::string>{"picture.png"});
    EXPECT_TRUE(fs::is_directory(cdn_ + "web/picture.png"));
}

TEST_F(CDNWriterTest, TempFilePathsAreNumberedOneAfterTheOther) {
    const std::string path = cdn_ + "web/new/picture.png";
    const std::string first = CDNWriter::GetTempFilePath(path);
    const std::string second = CDNWriter::GetTempFilePath(path);
    // Asking for a name already creates the folder, although no file has been written yet.
    EXPECT_TRUE(fs::is_directory(cdn_ + "web/new"));

    const std::string prefix = cdn_ + "web/new/temp_";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    // The search starts behind the prefix, which itself contains underscores.
    const std::size_t end = first.find('_', prefix.size());
    ASSERT_NE(end, std::string::npos);
    // The number is read rather than assumed, since earlier calls in the same process have moved
    // the counter. If the first path is temp_4_picture.png, the second must be temp_5_picture.png.
    const int n = std::stoi(first.substr(prefix.size(), end - prefix.size()));
    EXPECT_EQ(first, prefix + std::to_string(n) + "_picture.png");
    EXPECT_EQ(second, prefix + std::to_string(n + 1) + "_picture.png");
}

TEST_F(CDNWriterTest, TempFilePathNeedsAFolder) {
    EXPECT_EQ(CDNWriter::GetTempFilePath("picture.png"), "");
    EXPECT_TRUE(ErrorLogged("[File][CDNWriter]write file error: directory is null"));
}

TEST_F(CDNWriterTest, ReplaceFilePutsTheTemporaryFileInPlace) {
    const std::string path = Put("web/picture.png", "old");
    const std::string temp = CDNWriter::GetTempFilePath(path);
    // Put() expects a path relative to the store, while GetTempFilePath returned a full one.
    Put(fs::path(temp).lexically_relative(cdn_).string(), "new");

    std::optional<std::pair<bool, std::string>> result;
    CDNWriter::ReplaceFile(path, temp,
                           [&](bool success, const std::string& error) { result.emplace(success, error); });
    // No frame has run since the call, so ReplaceFile must have called back before returning.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::make_pair(true, std::string()));
    EXPECT_EQ(Engine::ReadFile(path), "new");
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(CDNWriterTest, AFailedReplaceKeepsTheTarget) {
    const std::string path = Put("web/picture.png", "old");
    std::optional<std::pair<bool, std::string>> result;
    // The temporary file does not exist, so the replacement fails before "old" is touched.
    // Callback and log must carry the same error text.
    CDNWriter::ReplaceFile(path, cdn_ + "web/temp_missing",
                           [&](bool success, const std::string& error) { result.emplace(success, error); });
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->first);
    EXPECT_FALSE(result->second.empty());
    EXPECT_TRUE(ErrorLogged("[File][CDNWriter]ReplaceFile file " + path + " exception: " + result->second));
    EXPECT_EQ(Engine::ReadFile(path), "old");
}

TEST_F(CDNWriterTest, AReaderAlwaysFindsTheOldOrTheNewFile) {
    // Same length, one repeated letter each. A cut-off or mixed read therefore equals neither, and
    // an absent file gives nullopt, which equals neither as well.
    const std::string contents[] = {std::string(4096, 'o'), std::string(4096, 'n')};
    const std::string path = Put("web/picture.png", contents[0]);
    std::atomic<bool> writing{true};
    std::vector<std::string> wrongReads;
    std::thread reader([&] {
        // The body comes first, so at least one read happens even if the writer is done before the
        // thread starts.
        do {
            std::optional<std::string> read = Engine::ReadFile(path);
            if (read != contents[0] && read != contents[1]) wrongReads.push_back(read.value_or("(no file)"));
        } while (writing.load());
    });

    int failures = 0;
    for (int i = 1; i <= 300; ++i) {
        const std::string temp = CDNWriter::GetTempFilePath(path);
        // The stream is a temporary that closes with the condition, so the file is complete before
        // ReplaceFile moves it.
        if (!(std::ofstream(temp, std::ios::binary) << contents[i % 2])) ++failures;
        // Starting at 1, odd rounds write 'n' and even rounds 'o'. Round 300 is even, hence
        // contents[0] at the end.
        CDNWriter::ReplaceFile(path, temp,
                               [&](bool success, const std::string&) { failures += success ? 0 : 1; });
    }
    writing.store(false);
    // wrongReads belongs to the reader until this point; reading it earlier would be a data race.
    reader.join();

    EXPECT_EQ(failures, 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(wrongReads.empty()) << wrongReads.size()
                                    << " reads, the first: " << wrongReads.front().substr(0, 16);
    EXPECT_EQ(Engine::ReadFile(path), contents[0]);
}

TEST_F(CDNWriterTest, CreateDirectoryIfNotExistCreatesTheFolderOfAPath) {
    struct Case {
        std::string path;
        std::string folder;
    };
    // The part behind the last slash counts as a file name. A path ending in a slash therefore
    // names the folder itself.
    const Case cases[] = {
        {cdn_ + "a/b/file.txt", cdn_ + "a/b"},
        {cdn_ + "c/d/", cdn_ + "c/d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CDNWriter::CreateDirectoryIfNotExist(c.path);
        EXPECT_TRUE(fs::is_directory(c.folder));
        CDNWriter::CreateDirectoryIfNotExist(c.path);  // already there
    }
    EXPECT_FALSE(fs::exists(cdn_ + "a/b/file.txt"));
    EXPECT_NO_THROW(CDNWriter::CreateDirectoryIfNotExist(""));
}

}  // namespace
}  // namespace vantle::test
