#pragma once

#include <memory>
#include <string_view>

#include "shell/storage/StringDictStore.h"

// A key-value store whose file holds keys and values enciphered with EncryptionHandler. It keeps the
// ciphertext pairs exactly as the file holds them and the plain pairs the scripts read; entries whose key or
// value enciphers to nothing (an empty text) stay in memory but are not written.
class EncryptedStringDict final : public StringDictStore {
public:
    static std::unique_ptr<EncryptedStringDict> Create(std::string_view fileName);

    // In memory only: Serialize saves.
    void Set(std::string_view key, std::string_view value);
    // By the key's ciphertext (the cipher is deterministic) and by the key; saves at once when it was there.
    void Remove(std::string_view key);
    // The empty text changes nothing; otherwise the entries of a JSON object of text values replace the
    // store's, which is then saved. Throws std::invalid_argument for other JSON, changing nothing.
    void FromJson(std::string_view json);

protected:
    const Dict& PlainEntries() const override { return m_decryptedDataDict; }
    void ClearEntries() override;
    // An empty ciphertext key is a damaged file.
    void LoadRecord(std::string_view key, std::string_view value) override;
    bool IsSaved(const std::string& key, const std::string& value) const override;

private:
    EncryptedStringDict() = default;

    Dict m_decryptedDataDict;
};
