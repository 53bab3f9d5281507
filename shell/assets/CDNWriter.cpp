#include "shell/assets/CDNWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorkerPool.h"
#include "engine/text/CompositeFormatter.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kContentMissing = "[File][CDNWriter]write file error: content or path is null";
constexpr std::string_view kFolderMissing = "[File][CDNWriter]write file error: directory is null";

struct WriteJob {
    std::string fullPath;
    std::string bytes;
    CDNWriter::WriteCallback callback;
};

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Creates or truncates the file and writes and syncs every byte, so that the rename that follows
// publishes a complete file, even across a power loss.
void WriteSynced(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno(errno, "cannot create " + path.string());
    if (!Engine::WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowErrno(error, "cannot write " + path.string());
    }
    if (::close(fd) != 0) ThrowErrno(errno, "cannot close " + path.string());
}

// Why the write failed; nothing on success. A failed write takes its temporary file away again.
std::optional<std::string> WriteThroughTemp(const std::string& fullPath, std::string_view bytes) {
    try {
        CDNWriter::CreateDirectoryIfNotExist(fullPath);
        const fs::path target(fullPath);
        const fs::path temp = target.parent_path() / ("temp_" + target.filename().string());
        try {
            WriteSynced(temp, bytes);
            fs::rename(temp, target);
        } catch (...) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw;
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        return e.what();
    }
}

// On the main thread. The callback is taken out of the job so that it is also destroyed here,
// whichever thread lets go of the job last.
void Complete(WriteJob& job, const std::optional<std::string>& error) {
    if (error) {
        Engine::Debug::LogError("[File][CDNWriter]write file " + job.fullPath + " exception: " + *error);
    }
    CDNWriter::WriteCallback callback = std::exchange(job.callback, nullptr);
    if (callback) callback(!error);
}

void RunWrite(const std::shared_ptr<WriteJob>& job) {
    std::optional<std::string> error = WriteThroughTemp(job->fullPath, job->bytes);
    job->bytes = {};
    Engine::MainThreadQueue::Post([job, error = std::move(error)] { Complete(*job, error); });
}

}  // namespace

void CDNWriter::WriteFileBytesAsync(const std::string& fullPath, std::optional<std::string> bytes,
                                    WriteCallback callback) {
    const auto refuse = [&callback](std::string_view message) {
        Engine::Debug::LogError(message);
        if (callback) callback(false);
    };
    if (fullPath.empty() || !bytes) return refuse(kContentMissing);
    if (fs::path(fullPath).parent_path().empty()) return refuse(kFolderMissing);

    auto job = std::make_shared<WriteJob>(WriteJob{fullPath, std::move(*bytes), std::move(callback)});
    const auto run = [job] { RunWrite(job); };
    if (!Engine::WorkerPool::Shared().Submit(run)) run();
}

std::string CDNWriter::GetTempFilePath(const std::string& fullPath) {
    const fs::path target(fullPath);
    if (target.parent_path().empty()) {
        Engine::Debug::LogError(kFolderMissing);
        return {};
    }
    CreateDirectoryIfNotExist(fullPath);
    const std::string name = Engine::Format("temp_{0}_{1}", m_iFileIndex, target.filename().string());
    ++m_iFileIndex;
    return (target.parent_path() / name).string();
}

void CDNWriter::ReplaceFile(const std::string& fullPath, const std::string& tmpFullPath,
                            const ReplaceCallback& callback) {
    bool replaced = true;
    std::string error;
    try {
        // One step: no moment without a file at fullPath, and a failed move leaves it as it was.
        fs::rename(tmpFullPath, fullPath);
    } catch (const std::exception& e) {
        replaced = false;
        error = e.what();
        Engine::Debug::LogError("[File][CDNWriter]ReplaceFile file " + fullPath + " exception: " + error);
    }
    if (callback) callback(replaced, error);
}

void CDNWriter::CreateDirectoryIfNotExist(const std::string& fullPath) {
    if (fullPath.empty()) return;
    const fs::path folder = fs::path(fullPath).parent_path();
    if (!folder.empty()) fs::create_directories(folder);
}
