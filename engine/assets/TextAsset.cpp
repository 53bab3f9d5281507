/*
 * Keeps a file's bytes unchanged and serves them raw or as text, both as views that must not
 * outlive the asset.
 */
#include "engine/assets/TextAsset.h"

#include "engine/assets/ByteReader.h"

namespace Engine {
namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}

TextAsset::TextAsset(std::string name, std::string bytes)
    : Object(std::move(name)), bytes_(std::move(bytes)) {}

std::span<const std::uint8_t> TextAsset::bytes() const {
    return AsBytes(bytes_);
}

std::string_view TextAsset::text() const {
    std::string_view text = bytes_;
    // Only the view skips the three mark bytes; bytes() and dataSize() still include them.
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    return text;
}

}  // namespace Engine
