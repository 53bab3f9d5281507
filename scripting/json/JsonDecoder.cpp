/*
 * Turns JSON text into a Lua value while RapidJSON reads it, with the Lua stack as the only
 * working storage. Decode starts the reader, which calls back one event per token; scalar events
 * push a value and Store files it into the innermost open container. Open and Close move depth_ up
 * and down over levels_, and MakeTable turns the values waiting on the stack into a table. A
 * handler that returns false stops the parse, with the cause in stopReason_.
 */
#include "scripting/json/JsonDecoder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "scripting/json/JsonError.h"

namespace Scripting {
namespace {

// Numbers arrive as their source text, so PushNumber can choose between integer and float itself:
// 1 and 1.0 must give different Lua types.
constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag;

const char* Describe(rapidjson::ParseErrorCode code) {
    switch (code) {
        case rapidjson::kParseErrorDocumentEmpty:
            return "empty document";
        case rapidjson::kParseErrorDocumentRootNotSingular:
            return "unexpected text after the value";
        case rapidjson::kParseErrorValueInvalid:
            return "invalid value";
        case rapidjson::kParseErrorObjectMissName:
            return "expected a member name (a string)";
        case rapidjson::kParseErrorObjectMissColon:
            return "expected ':' after a member name";
        case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
            return "expected ',' or '}' in an object";
        case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
            return "expected ',' or ']' in an array";
        case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
            return "bad hex digit in a \\u escape";
        case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
            return "unpaired surrogate in a \\u escape";
        case rapidjson::kParseErrorStringEscapeInvalid:
            return "invalid escape or control character in a string";
        case rapidjson::kParseErrorStringMissQuotationMark:
            return "unterminated string";
        case rapidjson::kParseErrorNumberTooBig:
            return "number out of range";
        case rapidjson::kParseErrorNumberMissFraction:
            return "expected digits after '.'";
        case rapidjson::kParseErrorNumberMissExponent:
            return "expected digits in the exponent";
        default:
            return "syntax error";
    }
}

// An out-of-range decimal is too small rather than too big when its integer part is 0 or its
// exponent is negative (the reader itself refuses huge ones with a negative exponent).
bool IsUnderflow(const char* text, const char* end) {
    // The sign is skipped first. For 1e-400 the exponent starts with '-', giving true; for 1e400
    // it does not, giving false.
    const char* digits = *text == '-' ? text + 1 : text;
    if (*digits == '0') return true;
    const char* exponent = std::find_if(digits, end, [](char c) { return c == 'e' || c == 'E'; });
    return exponent != end && exponent + 1 != end && exponent[1] == '-';
}

}  // namespace

void JsonDecoder::Decode(std::string_view text) {
    // On failure the stack is cut back to this height, which drops half-built containers along
    // with their waiting keys and values.
    const int base = lua_gettop(L_);
    rapidjson::StringStream stream(text.data());
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, *this);
    if (!result) {
        lua_settop(L_, base);
        // Termination means a handler returned false, so the text comes from stopReason_; other
        // codes are the reader's own.
        const char* what = result.Code() == rapidjson::kParseErrorTermination ? stopReason_.c_str()
                                                                              : Describe(result.Code());
        throw JsonError(std::string(what) + " at offset " + std::to_string(result.Offset()));
    }
    // The reader stops at a NUL byte; Lua strings may hold more after it.
    if (stream.Tell() != text.size()) {
        lua_settop(L_, base);
        throw JsonError("unexpected NUL byte at offset " + std::to_string(stream.Tell()));
    }
}

bool JsonDecoder::Null() {
    // A sentinel rather than nil, because storing nil would drop an object member or leave a hole
    // in an array.
    JsonMarks::PushNull(L_);
    return Store();
}

bool JsonDecoder::Bool(bool value) {
    lua_pushboolean(L_, value);
    return Store();
}

bool JsonDecoder::RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return PushNumber(text, length) && Store();
}

bool JsonDecoder::String(const char* text, rapidjson::SizeType length, bool) {
    lua_pushlstring(L_, text, length);
    return Store();
}

