#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "shell/storage/StringDictStore.h"

// A key-value store whose file holds the keys and values as UTF-8 text.
class SimpleStringDict final : public StringDictStore {
public:
    static std::unique_ptr<SimpleStringDict> Create(std::string_view fileName);

    // In memory only: Serialize saves.
    void Set(std::string_view key, std::string_view value);
    // Saves at once when the key was there.
    void Remove(std::string_view key);
    // Clears the entries, then takes those of a JSON object of text values (the empty text: none); does not
    // save. Throws std::invalid_argument for other JSON, leaving the store empty.
    void FromJson(std::string_view json);
    // The file's length in bytes; -1 without a file.
    std::int64_t fileSize() const;
    const Dict& GetDataDict() const { return m_dataDict; }

protected:
    const Dict& PlainEntries() const override { return m_dataDict; }
    void ClearEntries() override { m_dataDict.clear(); }
    void LoadRecord(std::string_view key, std::string_view value) override;

private:
    SimpleStringDict() = default;
};
