/*
 * Implements a string dictionary held in memory in m_dataDict; Remove writes it out at once, while
 * Set and FromJson leave saving to the caller.
 */
#include "shell/storage/SimpleStringDict.h"

#include <filesystem>
#include <system_error>

#include "shell/storage/Utf8Text.h"

std::unique_ptr<SimpleStringDict> SimpleStringDict::Create(std::string_view fileName) {
    std::unique_ptr<SimpleStringDict> store(new SimpleStringDict());
    // Run on the finished object, so virtual calls reach this class's overrides.
    store->Init(fileName);
    return store;
}

void SimpleStringDict::Set(std::string_view key, std::string_view value) {
    m_dataDict.insert_or_assign(std::string(key), std::string(value));
}

void SimpleStringDict::Remove(std::string_view key) {
    const auto it = m_dataDict.find(key);
    // An absent key returns here and costs no file write.
    if (it == m_dataDict.end()) return;
    m_dataDict.erase(it);
    Serialize();
}

void SimpleStringDict::FromJson(std::string_view json) {
    m_dataDict.clear();
    if (json.empty()) return;
    m_dataDict = ParseJsonObject(json);
}

std::int64_t SimpleStringDict::fileSize() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(m_filePath, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

void SimpleStringDict::LoadRecord(std::string_view key, std::string_view value) {
    // Keys that become equal after Sanitize share one entry, and the later record wins.
    m_dataDict.insert_or_assign(Utf8Text::Sanitize(key), Utf8Text::Sanitize(value));
}
