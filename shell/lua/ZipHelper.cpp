/*
 * Packs a folder into a zip archive and unpacks an archive into a folder, both through libzip.
 * Packing holds the file contents in memory until zip_close writes the archive. Unpacking first
 * plans and checks the entries, then extracts them into a staging folder beside the target, and
 * moves them into place last, so an entry that is refused or damaged stops the work before the
 * target is touched. The helpers report failure by throwing: CreateZip passes that on to its
 * caller, while UnZip logs it and returns false.
 */
#include "shell/lua/ZipHelper.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "shell/lua/ZipEntryCheck.h"
#include "shell/foundation/Crc32.h"

namespace fs = std::filesystem;

namespace {

using ZipPtr = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using ZipFilePtr = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// Packed files are plain files readable by everyone, so that unzip recreates them that way.
constexpr zip_uint32_t kPackedFileAttributes = static_cast<zip_uint32_t>(S_IFREG | 0644) << 16;

[[noreturn]] void Fail(std::string message) {
    throw std::runtime_error(std::move(message));
}

// The text belongs to the zip_error_t, so it is copied before zip_error_fini releases it.
std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The deleter is zip_discard, so an archive left by an exception is closed without writing any
// change.
ZipPtr Open(const std::string& archive, int flags) {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), flags, &code);
    if (!za) Fail(fmt::format("cannot open {}: {}", archive, ErrorText(code)));
    return ZipPtr(za, &zip_discard);
}

// ---- packing ------------------------------------------------------------------------------

void AddEntry(zip_t* za, const std::string& name, const std::string& bytes, std::time_t packedAt) {
    // The final 0 leaves the buffer with the caller: libzip keeps only the pointer, so bytes must
    // outlive zip_close.
    zip_source_t* source = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    if (!source) Fail(fmt::format("cannot pack {}: {}", name, zip_strerror(za)));
    const zip_int64_t index = zip_file_add(za, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // Only a successful zip_file_add takes ownership of the source; after a failure it must be
        // freed here.
        zip_source_free(source);
        Fail(fmt::format("cannot pack {}: {}", name, zip_strerror(za)));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(za, at, ZIP_CM_DEFLATE, ZipHelper::kCompressionLevel) != 0 ||
        zip_file_set_mtime(za, at, packedAt, 0) != 0 ||
        zip_file_set_external_attributes(za, at, 0, ZIP_OPSYS_UNIX, kPackedFileAttributes) != 0) {
        Fail(fmt::format("cannot pack {}: {}", name, zip_strerror(za)));
    }
}

// ---- unpacking ----------------------------------------------------------------------------

struct PlannedEntry {
    zip_uint64_t index = 0;
    std::string name;
    bool folder = false;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

std::optional<std::uint32_t> UnixMode(zip_t* za, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &system, &attributes) != 0) Fail(zip_strerror(za));
    if (system != ZIP_OPSYS_UNIX) return std::nullopt;
    // The Unix mode fills the upper 16 bits: 0x81A40000 gives 0x81A4, octal 100644, a regular file
    // with rights 0644.
    return attributes >> 16;
}

PlannedEntry PlanEntry(zip_t* za, zip_uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(za, index, 0, &stat) != 0) Fail(zip_strerror(za));
    const std::string name = stat.name ? stat.name : "";
    const std::string refusal = ZipEntryCheck::Refusal(name, UnixMode(za, index));
    if (!refusal.empty()) Fail(fmt::format("refused: the entry \"{}\" {}", name, refusal));
    if (stat.encryption_method != ZIP_EM_NONE)
        Fail(fmt::format("refused: the entry \"{}\" is encrypted", name));
    // Refusal has turned down empty names, so back() has a character to read. A trailing "/" marks
    // a folder. Size and CRC are what the archive states; Extract compares them with the real
    // data.
    return {index, name, name.back() == '/', stat.size, stat.crc};
}

