#pragma once

#include <string>
#include <string_view>

// Text encryption and digests for the scripts and the encrypted key-value files. Ciphertexts are byte
// strings: one character per byte, 8 per block. The cipher key is the package's DES key (never logged). All
// calls share one cipher object and its buffers: main thread only.
class EncryptionHandler {
public:
    // The UTF-8 bytes in blocks of 8 (the last one zero-filled), each enciphered; the empty text for empty
    // input.
    static std::string Encrypt(std::string_view msg);
    // The plaintext without any zero byte, as UTF-8 (ill-formed sequences become U+FFFD); the empty text for
    // empty input or a length that is not a multiple of 8.
    static std::string Decrypt(std::string_view cryptMsg);
    // One block of up to 8 characters, zero-filled; a longer one is ignored and the zero block enciphered.
    static std::string SingleEncrypt(std::string_view msg);
    // One 8-character block, deciphered, without its zero characters.
    static std::string SingleDecrypt(std::string_view cryptedMsg);

    // 32 lower-case hexadecimal digits.
    static std::string GetMD5(std::string_view msg);
    // HMAC-SHA256 over the ASCII form of key and data (other characters become "?"), 64 lower-case
    // hexadecimal digits; GetHMAC_SHA256 gives the same 32 bytes read as UTF-8 text.
    static std::string GetHMAC_SHA256HEX(std::string_view key, std::string_view data);
    static std::string GetHMAC_SHA256(std::string_view key, std::string_view data);
    // HMAC-SHA1 over the ASCII form of data under a key drawn at random for every call, read as UTF-8 text.
    static std::string GetHMAC_SHA1(std::string_view data);
};
