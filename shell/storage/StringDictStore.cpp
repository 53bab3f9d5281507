/*
 * Loads a key-value file into memory and writes it back whole. Init resets the state and sets the
 * path, then Deserialize passes each parsed record to the subclass through LoadRecord. Serialize
 * goes the other way: FileBytes builds the contents from m_dataDict and SaveAtomically replaces
 * the file. Lookups and ToJson read PlainEntries instead, so a subclass decides how the two views
 * relate.
 */
#include "shell/storage/StringDictStore.h"

#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "shell/assets/PathHelper.h"
#include "shell/storage/FileHelper.h"
#include "shell/storage/StringDictFormat.h"
#include "engine/core/JsonReader.h"

namespace {

enum class SaveFailure { None, Open, Write };

// Reads errno, so it must run straight after the failed call, before another call can change it.
std::string ErrnoText() {
    return errno != 0 ? std::strerror(errno) : "unknown error";
}

// Writes "<path>.tmp", syncs it and renames it over `path`: a reader, or a crash, sees the old file or the
// new one. Tells the step that failed (creating the file, or writing and replacing); `path` is then
// untouched.
SaveFailure SaveAtomically(const std::string& path, std::string_view bytes, std::string& reason) {
    // The temporary file sits in the same folder as the target, because rename is atomic only
    // within one file system.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = ErrnoText();
        return SaveFailure::Open;
    }
    // The sync comes before the rename; otherwise a power loss could leave the new name on a file
    // whose bytes never reached the disk.
    bool written = Engine::WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) reason = ErrnoText();
    // Closes the descriptor on success and failure alike. A close error counts only when the write
    // went well, so the first reason is the one reported.
    if (::close(fd) != 0 && written) {
        written = false;
        reason = ErrnoText();
    }
    if (written && ::rename(temp.c_str(), path.c_str()) != 0) {
        written = false;
        reason = ErrnoText();
    }
    if (written) return SaveFailure::None;
    ::unlink(temp.c_str());
    return SaveFailure::Write;
}

void LogFileError(const char* what, const std::string& path, const std::string& reason) {
    Engine::Debug::LogError(std::string("[File]") + what + " file " + path + " exception: " + reason);
}

}  // namespace

bool StringDictStore::Init(std::string_view fileName) {
    // Version and entries are reset first because Deserialize leaves both alone when there is no
    // file. ClearEntries is used rather than Clear, which would also save and so overwrite a file
    // before it was loaded.
    formatVersion = DATA_FORMAT_VERSION;
    ClearEntries();
    m_fileName.assign(fileName);
    m_filePath = PathHelper::GetWritablePath() + m_fileName;
    Deserialize();
    return true;
}

void StringDictStore::Deserialize() {
    std::error_code error;
    // No file is the normal first start and leaves the store empty. With the error code overload a
    // failed check also returns false instead of throwing.
    if (!std::filesystem::exists(m_filePath, error)) return;
    // Cleared so that a failure which sets no errno is logged as "unknown error" and not with a
    // stale reason.
    errno = 0;
    const std::optional<std::string> bytes = Engine::ReadFile(m_filePath);
    if (!bytes) {
        // Taken before ReadException, since deleting the file can change errno.
        const std::string reason = ErrnoText();
        ReadException();
        LogFileError("read", m_filePath, reason);
        return;
    }
    try {
        // Records load one by one, so if the third is damaged, the first two have already reached
        // LoadRecord when the catch block runs.
        StringDictFormat::Parse(*bytes, formatVersion, [this](std::string_view key, std::string_view value) {
            LoadRecord(key, value);
        });
    } catch (const std::exception& e) {
        ParseException();
        LogFileError("parse", m_filePath, e.what());
    }
}

std::string StringDictStore::FileBytes() const {
    std::string bytes;
    StringDictFormat::AppendHeader(bytes, formatVersion);
    for (const auto& [key, value] : m_dataDict) {
        if (IsSaved(key, value)) StringDictFormat::AppendRecord(bytes, key, value);
    }
    return bytes;
}

void StringDictStore::Serialize() {
    std::string reason;
    std::string bytes;
    // The bytes are complete before the disk is touched; an exception here leaves the old file as
    // it was.
    try {
        bytes = FileBytes();
    } catch (const std::exception& e) {
        LogFileError("parse", m_filePath, e.what());
        return;
    }
    switch (SaveAtomically(m_filePath, bytes, reason)) {
        case SaveFailure::Open:
            // In the log, "read" stands for a temporary file that could not be created, and
            // "parse" below for a failed write, sync, close or rename. Memory keeps its entries
            // either way.
            LogFileError("read", m_filePath, reason);
            break;
        case SaveFailure::Write:
            LogFileError("parse", m_filePath, reason);
            break;
        case SaveFailure::None:
            break;
    }
}

bool StringDictStore::HasKey(std::string_view key) const {
    return PlainEntries().find(key) != PlainEntries().end();
}

std::string StringDictStore::Get(std::string_view key) const {
    const auto it = PlainEntries().find(key);
    return it == PlainEntries().end() ? std::string() : it->second;
}

void StringDictStore::Clear() {
    ClearEntries();
    Serialize();
}

std::string StringDictStore::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : PlainEntries()) {
        // Explicit lengths keep keys and values that contain zero bytes whole.
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void StringDictStore::ReadException() {
    FileHelper::RemoveFile(m_filePath);
}

void StringDictStore::ParseException() {
    FileHelper::RemoveFile(m_filePath);
}

bool StringDictStore::IsSaved(const std::string&, const std::string&) const {
    return true;
}

StringDictStore::Dict StringDictStore::ParseJsonObject(std::string_view json) {
    rapidjson::Document document;
    // A true result from Parse means failure, so the object check runs only on a document that was
    // parsed.
    if (Engine::JsonReader::Parse(document, json) || !document.IsObject()) {
        throw std::invalid_argument("FromJson expects a JSON object of text values");
    }
    Dict entries;
    for (const auto& member : document.GetObject()) {
        if (!member.value.IsString())
            throw std::invalid_argument("FromJson expects a JSON object of text values");
        // A repeated name keeps its last value: {"a":"1","a":"2"} gives a = 2.
        entries[std::string(member.name.GetString(), member.name.GetStringLength())] =
            std::string(member.value.GetString(), member.value.GetStringLength());
    }
    return entries;
}
