#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/storage/IEncryptedDictException.h"

// What the two key-value stores share: one file right below the writable data folder, loaded when the store
// is made and rewritten whole on Serialize. Memory is the master copy. A save goes to "<file>.tmp" and is
// renamed into place, so a crash in the middle leaves the old file or the new one. A file that cannot be read
// or parsed is deleted and reported on the error log with "[File]"; nothing throws to the scripts for file
// problems. Entries are kept in key order. Main thread only.
class StringDictStore : public IEncryptedDictException {
public:
    static constexpr std::int32_t DATA_FORMAT_VERSION = 1;
    using Dict = std::map<std::string, std::string, std::less<>>;

    ~StringDictStore() override = default;
    StringDictStore(const StringDictStore&) = delete;
    StringDictStore& operator=(const StringDictStore&) = delete;

    // Version 1, no entries, the path; then loads the file. Always true.
    bool Init(std::string_view fileName);
    void Serialize();
    void Deserialize();

    bool HasKey(std::string_view key) const;
    // The value, or the empty text when the key is absent.
    std::string Get(std::string_view key) const;
    bool IsEmpty() const { return PlainEntries().empty(); }
    // Removes every entry and saves at once.
    void Clear();
    // The plain entries as a compact JSON object of text values.
    std::string ToJson() const;

    void ReadException() override;
    void ParseException() override;

    const std::string& filePath() const { return m_filePath; }

    std::int32_t formatVersion = DATA_FORMAT_VERSION;

protected:
    StringDictStore() = default;

    // The entries as the scripts see them.
    virtual const Dict& PlainEntries() const = 0;
    virtual void ClearEntries() = 0;
    // One record of the file. May throw StringDictFormat::Error for a record the store cannot take.
    virtual void LoadRecord(std::string_view key, std::string_view value) = 0;
    // Whether an entry of m_dataDict goes into the file.
    virtual bool IsSaved(const std::string& key, const std::string& value) const;

    // A JSON object of text values; throws std::invalid_argument for anything else.
    static Dict ParseJsonObject(std::string_view json);

    std::string m_fileName;
    std::string m_filePath;
    Dict m_dataDict;  // what the file holds

private:
    std::string FileBytes() const;
};
