#include "engine/bundles/BundleArchive.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace Engine {

std::string BundleArchive::ReadEntry(const std::filesystem::path& bundle, std::string_view entry) {
    int error = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(bundle.c_str(), ZIP_RDONLY, &error),
                                                           &zip_discard);
    if (!archive)
        throw std::runtime_error("Cannot open bundle " + bundle.string() + " (zip error " +
                                 std::to_string(error) + ")");
    const std::string name(entry);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw std::runtime_error("Bundle " + bundle.string() + " has no entry " + name);
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive.get(), name.c_str(), 0),
                                                            &zip_fclose);
    if (!file) throw std::runtime_error("Cannot read " + name + " in bundle " + bundle.string());
    std::string bytes(stat.size, '\0');
    if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
        throw std::runtime_error("Cannot read " + name + " in bundle " + bundle.string());
    return bytes;
}

}  // namespace Engine
