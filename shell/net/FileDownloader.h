#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "shell/foundation/SlistNode.h"
#include "shell/net/HttpRequest.h"
#include "shell/net/RangeState.h"

namespace NetLib {

// Streams a GET response into a file, resuming an interrupted download with a range request for the
// bytes after those already written. The file survives a failed request. A file that cannot be
// opened or written fails the request (Abort, with the reason); the response is not reported as
// received.
class FileDownloader : public HttpRequest, public Orvane::List::SlistNode<FileDownloader> {
public:
    static constexpr std::size_t kCopyBytes = 1024;

    std::string Path;
    std::int64_t DownloadBytes = 0;
    RangeState State = RangeState::Enable;

    FileDownloader() = default;
    ~FileDownloader() override { CloseFile(); }

    // Deletes any file at `path`.
    void Init(std::string_view path, std::uint64_t messageId, std::string_view url, std::uint32_t timeout_ms,
              std::uint32_t retry);
    void DeleteFile();
    void DisableRange() { State = RangeState::Disable; }

protected:
    void PrepareRequest() override {}
    void BeginRequest() override;
    void ResetRequest() override {}
    void FinishRequest() override {}
    void StartResponse() override;
    void CaptureHeader(const std::string&, const std::string&) override {}
    void DownloadBody(std::int32_t bytes) override;
    void FinishResponse() override;
    bool Recycle() override;

private:
    void OpenFile(const char* mode);
    // False when data the stream still buffered could not be written.
    bool CloseFile();

    std::FILE* stream_ = nullptr;
    std::array<std::uint8_t, kCopyBytes> data_{};
};

}  // namespace NetLib
