/*
 * Builds and reads zip archives directly through libzip, so tests can create entries with unusual
 * names, modes or compression and inspect stored facts. ListTree gives a folder's contents in a
 * form that compares easily. Errors from libzip end in a runtime_error.
 */
#include "tests/remote_code/ZipFixtures.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace vantle::test {

void WriteZip(const std::filesystem::path& archive, const std::vector<ZipFixtureEntry>& entries) {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) throw std::runtime_error("cannot create " + archive.string());
    for (const ZipFixtureEntry& entry : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so the entries must stay alive until then.
        zip_source_t* source = zip_source_buffer(za, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index = zip_file_add(za, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error(std::string("cannot add an entry: ") + zip_strerror(za));
        const auto at = static_cast<zip_uint64_t>(index);
        // Unix modes sit in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xA1FF and
        // becomes 0xA1FF0000.
        if (entry.unixMode)
            zip_file_set_external_attributes(za, at, 0, ZIP_OPSYS_UNIX, *entry.unixMode << 16);
        if (entry.stored) zip_set_file_compression(za, at, ZIP_CM_STORE, 0);
    }
    // The archive is written here, so write errors appear only now.
    if (zip_close(za) != 0)
        throw std::runtime_error(std::string("cannot write the archive: ") + zip_strerror(za));
}

std::vector<ZipEntryFacts> ReadZip(const std::filesystem::path& archive) {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!za) throw std::runtime_error("cannot open " + archive.string());
    std::vector<ZipEntryFacts> facts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &stat);
        ZipEntryFacts entry{stat.name,        stat.size, stat.crc, static_cast<std::int64_t>(stat.mtime),
                            stat.comp_method, {}};
        entry.data.resize(stat.size);
        zip_file_t* file = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!file || zip_fread(file, entry.data.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            throw std::runtime_error("cannot read " + entry.name);
        zip_fclose(file);
        facts.push_back(std::move(entry));
    }
    zip_discard(za);
    return facts;
}

std::vector<std::string> ListTree(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    // A missing folder gives the same empty list as an empty one.
    if (!std::filesystem::exists(folder, ec)) return paths;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        paths.push_back(item.path().lexically_relative(folder).generic_string());
    // Directory iteration has no fixed order; sorting lets tests compare with ElementsAre.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace vantle::test
