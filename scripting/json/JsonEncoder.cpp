/*
 * Writes a Lua value as JSON text into a buffer that is reused between calls. Encode picks a plain
 * or indenting writer, and WriteValue dispatches on the Lua type, calling itself through
 * WriteTable for nested tables. There a table's mark and keys decide between array and object, and
 * the options decide whether members are sorted. Values are passed down as absolute stack indexes,
 * and each function that returns normally leaves the stack as it found it, which the lua_next
 * loops depend on.
 */
#include "scripting/json/JsonEncoder.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scripting/json/JsonError.h"

namespace Scripting {
namespace {

// Longest text of an int64 or of a double in shortest form, plus ".0".
constexpr std::size_t kNumberTextSize = 32;

struct NumberText {
    char text[kNumberTextSize];
    std::size_t length;
};

// The JSON text of the number at `index`: integers exactly; floats in shortest round-trip form,
// with ".0" added to an integral one so that it reads back as a float.
NumberText FormatNumber(lua_State* L, int index) {
    // Examples: the integer 3 gives "3", the float 3.0 gives "3" and then "3.0", -0.0 gives
    // "-0.0", and 1e+22 stays as it is because it has an exponent.
    NumberText out{};
    char* const end = out.text + kNumberTextSize;
    if (lua_isinteger(L, index)) {
        out.length =
            static_cast<std::size_t>(std::to_chars(out.text, end, lua_tointeger(L, index)).ptr - out.text);
        return out;
    }
    const lua_Number number = lua_tonumber(L, index);
    // Also reached through keys: Lua forbids NaN as a key but allows infinity.
    if (!std::isfinite(number)) {
        const char* name = std::isnan(number) ? "nan" : number > 0 ? "inf" : "-inf";
        throw JsonError(std::string("cannot encode ") + name + " (JSON has no NaN or infinity)");
    }
    char* last = std::to_chars(out.text, end, number).ptr;
    if (std::none_of(out.text, last, [](char c) { return c == '.' || c == 'e'; })) {
        *last++ = '.';
        *last++ = '0';
    }
    out.length = static_cast<std::size_t>(last - out.text);
    return out;
}

// RapidJSON's SizeType is 32 bits wide by default, so a longer length would be cut off silently by
// the cast.
rapidjson::SizeType CheckedLength(std::size_t length) {
    if (length > std::numeric_limits<rapidjson::SizeType>::max())
        throw JsonError("string too long to encode");
    return static_cast<rapidjson::SizeType>(length);
}

std::string TypeError(lua_State* L, int index, const char* what) {
    return std::string("cannot encode ") + what + " of type " + luaL_typename(L, index);
}

}  // namespace

std::string_view JsonEncoder::Encode(int index) {
    // Made absolute because a relative index would point elsewhere once keys and values are
    // pushed.
    const int value = lua_absindex(L_, index);
    // Per open table: key, value, metatable or the key list of a sorted object.
    if (!lua_checkstack(L_, 3 * kMaxDepth + 4)) throw JsonError("not enough Lua stack");
    // Also discards what an earlier call left behind when it threw halfway.
    buffer_.Clear();
    if (options_.pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer_);
        writer.SetIndent(' ', 2);
        WriteValue(writer, value, 0);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer_);
        WriteValue(writer, value, 0);
    }
    // The view points into buffer_, so it holds only until the next Encode or the end of the
    // encoder.
    return {buffer_.GetString(), buffer_.GetSize()};
}

template <class Writer>
void JsonEncoder::WriteValue(Writer& writer, int index, int depth) {
    switch (lua_type(L_, index)) {
        case LUA_TNIL:
            writer.Null();
            return;
        case LUA_TBOOLEAN:
            writer.Bool(lua_toboolean(L_, index) != 0);
            return;
        case LUA_TNUMBER: {
            const NumberText number = FormatNumber(L_, index);
            // Writes the text verbatim, which keeps the ".0" and the shortest form; the writer
            // still adds separators and indentation.
            writer.RawValue(number.text, number.length, rapidjson::kNumberType);
            return;
        }
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L_, index, &length);
            // The explicit length lets strings with NUL bytes through whole.
            writer.String(text, CheckedLength(length));
            return;
        }
        case LUA_TTABLE:
            WriteTable(writer, index, depth + 1);
            return;
        default:
            // The null sentinel is none of the types above, so it is recognised here; functions,
            // threads and other userdata are refused.
            if (JsonMarks::IsNull(L_, index)) {
                writer.Null();
                return;
            }
            throw JsonError(TypeError(L_, index, "a value"));
    }
}

