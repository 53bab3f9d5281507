/*
 * Names the folder after the process id and a running counter, such as t4711-0 and then t4711-1,
 * so parallel test processes and several instances in one process stay apart.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace vantle::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const char* root = std::getenv("VANTLE_TEST_TMP");
    // A variable that is set but empty counts as not set.
    const std::filesystem::path base = root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    path_ = base / ("t" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The overload with an error code does not report failures by throwing, which a destructor
    // must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace vantle::test
