/*
 * Reads and writes a flat binary layout: a 4-byte version, then records of a length-prefixed key
 * and a length-prefixed value up to the end. Format errors are thrown as StringDictFormat::Error.
 */
#include "shell/storage/StringDictFormat.h"

#include <climits>

namespace {

constexpr std::size_t kIntBytes = 4;

// A cursor over the file text; at_ never passes the end, so the subtraction in Int cannot wrap.
class Reader {
public:
    explicit Reader(std::string_view file) : file_(file) {}

    bool AtEnd() const { return at_ >= file_.size(); }

    std::int32_t Int(const char* field) {
        if (file_.size() - at_ < kIntBytes) {
            throw StringDictFormat::Error(std::string("the ") + field + " at byte " + std::to_string(at_) +
                                          " is cut off");
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < kIntBytes; ++i) {
            // Lowest byte first: 02 01 00 00 gives 2 + 256 = 258. Going through uint8_t keeps
            // bytes above 127 from sign-extending into the higher bits.
            value |= std::uint32_t{static_cast<std::uint8_t>(file_[at_ + i])} << (8 * i);
        }
        at_ += kIntBytes;
        return static_cast<std::int32_t>(value);
    }

    std::string_view Run(const char* field) {
        // Kept because Int moves at_, and the error should name where the length began.
        const std::size_t start = at_;
        const std::int32_t length = Int(field);
        if (length < 0) {
            throw StringDictFormat::Error(std::string("the ") + field + " at byte " + std::to_string(start) +
                                          " is negative (" + std::to_string(length) + ")");
        }
        const std::string_view run = file_.substr(at_, static_cast<std::size_t>(length));
        at_ += run.size();
        return run;
    }

private:
    std::string_view file_;
    std::size_t at_ = 0;
};

void AppendInt(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kIntBytes; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

void AppendRun(std::string& out, std::string_view run) {
    if (run.size() > static_cast<std::size_t>(INT32_MAX))
        throw StringDictFormat::Error("an entry is too long");
    AppendInt(out, static_cast<std::int32_t>(run.size()));
    out.append(run);
}

}  // namespace

void StringDictFormat::Parse(std::string_view file, std::int32_t& version, const RecordSink& onRecord) {
    Reader reader(file);
    // An empty file throws here. The version is only passed on, not judged.
    version = reader.Int("format version");
    while (!reader.AtEnd()) {
        const std::string_view key = reader.Run("key length");
        const std::string_view value = reader.Run("value length");
        // Both views point into file; a sink that keeps them longer must copy.
        onRecord(key, value);
    }
}

void StringDictFormat::AppendHeader(std::string& out, std::int32_t version) {
    AppendInt(out, version);
}

void StringDictFormat::AppendRecord(std::string& out, std::string_view key, std::string_view value) {
    // Key "ab" with value "c" takes 4 + 2 + 4 + 1 = 11 bytes.
    AppendRun(out, key);
    AppendRun(out, value);
}