template <class Writer>
void JsonEncoder::WriteTable(Writer& writer, int table, int depth) {
    // The root table has depth 1. A table that contains itself would recurse without end, so this
    // limit is also what stops cycles, and it bounds the stack slots reserved in Encode.
    if (depth > kMaxDepth) {
        throw JsonError("tables nested deeper than " + std::to_string(kMaxDepth) +
                        " levels (a reference cycle?)");
    }
    const JsonMark mark = marks_.Of(L_, table);
    // A table marked as object skips the key check, so keys 1..n still give an object. One marked
    // as array becomes an array only if its keys allow it; otherwise it is written as an object.
    if (mark != JsonMark::Object) {
        const lua_Integer length = SequenceLength(table);
        // An empty table shows nothing by its keys: the array mark decides, and without a mark the
        // option does.
        const bool emptyArray = length == 0 && (mark == JsonMark::Array ||
                                                (mark == JsonMark::None && options_.emptyTableAsArray));
        if (length > 0 || emptyArray) {
            WriteArray(writer, table, length, depth);
            return;
        }
    }
    if (options_.sortKeys) {
        WriteSortedObject(writer, table, depth);
    } else {
        WriteObject(writer, table, depth);
    }
}

template <class Writer>
void JsonEncoder::WriteArray(Writer& writer, int table, lua_Integer length, int depth) {
    writer.StartArray();
    for (lua_Integer i = 1; i <= length; ++i) {
        lua_rawgeti(L_, table, i);
        WriteValue(writer, lua_gettop(L_), depth);
        lua_pop(L_, 1);
    }
    writer.EndArray();
}

template <class Writer>
void JsonEncoder::WriteObject(Writer& writer, int table, int depth) {
    writer.StartObject();
    lua_pushnil(L_);
    while (lua_next(L_, table) != 0) {
        WriteKey(writer, -2);
        WriteValue(writer, lua_gettop(L_), depth);
        // Drops the value but keeps the key, which lua_next needs to find the following member.
        lua_pop(L_, 1);
    }
    writer.EndObject();
}

// Works in two passes: the first collects each key's text and keeps the original key in a Lua
// list, the second writes in order of the text. The originals are needed for the lookup, since the
// number 1 and the string "1" have the same text.
template <class Writer>
void JsonEncoder::WriteSortedObject(Writer& writer, int table, int depth) {
    struct Member {
        std::string name;
        lua_Integer slot;  // where the original key sits in the key list
    };
    std::vector<Member> members;
    lua_newtable(L_);
    const int keys = lua_gettop(L_);
    lua_pushnil(L_);
    while (lua_next(L_, table) != 0) {
        lua_pop(L_, 1);
        std::string name;
        if (lua_type(L_, -1) == LUA_TNUMBER) {
            const NumberText number = FormatNumber(L_, -1);
            name.assign(number.text, number.length);
        } else if (lua_type(L_, -1) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* text = lua_tolstring(L_, -1, &length);
            name.assign(text, length);
        } else {
            throw JsonError(TypeError(L_, -1, "a key"));
        }
        members.push_back({std::move(name), static_cast<lua_Integer>(members.size() + 1)});
        lua_pushvalue(L_, -1);
        lua_rawseti(L_, keys, members.back().slot);
    }
    // Compares bytes, not numeric values, so "10" comes before "2".
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.name < b.name; });
    writer.StartObject();
    for (const Member& member : members) {
        writer.Key(member.name.data(), CheckedLength(member.name.size()));
        lua_rawgeti(L_, keys, member.slot);
        // Replaces the key on top with its value, so one pop per member is enough.
        lua_rawget(L_, table);
        WriteValue(writer, lua_gettop(L_), depth);
        lua_pop(L_, 1);
    }
    writer.EndObject();
    lua_pop(L_, 1);
}

template <class Writer>
void JsonEncoder::WriteKey(Writer& writer, int key) {
    switch (lua_type(L_, key)) {
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L_, key, &length);
            writer.Key(text, CheckedLength(length));
            return;
        }
        case LUA_TNUMBER: {
            // Never lua_tolstring on a number key: it would change the key under lua_next.
            const NumberText number = FormatNumber(L_, key);
            // Number text is at most kNumberTextSize long, so no length check is needed.
            writer.Key(number.text, static_cast<rapidjson::SizeType>(number.length));
            return;
        }
        default:
            throw JsonError(TypeError(L_, key, "a key"));
    }
}

// Returns n if the keys are exactly 1..n, 0 for an empty table and -1 otherwise. The keys are
// walked because Lua's length operator is not definite for a table with holes.
lua_Integer JsonEncoder::SequenceLength(int table) {
    lua_Integer count = 0;
    lua_Integer highest = 0;
    lua_pushnil(L_);
    while (lua_next(L_, table) != 0) {
        lua_pop(L_, 1);
        if (!lua_isinteger(L_, -1) || lua_tointeger(L_, -1) < 1) {
            // Leaving the loop early means the key is still on the stack, where lua_next would
            // have removed it at the end.
            lua_pop(L_, 1);
            return -1;
        }
        highest = std::max(highest, lua_tointeger(L_, -1));
        ++count;
    }
    // Keys are distinct integers from 1 up, so count equals highest only without gaps. Keys 1, 2,
    // 3 give 3 and 3; keys 1 and 3 give count 2 but highest 3, hence -1.
    return highest == count ? count : -1;
}

}  // namespace Scripting
