#pragma once

#include <rapidjson/stringbuffer.h>

#include <string_view>

#include "scripting/json/JsonMarks.h"
#include "scripting/lua/LuaHeaders.h"

namespace Scripting {

struct JsonEncodeOptions {
    bool pretty = false;             // two-space indents, one member or element per line
    bool sortKeys = false;           // object members in byte order of their names
    bool emptyTableAsArray = false;  // an unmarked empty table as [] rather than {}
};

// Lua values to JSON text through RapidJSON's writers. A table is an array when its keys are
// exactly 1..n (n >= 1) and an object otherwise; marks decide for empty tables, and an object mark
// keeps a table an object whatever its keys. Number keys become their decimal text, integers are
// written exactly and floats in the shortest form that reads back to the same double. Strings are
// bytes: quotes, backslashes and control characters are escaped, everything else passes as is.
class JsonEncoder {
  public:
    // Tables open at once, at most; a reference cycle ends here.
    static constexpr int kMaxDepth = 128;

    JsonEncoder(lua_State* L, const JsonMarks& marks, const JsonEncodeOptions& options)
        : L_(L), marks_(marks), options_(options) {}

    // The text of the value at `index`, valid until the next Encode. Throws JsonError for a value
    // JSON cannot hold (function, userdata, NaN, infinity, a boolean or table key, too deep).
    std::string_view Encode(int index);

  private:
    template <class Writer>
    void WriteValue(Writer& writer, int index, int depth);
    template <class Writer>
    void WriteTable(Writer& writer, int table, int depth);
    template <class Writer>
    void WriteArray(Writer& writer, int table, lua_Integer length, int depth);
    template <class Writer>
    void WriteObject(Writer& writer, int table, int depth);
    template <class Writer>
    void WriteSortedObject(Writer& writer, int table, int depth);
    template <class Writer>
    void WriteKey(Writer& writer, int key);

    // n when the keys are exactly 1..n, 0 for an empty table, -1 otherwise.
    lua_Integer SequenceLength(int table);

    lua_State* L_;
    const JsonMarks& marks_;
    JsonEncodeOptions options_;
    rapidjson::StringBuffer buffer_;
};

}  // namespace Scripting
