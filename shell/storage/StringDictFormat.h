#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// The byte layout of the key-value files: a 32-bit format version, then records to the end of the file, each
// a 32-bit key length, the key bytes, a 32-bit value length and the value bytes. All integers are signed
// little-endian; there is no count, terminator or checksum.
class StringDictFormat {
public:
    // A damaged file: a length field cut off, or a negative length.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    using RecordSink = std::function<void(std::string_view key, std::string_view value)>;

    // Sets `version` as soon as it is read and hands each record to onRecord in file order. A length past the
    // end of the file takes the bytes that are there. Throws Error at the first damaged field (or passes on
    // what onRecord throws); the records before it have been handed over.
    static void Parse(std::string_view file, std::int32_t& version, const RecordSink& onRecord);

    static void AppendHeader(std::string& out, std::int32_t version);
    static void AppendRecord(std::string& out, std::string_view key, std::string_view value);
};
