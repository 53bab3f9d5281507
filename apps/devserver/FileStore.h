#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace DevServer {

// A file store for development (`vantle-devserver --store DIR`): PUT writes a whole file below the
// folder, replacing the old one only once the new body has arrived whole; GET is the content
// server's own, rooted at the same folder. A path with "." or "..", a link on the way, a folder in
// the way or a body above the size limit is refused and nothing is written.
class FileStore {
public:
    static constexpr std::uint64_t kDefaultMaxBytes = 64ull << 20;

    explicit FileStore(std::filesystem::path root, std::uint64_t maxBytes = kDefaultMaxBytes);

    // Answers every PUT of the server.
    void Install(httplib::Server& server);

private:
    void Put(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);
    // The file a request path names below the root, or empty when the path is refused.
    std::filesystem::path Resolve(const std::string& path) const;
    // Makes the file's folders below the root; false when a link or a file is in the way.
    bool MakeFolders(const std::filesystem::path& file) const;

    std::filesystem::path root_;
    std::uint64_t maxBytes_;
    std::atomic<std::uint64_t> uploads_{0};
};

}  // namespace DevServer
