#pragma once

#include <rapidjson/reader.h>

#include <string>
#include <string_view>

#include "scripting/json/JsonMarks.h"
#include "scripting/lua/LuaHeaders.h"

namespace Scripting {

// JSON text straight into Lua values through RapidJSON's SAX reader (no DOM in between). Objects
// and arrays become tables carrying the object / array mark, null becomes the null sentinel,
// integers that fit 64 bits become Lua integers and every other number a float. Strings are bytes:
// \u escapes become UTF-8, other bytes are taken as they are.
class JsonDecoder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonDecoder> {
public:
    // Containers open at once, at most; deeper input is refused before it can exhaust the C stack.
    static constexpr int kMaxDepth = 128;

    JsonDecoder(lua_State* L, const JsonMarks& marks) : L_(L), marks_(marks) {}

    // Pushes the value of `text`, which must be followed by a NUL byte (Lua strings and
    // std::string are). Throws JsonError naming the byte offset of the fault, the stack unchanged.
    void Decode(std::string_view text);

    // Reader events.
    bool Null();
    bool Bool(bool value);
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy);
    bool String(const char* text, rapidjson::SizeType length, bool copy);
    bool StartObject();
    bool Key(const char* text, rapidjson::SizeType length, bool copy);
    bool EndObject(rapidjson::SizeType memberCount);
    bool StartArray();
    bool EndArray(rapidjson::SizeType elementCount);
    // Numbers arrive as RawNumber; the reader sends nothing else.
    bool Default() { return false; }

private:
    bool Open(JsonMark mark);
    bool Close();
    // Moves the value on top of the stack into the open container (a root value stays).
    bool Store();
    bool PushNumber(const char* text, std::size_t length);

    lua_State* L_;
    const JsonMarks& marks_;
    int depth_ = 0;
    // Per open container: the last array index used, or -1 for an object.
    lua_Integer index_[kMaxDepth + 1] = {};
    // Why a reader event stopped the parse.
    std::string stopReason_;
};

}  // namespace Scripting
