#pragma once

#include <cstdint>
#include <string>

// One bundle data file found in the bundle cache.
struct CachedAssetBundleInfo {
    std::string bundleName;  // the bundle folder's name
    std::string hash;        // the hash folder's name
    // Bytes of the data file as a 32-bit int: a file of 2 GiB or more does not fit and reads
    // wrapped, as the scripts have always seen it; the summary text carries the 64-bit total.
    std::int32_t size = 0;
};
