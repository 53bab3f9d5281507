/*
 * Enciphers texts with the package key and computes digests. Text is cut into 8-byte blocks
 * handled independently of each other, so under one key equal texts give equal ciphertexts, which
 * lets a ciphertext serve as a lookup key. The cipher calls share one object and set its key anew
 * each time, with no lock, so they must not overlap across threads.
 */
#include "shell/storage/EncryptionHandler.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "shell/foundation/HexText.h"
#include "shell/foundation/StringHelper.h"
#include "shell/startup/PackageSettings.h"
#include "shell/storage/DesEncryption.h"
#include "shell/storage/Utf8Text.h"

namespace {

constexpr std::size_t kBlock = 8;
constexpr std::size_t kSha1BlockBytes = 64;  // a random HMAC key as long as the hash's block

const std::string& DesKey() {
    return PackageSettings::Current().storage.desKey;
}

DesEncryption& SharedCipher() {
    static DesEncryption cipher;
    return cipher;
}

// Resets the shared cipher to the package key with fresh round keys.
DesEncryption& KeyedCipher() {
    DesEncryption& cipher = SharedCipher();
    // Reset has to come first, since it also wipes the key and the round keys.
    cipher.Reset();
    cipher.SetKey(DesKey());
    cipher.ProduceSubKey();
    return cipher;
}

// Removes the zero fill of a short last block. Zeros go wherever they stand, so a NUL inside a
// text does not survive enciphering and deciphering.
std::string DropZeros(std::string_view bytes) {
    std::string kept;
    kept.reserve(bytes.size());
    for (const char c : bytes) {
        if (c != '\0') kept += c;
    }
    return kept;
}

std::string Hmac(const EVP_MD* md, std::string_view key, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    const unsigned char* ok =
        HMAC(md, key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
    if (ok == nullptr) throw std::runtime_error("HMAC failed");
    // HMAC sets length to the digest's real size, 32 for SHA-256 and 20 for SHA-1; the rest of the
    // buffer is unused.
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

}  // namespace

std::string EncryptionHandler::Encrypt(std::string_view msg) {
    if (msg.empty()) return {};
    DesEncryption& cipher = KeyedCipher();
    std::string out;
    out.reserve((msg.size() + kBlock - 1) / kBlock * kBlock);
    for (std::size_t at = 0; at < msg.size(); at += kBlock) {
        // substr stops at the end of the text: 10 bytes give pieces of 8 and 2, and SetMsg fills
        // the second with six zeros, making 16 bytes of ciphertext.
        cipher.SetMsg(msg.substr(at, kBlock));
        cipher.Crypte();
        out.append(cipher.cryptedMsg());
    }
    return out;
}

std::string EncryptionHandler::Decrypt(std::string_view cryptMsg) {
    // Encrypt produces whole blocks only, so any other length cannot be its output.
    if (cryptMsg.empty() || cryptMsg.size() % kBlock != 0) return {};
    DesEncryption& cipher = KeyedCipher();
    std::string plain;
    plain.reserve(cryptMsg.size());
    for (std::size_t at = 0; at < cryptMsg.size(); at += kBlock) {
        cipher.SetMsg(cryptMsg.substr(at, kBlock));
        cipher.Decipher();
        plain.append(DropZeros(cipher.decipher()));
    }
    // Done on the whole text, because a multi-byte character may be split between two blocks.
    return Utf8Text::Sanitize(plain);
}

// Takes one block of at most 8 characters. Unlike Encrypt, it turns an empty text into 8 bytes.
std::string EncryptionHandler::SingleEncrypt(std::string_view msg) {
    DesEncryption& cipher = KeyedCipher();
    cipher.SetMsg(msg);
    cipher.Crypte();
    return std::string(cipher.cryptedMsg());
}

std::string EncryptionHandler::SingleDecrypt(std::string_view cryptedMsg) {
    DesEncryption& cipher = KeyedCipher();
    cipher.SetMsg(cryptedMsg);
    cipher.Decipher();
    return DropZeros(cipher.decipher());
}

std::string EncryptionHandler::GetMD5(std::string_view msg) {
    return StringHelper::GetMD5(msg);
}

std::string EncryptionHandler::GetHMAC_SHA256HEX(std::string_view key, std::string_view data) {
    const std::string digest = Hmac(EVP_sha256(), Utf8Text::ToAscii(key), Utf8Text::ToAscii(data));
    return HexText::Lower(std::span(reinterpret_cast<const std::uint8_t*>(digest.data()), digest.size()));
}

// Digest bytes are seldom well-formed UTF-8, so sanitizing loses some of them; GetHMAC_SHA256HEX
// keeps the exact value.
std::string EncryptionHandler::GetHMAC_SHA256(std::string_view key, std::string_view data) {
    return Utf8Text::Sanitize(Hmac(EVP_sha256(), Utf8Text::ToAscii(key), Utf8Text::ToAscii(data)));
}

// The key is drawn anew on each call and not returned, so results for the same data cannot be
// compared.
std::string EncryptionHandler::GetHMAC_SHA1(std::string_view data) {
    std::array<unsigned char, kSha1BlockBytes> key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) throw std::runtime_error("no random key");
    const std::string_view keyText(reinterpret_cast<const char*>(key.data()), key.size());
    return Utf8Text::Sanitize(Hmac(EVP_sha1(), keyText, Utf8Text::ToAscii(data)));
}
