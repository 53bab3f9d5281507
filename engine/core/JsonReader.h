#pragma once

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Why a JSON text was not read, and where.
struct JsonReadError {
    std::size_t offset = 0;
    std::string reason;
};

// The one way the engine and the shell read a JSON file or message into a document. Nesting is
// capped: the reader recurses per level, so a hostile document of 100 000 brackets would
// otherwise overflow the stack; a deeper one fails like any syntax error.
class JsonReader {
public:
    static constexpr int kMaxDepth = 128;

    // Fills doc from text (Flags as rapidjson's); the error when text is not JSON or nests
    // deeper than kMaxDepth.
    template <unsigned Flags = rapidjson::kParseDefaultFlags>
    static std::optional<JsonReadError> Parse(rapidjson::Document& doc, std::string_view text) {
        DepthCap cap(doc);
        rapidjson::ParseResult result;
        auto fill = [&](rapidjson::Document&) {
            rapidjson::MemoryStream memory(text.data(), text.size());
            rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
            rapidjson::Reader reader;
            result = reader.Parse<Flags>(stream, cap);
            return !result.IsError();
        };
        doc.Populate(fill);
        if (!result.IsError()) return std::nullopt;
        return JsonReadError{result.Offset(), cap.tooDeep() ? TooDeepReason() : Describe(result.Code())};
    }

private:
    // Passes every event on to the document, stopping the read past kMaxDepth.
    class DepthCap {
    public:
        explicit DepthCap(rapidjson::Document& doc) : doc_(doc) {}
        bool tooDeep() const { return tooDeep_; }

        bool Null() { return doc_.Null(); }
        bool Bool(bool b) { return doc_.Bool(b); }
        bool Int(int i) { return doc_.Int(i); }
        bool Uint(unsigned u) { return doc_.Uint(u); }
        bool Int64(std::int64_t i) { return doc_.Int64(i); }
        bool Uint64(std::uint64_t u) { return doc_.Uint64(u); }
        bool Double(double d) { return doc_.Double(d); }
        bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
        bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
        bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
        bool StartObject() { return Enter() && doc_.StartObject(); }
        bool EndObject(rapidjson::SizeType members) { return Leave() && doc_.EndObject(members); }
        bool StartArray() { return Enter() && doc_.StartArray(); }
        bool EndArray(rapidjson::SizeType elements) { return Leave() && doc_.EndArray(elements); }

    private:
        bool Enter() {
            tooDeep_ = ++depth_ > kMaxDepth;
            return !tooDeep_;
        }
        bool Leave() {
            --depth_;
            return true;
        }

        rapidjson::Document& doc_;
        int depth_ = 0;
        bool tooDeep_ = false;
    };

    static std::string TooDeepReason();
    static std::string Describe(rapidjson::ParseErrorCode code);
};

}  // namespace Engine
