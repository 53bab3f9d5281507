#pragma once

#include <optional>
#include <string>
#include <string_view>

// The light cipher of downloaded data files and Lua scripts: byte i is XORed with key character
// (i mod key length). Enciphering and deciphering are the same operation. The key is the package
// setting storage.fileCipherKey.
class Crypt {
public:
    // In place, without copying.
    static void CryptBytes(std::string& bytes);
    static void CryptBytes(char* data, std::size_t size);
    // Each byte of input XORed with key[(index mod key length)]; an empty key is an error.
    static std::string CryptStringWithKey(std::string_view input, std::string_view key);
    // Reads source, applies the cipher and writes target (created or truncated). Throws on I/O errors.
    static void CryptFile(const std::string& sourceFileFullName, const std::string& targetFileFullName);

    // Enciphered exactly when it does not look like JSON; empty counts as enciphered, missing
    // (nullopt) as not.
    static bool IsEncrypted(const std::optional<std::string_view>& bytes);
    // After leading tab, line feed, carriage return and space, the first character is "[" or "{".
    static bool IsJsonStart(std::string_view text);
};
