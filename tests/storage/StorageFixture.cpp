/*
 * Installs the default package settings before starting the engine and restores them after the
 * test, so that settings changed by one test do not reach the next. The file helpers work on whole
 * files in binary mode, which keeps zero bytes and line ends unchanged.
 */
#include "tests/storage/StorageFixture.h"

#include <fstream>
#include <iterator>

#include "shell/startup/PackageSettings.h"

namespace vantle::test {

StorageFixture::StorageFixture() {
    PackageSettings::SetCurrent(PackageSettings::Defaults());
    StartEngine();
}

StorageFixture::~StorageFixture() {
    PackageSettings::SetCurrent(PackageSettings::Defaults());
}

std::string StorageFixture::ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StorageFixture::WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int StorageFixture::CountLogged(std::string_view fragment) const {
    int count = 0;
    for (const LogLine& line : log_) {
        // Counts matching lines, not matches: a line containing the fragment twice adds one.
        if (line.message.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace vantle::test
