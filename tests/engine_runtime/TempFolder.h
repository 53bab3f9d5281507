/*
 * Creates a uniquely named folder in the constructor and deletes it with its contents in the
 * destructor.
 */
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace EngineRuntimeTests {

// A fresh folder under $VANTLE_TEST_TMP (the system temp folder outside CTest), removed at the end.
class TempFolder {
  public:
    TempFolder() {
        const char* root = std::getenv("VANTLE_TEST_TMP");
        const std::filesystem::path base =
            root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(base);
        // mkdtemp replaces the six X characters in this buffer, so the real name exists only after
        // the call.
        std::string pattern = (base / "runtime-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed under " + base.string());
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder twice.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace EngineRuntimeTests
