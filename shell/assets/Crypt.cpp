/*
 * Ciphers bytes by XOR with a repeating key, so the same call enciphers and deciphers. The
 * configured key is expanded into a stream cached per thread, which CryptBytes applies one period
 * at a time; CryptStringWithKey takes its own key and goes byte by byte. IsEncrypted judges
 * content by its first non-blank character alone.
 */
#include "shell/assets/Crypt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/core/FileUtil.h"
#include "shell/startup/PackageSettings.h"

namespace {

constexpr std::size_t kBlock = 16;

// The key repeated so that a stretch of whole 16-byte blocks lines up with it again: XOR then
// runs a block at a time, which the compiler turns into vector instructions.
struct KeyStream {
    std::string source;
    std::string stream;  // key length * 16 bytes

    explicit KeyStream(const std::string& key) : source(key) {
        stream.reserve(key.size() * kBlock);
        // A 5-byte key gives an 80-byte stream, a multiple of both 5 and 16, so it can restart
        // without shifting the key. An empty key gives an empty stream, and the modulo is never
        // reached.
        for (std::size_t i = 0; i < key.size() * kBlock; ++i) stream.push_back(key[i % key.size()]);
    }
};

// Each thread keeps its own copy, so no lock guards the cache; comparing the key on each call
// rebuilds the stream after the setting changes.
const KeyStream& CurrentKeyStream() {
    thread_local KeyStream cached(PackageSettings::Current().storage.fileCipherKey);
    const std::string& key = PackageSettings::Current().storage.fileCipherKey;
    if (cached.source != key) cached = KeyStream(key);
    return cached;
}

void XorBlocks(unsigned char* data, const unsigned char* key, std::size_t size) {
    std::size_t i = 0;
    for (; i + kBlock <= size; i += kBlock) {
        std::uint64_t d[2], k[2];
        std::memcpy(d, data + i, kBlock);
        std::memcpy(k, key + i, kBlock);
        d[0] ^= k[0];
        d[1] ^= k[1];
        std::memcpy(data + i, d, kBlock);
    }
    for (; i < size; ++i) data[i] ^= key[i];
}

}  // namespace

void Crypt::CryptBytes(char* data, std::size_t size) {
    const KeyStream& keys = CurrentKeyStream();
    // An empty key means a period of 0, with which the loop below would never advance.
    if (keys.source.empty()) throw std::logic_error("the file cipher key is empty");
    const std::size_t period = keys.stream.size();
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    const auto* key = reinterpret_cast<const unsigned char*>(keys.stream.data());
    // With a period of 80, 200 bytes go as 80, 80 and 40; only the last stretch can leave a tail
    // shorter than a block.
    for (std::size_t offset = 0; offset < size; offset += period) {
        XorBlocks(bytes + offset, key, std::min(period, size - offset));
    }
}

void Crypt::CryptBytes(std::string& bytes) {
    CryptBytes(bytes.data(), bytes.size());
}

std::string Crypt::CryptStringWithKey(std::string_view input, std::string_view key) {
    if (key.empty()) throw std::invalid_argument("CryptStringWithKey: the key must not be empty");
    std::string out(input);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

void Crypt::CryptFile(const std::string& sourceFileFullName, const std::string& targetFileFullName) {
    auto bytes = Engine::ReadFile(sourceFileFullName);
    if (!bytes) throw std::runtime_error("CryptFile: cannot read " + sourceFileFullName);
    CryptBytes(*bytes);
    std::ofstream out(targetFileFullName, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // The bytes may still sit in the stream's buffer: a full disk only shows when it is flushed.
    out.close();
    if (!out) throw std::runtime_error("CryptFile: cannot write " + targetFileFullName);
}

bool Crypt::IsJsonStart(std::string_view text) {
    const std::size_t first = text.find_first_not_of("\t\n\r ");
    return first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
}

// Absent bytes count as not encrypted, but empty or blank text counts as encrypted, since no
// opening bracket is found.
bool Crypt::IsEncrypted(const std::optional<std::string_view>& bytes) {
    return bytes && !IsJsonStart(*bytes);
}
