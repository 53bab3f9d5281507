#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine (so the writable data folder is a fresh temp folder) with the development package
// settings.
class StorageFixture : public EngineFixture {
protected:
    StorageFixture();
    ~StorageFixture() override;

    // A path right below the writable data folder.
    std::string DataFile(std::string_view name) const { return (dataDir_ / name).string(); }
    static std::string ReadBytes(const std::filesystem::path& path);
    static void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
    int CountLogged(std::string_view fragment) const;
};

}  // namespace vantle::test