// Every entry is checked before anything is written: one hostile entry refuses the archive.
std::vector<PlannedEntry> Plan(zip_t* za) {
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || static_cast<zip_uint64_t>(count) > ZipHelper::kMaxEntries)
        Fail(fmt::format("refused: the archive has more than {} entries", ZipHelper::kMaxEntries));
    std::vector<PlannedEntry> plan;
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        plan.push_back(PlanEntry(za, i));
        total += plan.back().size;
        if (total > ZipHelper::kMaxUnpackedBytes)
            Fail(fmt::format("refused: the archive unpacks to more than {} bytes",
                             ZipHelper::kMaxUnpackedBytes));
    }
    return plan;
}

// base/relative as real folders: missing ones are made; a link on the way is never written through.
void MakeRealFolders(const fs::path& base, const fs::path& relative) {
    fs::path at = base;
    for (const fs::path& part : relative) {
        // A folder name such as "a/b/" ends in an empty part, which is skipped.
        if (part.empty() || part == ".") continue;
        at /= part;
        // symlink_status looks at the link itself; plain status would follow it and report the
        // folder behind it.
        const fs::file_status status = fs::symlink_status(at);
        if (status.type() == fs::file_type::not_found) {
            fs::create_directory(at);
        } else if (fs::is_symlink(status)) {
            Fail(fmt::format("{} is a link; nothing is written through it", at.string()));
        } else if (!fs::is_directory(status)) {
            Fail(fmt::format("{} is in the way of a folder", at.string()));
        }
    }
}

void Extract(zip_t* za, const PlannedEntry& entry, const fs::path& file) {
    ZipFilePtr in(zip_fopen_index(za, entry.index, 0), &zip_fclose);
    if (!in) Fail(fmt::format("cannot read the entry \"{}\": {}", entry.name, zip_strerror(za)));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) Fail(fmt::format("cannot create {}", file.string()));
    Crc32 crc;
    std::uint64_t written = 0;
    std::uint8_t buffer[ZipHelper::kCopyBufferSize];
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0)
            Fail(fmt::format("cannot read the entry \"{}\": {}", entry.name, zip_file_strerror(in.get())));
        if (n == 0) break;
        written += static_cast<std::uint64_t>(n);
        // Tested before the write, so no more than the stated size reaches the file.
        if (written > entry.size) Fail(fmt::format("the entry \"{}\" is longer than it says", entry.name));
        crc.Update(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
        out.write(reinterpret_cast<const char*>(buffer), n);
    }
    if (written != entry.size || crc.Value() != entry.crc)
        Fail(fmt::format("the entry \"{}\" fails its size or CRC-32 check", entry.name));
    // Closing flushes the stream's buffer, so a write error may show only now; the stream is
    // tested after it.
    out.close();
    if (!out) Fail(fmt::format("cannot write {}", file.string()));
}

void Unpack(zip_t* za, const PlannedEntry& entry, const fs::path& staging) {
    const fs::path relative(entry.name);
    if (entry.folder) return MakeRealFolders(staging, relative);
    // An archive need not list its folders, so the parents of a file are made here.
    MakeRealFolders(staging, relative.parent_path());
    Extract(za, entry, staging / relative);
}

// Puts everything unpacked in place, replacing files of the same name.
void MoveInto(const fs::path& staging, const fs::path& target) {
    std::vector<fs::path> staged;
    // The paths are collected first because the renames below change the tree being walked.
    for (const auto& item : fs::recursive_directory_iterator(staging)) staged.push_back(item.path());
    fs::create_directories(target);
    for (const fs::path& from : staged) {
        const fs::path relative = from.lexically_relative(staging);
        if (fs::is_directory(fs::symlink_status(from))) {
            MakeRealFolders(target, relative);
            continue;
        }
        MakeRealFolders(target, relative.parent_path());
        const fs::path to = target / relative;
        // A file cannot be renamed over a folder; this gives a clear reason instead of a system
        // error.
        if (fs::is_directory(fs::symlink_status(to))) Fail(fmt::format("{} is a folder", to.string()));
        fs::rename(from, to);
    }
}

