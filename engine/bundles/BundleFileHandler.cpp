/*
 * Streams a download body into a file that is emptied on opening, so each attempt starts with no
 * old bytes.
 */
#include "engine/bundles/BundleFileHandler.h"

#include <stdexcept>

namespace Engine {

BundleFileHandler::BundleFileHandler(const std::filesystem::path& path)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("Cannot write " + path.string());
}

void BundleFileHandler::ReceiveData(std::span<const std::uint8_t> chunk) {
    out_.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    if (!out_) throw std::runtime_error("Cannot write " + path_.string());
}

std::string BundleFileHandler::CompleteContent() {
    out_.flush();
    // Buffered data may fail to reach the disk only at the flush, so that failure is returned as
    // the error text.
    return out_ ? std::string() : "Cannot write " + path_.string();
}

void BundleFileHandler::Close() {
    if (out_.is_open()) out_.close();
}

}  // namespace Engine