bool JsonDecoder::StartObject() {
    return Open(JsonMark::Object);
}

// The key just stays on the stack, without Store: it is counted together with its value, which the
// next event puts right above it.
bool JsonDecoder::Key(const char* text, rapidjson::SizeType length, bool) {
    lua_pushlstring(L_, text, length);
    return true;
}

bool JsonDecoder::EndObject(rapidjson::SizeType) {
    return Close();
}

bool JsonDecoder::StartArray() {
    return Open(JsonMark::Array);
}

bool JsonDecoder::EndArray(rapidjson::SizeType) {
    return Close();
}

bool JsonDecoder::Open(JsonMark kind) {
    if (depth_ == kMaxDepth) {
        stopReason_ = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // Room for the waiting keys and values, the table, and two copies while moving them in.
    if (!lua_checkstack(L_, 2 * kBuffered + 4)) {
        stopReason_ = "not enough Lua stack";
        return false;
    }
    // Levels are numbered from 1, as depth 0 stands for the root value; hence the extra element in
    // levels_.
    levels_[++depth_] = Level{kind, lua_gettop(L_) + 1, 0, 0, false};
    return true;
}

bool JsonDecoder::Close() {
    Level& level = levels_[depth_];
    // A container with fewer than 64 values still has no table here. An empty one gets a marked
    // empty table, which keeps {} and [] apart.
    if (!level.hasTable) MakeTable(level);
    // Must come before Store, so that the finished table, now on top of the stack, goes into the
    // parent and not into itself.
    --depth_;
    return Store();
}

bool JsonDecoder::Store() {
    if (depth_ == 0) return true;
    Level& level = levels_[depth_];
    if (!level.hasTable) {
        // The 64th value triggers the table and is moved in with the rest. The 65th array element
        // then takes index ++stored = 65.
        if (++level.waiting == kBuffered) MakeTable(level);
    } else if (level.kind == JsonMark::Object) {
        lua_rawset(L_, level.first);
    } else {
        lua_rawseti(L_, level.first, ++level.stored);
    }
    return true;
}

void JsonDecoder::MakeTable(Level& level) {
    const int count = level.waiting;
    const bool isObject = level.kind == JsonMark::Object;
    lua_createtable(L_, isObject ? 0 : count, isObject ? count : 0);
    marks_.Set(L_, -1, level.kind);
    // Slides the new table from the top down to `first`, moving the waiting values up by one. They
    // now start at table + 1, and the table stays put while they are taken away.
    lua_rotate(L_, level.first, 1);
    const int table = level.first;
    if (isObject) {
        // In document order, so that of two equal names the later wins.
        for (int i = 0; i < count; ++i) {
            lua_pushvalue(L_, table + 1 + 2 * i);
            lua_pushvalue(L_, table + 2 + 2 * i);
            lua_rawset(L_, table);
        }
        lua_settop(L_, table);
    } else {
        // Runs backwards because lua_rawseti pops the top, which is the last element: of three,
        // index 3 is filled first, then 2 and 1.
        for (int i = count; i >= 1; --i) lua_rawseti(L_, table, i);
    }
    level.stored = count;
    level.hasTable = true;
}

bool JsonDecoder::PushNumber(const char* text, std::size_t length) {
    const char* end = text + length;
    if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
        std::int64_t integer = 0;
        // 9223372036854775807 still fits and stays an integer; 9223372036854775808 fails here and
        // becomes a float below.
        if (std::from_chars(text, end, integer).ec == std::errc()) {
            lua_pushinteger(L_, integer);
            return true;
        }
        // Beyond 64 bits: a float, like any JSON number with a fraction or an exponent.
    }
    double number = 0;
    const std::errc ec = std::from_chars(text, end, number).ec;
    if (ec == std::errc::result_out_of_range && IsUnderflow(text, end)) {
        // Too small for a double means zero, with the sign of the text kept: -1e-400 gives -0.0.
        number = *text == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc()) {
        stopReason_ = "number out of range";
        return false;
    }
    lua_pushnumber(L_, number);
    return true;
}

}  // namespace Scripting
