/*
 * Opens a zip bundle with libzip, looks up one entry and returns its inflated bytes as a string.
 * The declared size is compared with the caller's limit, which EntryLimit can supply, before the
 * buffer is allocated. Each call opens and releases its own archive handle, so no state is shared.
 */
#include "engine/bundles/BundleArchive.h"

#include <zip.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace Engine {

std::string BundleArchive::ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::uint64_t BundleArchive::EntryLimit(std::uint64_t bundleBytes) {
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / kMaxInflation;
    // The product saturates instead of wrapping round: 1000 bytes allow 1032000, while a size at
    // or above the quotient gives the largest 64-bit value.
    return bundleBytes < most ? bundleBytes * kMaxInflation : std::numeric_limits<std::uint64_t>::max();
}

std::string BundleArchive::ReadEntry(const std::filesystem::path& bundle, std::string_view entry,
                                     std::uint64_t maxBytes) {
    int error = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(bundle.c_str(), ZIP_RDONLY, &error),
                                                           &zip_discard);
    if (!archive) throw std::runtime_error("Cannot open bundle " + bundle.string() + ": " + ErrorText(error));
    const std::string name(entry);
    const std::string where = name + " in bundle " + bundle.string();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw std::runtime_error("Bundle " + bundle.string() + " has no entry " + name);
    if (stat.size > maxBytes)
        throw std::runtime_error("Refusing " + where + ": " + std::to_string(stat.size) +
                                 " bytes inflated, more than the " + std::to_string(maxBytes) +
                                 " its bundle can hold");
    // Declared after the archive, so the entry is closed before the archive is discarded, also
    // when an exception leaves the function.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive.get(), name.c_str(), 0),
                                                            &zip_fclose);
    if (!file) throw std::runtime_error("Cannot read " + where + ": " + zip_strerror(archive.get()));
    std::string bytes(stat.size, '\0');
    // A short read counts as a failure too, so the caller never gets a string with a zero-filled
    // tail.
    if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
        throw std::runtime_error("Cannot read " + where + ": " + zip_file_strerror(file.get()));
    return bytes;
}

}  // namespace Engine
