/*
 * Keeps each entry twice, as ciphertext and as plain text, so reading needs no deciphering. Set
 * and FromJson encipher what comes in, while LoadRecord deciphers it, and every change has to
 * reach both dictionaries.
 */
#include "shell/storage/EncryptedStringDict.h"

#include "shell/storage/EncryptionHandler.h"
#include "shell/storage/StringDictFormat.h"

std::unique_ptr<EncryptedStringDict> EncryptedStringDict::Create(std::string_view fileName) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<EncryptedStringDict> store(new EncryptedStringDict());
    store->Init(fileName);
    return store;
}

void EncryptedStringDict::Set(std::string_view key, std::string_view value) {
    m_dataDict.insert_or_assign(EncryptionHandler::Encrypt(key), EncryptionHandler::Encrypt(value));
    m_decryptedDataDict.insert_or_assign(std::string(key), std::string(value));
}

void EncryptedStringDict::Remove(std::string_view key) {
    const bool hadCipher = m_dataDict.erase(EncryptionHandler::Encrypt(key)) > 0;
    const auto plain = m_decryptedDataDict.find(key);
    const bool hadPlain = plain != m_decryptedDataDict.end();
    if (hadPlain) m_decryptedDataDict.erase(plain);
    if (hadCipher || hadPlain) Serialize();
}

void EncryptedStringDict::FromJson(std::string_view json) {
    if (json.empty()) return;
    // Parsing comes before the clear, so a throw leaves both dictionaries as they were.
    Dict plain = ParseJsonObject(json);
    m_dataDict.clear();
    for (const auto& [key, value] : plain) {
        m_dataDict.insert_or_assign(EncryptionHandler::Encrypt(key), EncryptionHandler::Encrypt(value));
    }
    // Moved only now because the loop above still reads it.
    m_decryptedDataDict = std::move(plain);
    Serialize();
}

void EncryptedStringDict::ClearEntries() {
    m_dataDict.clear();
    m_decryptedDataDict.clear();
}

void EncryptedStringDict::LoadRecord(std::string_view key, std::string_view value) {
    if (key.empty()) throw StringDictFormat::Error("an entry has an empty key");
    // Stored as read: enciphering here would encipher the text twice.
    m_dataDict.insert_or_assign(std::string(key), std::string(value));
    m_decryptedDataDict.insert_or_assign(EncryptionHandler::Decrypt(key), EncryptionHandler::Decrypt(value));
}

bool EncryptedStringDict::IsSaved(const std::string& key, const std::string& value) const {
    // Encrypt turns an empty text into an empty ciphertext, so this also catches empty plain keys
    // and values.
    return !key.empty() && !value.empty();
}
