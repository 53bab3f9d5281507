#pragma once

#include <filesystem>
#include <fstream>

#include "engine/web/DownloadHandler.h"

namespace Engine {

// Writes a body straight to a file as it arrives (on the transfer thread), never holding a
// whole bundle in memory. Throws from ReceiveData when the disk refuses, which ends the request.
// Nothing else happens here: one thread serves every transfer.
class BundleFileHandler final : public DownloadHandler {
public:
    explicit BundleFileHandler(const std::filesystem::path& path);

    void ReceiveData(std::span<const std::uint8_t> chunk) override;
    std::string CompleteContent() override;
    // Flushes and closes; the request must be done.
    void Close();

private:
    std::filesystem::path path_;
    std::ofstream out_;
};

}  // namespace Engine