// "x/Lua.zip" -> "x/Lua"; a given target loses its trailing "/".
fs::path TargetFolder(const std::string& archive, const std::string& target) {
    // Only the last extension goes: "x/a.b.zip" becomes "x/a.b". The loop turns "x/Lua/" into
    // "x/Lua" and stops at "/", which has no relative part.
    fs::path folder = target.empty() ? fs::path(archive).replace_extension() : fs::path(target);
    while (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return folder;
}

// Lies next to the target, since rename does not work across file systems. For target "data/Lua"
// and process 42 it is "data/.Lua.unzip-42".
fs::path StagingFolder(const fs::path& target) {
    return target.parent_path() / fmt::format(".{}.unzip-{}", target.filename().string(), ::getpid());
}

void UnpackArchive(const std::string& archive, const fs::path& target, fs::path& staging) {
    if (archive.empty() || !fs::is_regular_file(archive)) Fail(fmt::format("no archive at \"{}\"", archive));
    ZipPtr za = Open(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    const std::vector<PlannedEntry> plan = Plan(za.get());
    // Set only after the checks have passed. UnZip reads it even after an exception to learn
    // whether there is a folder to remove.
    staging = StagingFolder(target);
    // Leftovers of an earlier run would otherwise be moved into the target with the new files.
    fs::remove_all(staging);
    fs::create_directories(staging);
    for (const PlannedEntry& entry : plan) Unpack(za.get(), entry, staging);
    MoveInto(staging, target);
}

}  // namespace

void ZipHelper::CreateZip(const std::string& source, const std::string& archive, const std::string& filter) {
    // The trailing "/" makes the cut below exact: with "data/raw/", the file
    // "data/raw/ui/main.lua" is stored as "ui/main.lua".
    const std::string folder = source.empty() || source.back() == '/' ? source : source + "/";
    if (!fs::is_directory(folder)) Fail(fmt::format("CreateZip: no folder at \"{}\"", folder));
    ZipPtr za = Open(archive, ZIP_CREATE | ZIP_TRUNCATE);
    const std::time_t packedAt = std::time(nullptr);
    // A list, because its elements stay where they are as it grows; a vector could move the
    // strings and leave libzip with stale pointers.
    std::list<std::string> contents;  // libzip reads them when the archive is written
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string path = item.path().string();
        // The filter is a plain substring of the whole path, so folder names can match it too.
        if (!item.is_regular_file() || (!filter.empty() && path.find(filter) == std::string::npos)) continue;
        std::optional<std::string> bytes = Engine::ReadFile(item.path());
        if (!bytes) Fail(fmt::format("CreateZip: cannot read {}", path));
        contents.push_back(std::move(*bytes));
        AddEntry(za.get(), path.substr(folder.size()), contents.back(), packedAt);
    }
    if (contents.empty()) Fail(fmt::format("CreateZip: no file to pack below \"{}\"", folder));
    if (zip_close(za.get()) != 0)
        Fail(fmt::format("CreateZip: cannot write {}: {}", archive, zip_strerror(za.get())));
    // A successful zip_close has already freed the archive, so the deleter must not run on it.
    // After a failed one it is still open and gets discarded.
    za.release();
}

bool ZipHelper::UnZip(const std::string& archive, const std::string& target) {
    return UnZip(archive, target, nullptr);
}

bool ZipHelper::UnZip(const std::string& archive, const std::string& target, std::string* error) {
    fs::path staging;
    std::string reason;
    try {
        UnpackArchive(archive, TargetFolder(archive, target), staging);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    std::error_code ignored;
    // Runs after success too, when the staging folder still holds the folders whose files were
    // moved out. A failed cleanup does not change the result.
    if (!staging.empty()) fs::remove_all(staging, ignored);
    if (reason.empty()) return true;
    Engine::Debug::LogError("ZipHelper UnZip exception " + reason);
    if (error) *error = reason;
    return false;
}
