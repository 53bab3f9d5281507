/*
 * Takes a PUT body to disk in stages: Resolve turns the request path into a file below the root,
 * MakeFolders creates the folders leading to it, and the body then streams into a partial file
 * beside the target. A rename puts the partial file in the target's place only after the whole
 * body has been written and closed, so a broken upload leaves the old file as it was. Uploads
 * share only the atomic counter, which gives each one its own partial name.
 */
#include "apps/devserver/FileStore.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

namespace DevServer {

namespace fs = std::filesystem;

FileStore::FileStore(fs::path root, std::uint64_t maxBytes) : root_(std::move(root)), maxBytes_(maxBytes) {}

void FileStore::Install(httplib::Server& server) {
    // A store takes whole archives; the body streams to disk, so the bound is ours, not memory's.
    server.set_payload_max_length(maxBytes_);
    server.Put(".*", [this](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader) { Put(req, res, reader); });
}

fs::path FileStore::Resolve(const std::string& path) const {
    fs::path resolved = root_;
    std::istringstream segments(path);
    bool named = false;
    for (std::string segment; std::getline(segments, segment, '/');) {
        if (segment.empty()) continue;
        if (segment == "." || segment == ".." || segment.find('\\') != std::string::npos) return {};
        resolved /= segment;
        named = true;
    }
    // "/" or "//" names nothing, and a trailing slash asks for a folder, so "/a/b/" is refused
    // although its segments alone would give a/b.
    if (!named || path.ends_with("/")) return {};
    return resolved;
}

bool FileStore::MakeFolders(const fs::path& file) const {
    fs::path at = root_;
    // For /a/b/c.txt this visits a, then a/b. A file directly in the root yields the single part
    // ".", which is skipped.
    for (const fs::path& part : file.parent_path().lexically_relative(root_)) {
        if (part == ".") continue;
        at /= part;
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link to a folder shows up as a link and
        // is refused below.
        const fs::file_status status = fs::symlink_status(at, ec);
        if (status.type() == fs::file_type::not_found) {
            // A false result without an error means the folder appeared in the meantime, for
            // example through a parallel upload, and is fine.
            if (!fs::create_directory(at, ec) && ec) return false;
        } else if (!fs::is_directory(status) || fs::is_symlink(status)) {
            return false;
        }
    }
    std::error_code ec;
    const fs::file_status target = fs::symlink_status(file, ec);
    return !fs::is_directory(target);
}

void FileStore::Put(const httplib::Request& req, httplib::Response& res,
                    const httplib::ContentReader& reader) {
    const fs::path file = Resolve(req.path);
    if (file.empty() || !MakeFolders(file)) {
        res.status = 403;
        return;
    }
    // The first upload of c.txt is written as ".c.txt.upload-0". It sits in the target's own
    // folder so the rename stays within one file system.
    const fs::path partial = file.parent_path() / ("." + file.filename().string() + ".upload-" +
                                                   std::to_string(uploads_.fetch_add(1)));
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
        res.status = 500;
        return;
    }
    std::uint64_t received = 0;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t length) {
        received += length;
        if (received > maxBytes_) {
            tooLarge = true;
            return false;
        }
        out.write(data, static_cast<std::streamsize>(length));
        return static_cast<bool>(out);
    });
    // Closing flushes the last bytes, so a write error may show only now; the check of out below
    // relies on this.
    out.close();
    tooLarge = tooLarge || res.status == 413;  // cpp-httplib's own check of the declared length
    std::error_code ec;
    // Must be asked before the rename, after which the file is there in either case.
    const bool existed = fs::exists(fs::symlink_status(file, ec));
    if (!read || tooLarge || !out) {
        fs::remove(partial, ec);
        res.status = tooLarge ? 413 : (!out ? 500 : 400);
        return;
    }
    // The rename replaces the old file (or a link in its place) whole, never writing through it.
    fs::rename(partial, file, ec);
    if (ec) {
        fs::remove(partial, ec);
        res.status = 500;
        return;
    }
    res.status = existed ? 200 : 201;
}

}  // namespace DevServer
