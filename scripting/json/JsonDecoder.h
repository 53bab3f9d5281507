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
    // Values of a container wait on the Lua stack, up to this many, so that its table is made
    // with the right size in one go; a larger container gets its table then and takes the rest
    // one by one.
    static constexpr int kBuffered = 64;

    struct Level {
        JsonMark kind;
        int first;           // stack index of the first waiting value (or key), later of the table
        int waiting;         // values (members) waiting on the stack
        lua_Integer stored;  // array elements already in the table
        bool hasTable;
    };

    bool Open(JsonMark kind);
    bool Close();
    // Moves the value on top of the stack into the open container (a root value stays).
    bool Store();
    // Makes the table of the innermost container and moves its waiting values into it.
    void MakeTable(Level& level);
    bool PushNumber(const char* text, std::size_t length);

    lua_State* L_;
    const JsonMarks& marks_;
    int depth_ = 0;
    Level levels_[kMaxDepth + 1] = {};
    // Why a reader event stopped the parse.
    std::string stopReason_;
};

}  // namespace Scripting
