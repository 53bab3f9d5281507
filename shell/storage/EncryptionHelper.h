#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/storage/Bytes.h"

// Between ciphertext texts (one character per byte) and byte arrays. Null stands for what the scripts see as
// nil; an empty input gives null.
class EncryptionHelper {
public:
    static std::optional<Bytes> String2BytesForEncryption(std::string_view str);
    static std::optional<std::string> Bytes2StringForEncryption(const Bytes& bytes);
    static bool IsNullOrEmpty(std::string_view str) { return str.empty(); }
};
