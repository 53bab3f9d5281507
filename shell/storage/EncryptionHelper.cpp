/*
 * Copies texts to byte arrays and back, one byte per character with no re-encoding, and answers
 * null for empty input.
 */
#include "shell/storage/EncryptionHelper.h"

std::optional<Bytes> EncryptionHelper::String2BytesForEncryption(std::string_view str) {
    if (str.empty()) return std::nullopt;
    return Bytes(str.begin(), str.end());
}

std::optional<std::string> EncryptionHelper::Bytes2StringForEncryption(const Bytes& bytes) {
    if (bytes.empty()) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}
