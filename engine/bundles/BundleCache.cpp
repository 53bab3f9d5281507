/*
 * Maps bundles to folders named by hexName and hash, and moves finished downloads into place. The
 * received, partial and final files of a bundle are siblings, so a changed hash gets a folder of
 * its own. Commit is the step that makes a bundle visible to Contains, and it expects the complete
 * bytes at PartialPath.
 */
#include "engine/bundles/BundleCache.h"

#include <stdexcept>
#include <system_error>

#include "engine/bundles/ContentDigest.h"

namespace Engine {

namespace fs = std::filesystem;

bool BundleCache::ready() const {
    std::error_code ec;
    fs::create_directories(root_, ec);
    // The directory test decides, because create_directories also returns false when the folder
    // already exists.
    return fs::is_directory(root_, ec);
}

fs::path BundleCache::DataPath(const BundleInfo& bundle) const {
    return root_ / bundle.hexName / bundle.hash / "__data";
}

fs::path BundleCache::PartialPath(const BundleInfo& bundle) const {
    return root_ / bundle.hexName / bundle.hash / "download.part";
}

fs::path BundleCache::ReceivingPath(const BundleInfo& bundle) const {
    return root_ / bundle.hexName / bundle.hash / "download.recv";
}

bool BundleCache::Contains(const BundleInfo& bundle) const {
    std::error_code ec;
    const auto size = fs::file_size(DataPath(bundle), ec);
    // Only the size is compared, which keeps the lookup cheap; the digest was checked in Commit. A
    // missing file sets ec and counts as absent.
    return !ec && size == bundle.size;
}

void BundleCache::Commit(const BundleInfo& bundle) const {
    const fs::path partial = PartialPath(bundle);
    std::error_code ec;
    const auto size = fs::file_size(partial, ec);
    std::string problem;
    if (ec)
        problem = "nothing was received";
    else if (size != bundle.size)
        problem =
            "received " + std::to_string(size) + " bytes, the catalog says " + std::to_string(bundle.size);
    else if (ContentDigest::OfFile(partial) != bundle.digest)
        problem = "its SHA-256 digest differs from the catalog's";
    if (!problem.empty()) {
        // With the error code, a failed delete cannot replace the refusal thrown next.
        fs::remove(partial, ec);
        throw std::runtime_error("Bundle " + bundle.name + " (" + bundle.fileName() +
                                 ") refused: " + problem);
    }
    fs::rename(partial, DataPath(bundle));
}

std::uint64_t BundleCache::occupiedBytes() const {
    std::error_code ec;
    std::uint64_t total = 0;
    if (!fs::is_directory(root_, ec)) return 0;
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code lets a file that vanishes during the walk be skipped; an error in
        // ec would end the loop.
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const auto size = it->file_size(sizeError);
            if (!sizeError) total += size;
        }
    }
    return total;
}

void BundleCache::Clear() const {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) return;
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
    }
}

}  // namespace Engine
