/*
 * Checks how the JSON module tells an empty Lua table meant as an array from one meant as an
 * object, and how it represents null. Each test hands a Lua snippet to the fixture's Run, which
 * gives the result as text, or to Fail, which gives the error message. The mark is a metatable, so
 * the tests compare metatables as well as encoded text.
 */
#include <string>

#include "tests/lua_json/LuaJsonFixture.h"

namespace LuaJsonTests {
namespace {

using MarksTest = LuaJsonFixture;

TEST_F(MarksTest, DecodedContainersReencodeAsTheyCame) {
    for (const char* text : {"[]", "{}", R"({"a":[],"b":{},"c":[{}],"d":[[]]})", R"([{},[],{"x":[]}])"}) {
        SetGlobalString("text", text);
        EXPECT_EQ(Run("return json.encode(json.decode(text), {sort_keys = true})"), text);
        // Here the option would favour [], so a decoded {} comes back as {} because its mark
        // outranks the option.
        EXPECT_EQ(
            Run("return json.encode(json.decode(text), {sort_keys = true, empty_table_as_array = true})"),
            text);
    }
}

TEST_F(MarksTest, DecodedTablesShareTheMarkMetatables) {
    EXPECT_EQ(Run("return getmetatable(json.decode('{}')) == getmetatable(json.object())"), "true");
    EXPECT_EQ(Run("return getmetatable(json.decode('[1]')) == getmetatable(json.array())"), "true");
    EXPECT_EQ(Run("return getmetatable(json.object()) ~= getmetatable(json.array())"), "true");
    EXPECT_EQ(Run("return getmetatable(json.array()).__jsontype"), "array");
    // A fresh copy of the module (package.loaded cleared) knows the same marks.
    EXPECT_EQ(Run("package.loaded.rapidjson = nil; local again = require 'rapidjson'; "
                  "return again.encode({json.array(), json.decode('{}')}, {empty_table_as_array = true})"),
              "[[],{}]");
}

TEST_F(MarksTest, MarkingAnExistingTable) {
    EXPECT_EQ(Run("local t = {}; return json.object(t) == t"), "true");
    // A decoded empty object re-marked as an array, and back.
    EXPECT_EQ(Run("return json.encode(json.array(json.decode('{}')))"), "[]");
    EXPECT_EQ(Run("return json.encode(json.object(json.array()), {empty_table_as_array = true})"), "{}");
    // A table that already has a metatable is refused, not re-marked, since marking would replace
    // what the caller had set.
    EXPECT_EQ(Fail("json.object(setmetatable({}, {}))"),
              "rapidjson.object: the table has a metatable of its own; set __jsontype = \"object\" in it");
    EXPECT_EQ(Fail("json.array(setmetatable({}, {}))"),
              "rapidjson.array: the table has a metatable of its own; set __jsontype = \"array\" in it");
    EXPECT_NE(Fail("json.array(1)").find("bad argument #1 to 'array' (table expected, got number)"),
              std::string::npos);
}

TEST_F(MarksTest, NullIsOneValueBothWays) {
    EXPECT_EQ(Run("return json.decode('null') == json.null"), "true");
    // A nil cannot be stored as a table element in Lua, so the null in [null] has to arrive as the
    // json.null value.
    EXPECT_EQ(Run("return json.decode('[null]')[1] == json.null"), "true");
    EXPECT_EQ(Run(R"(return json.encode(json.decode('{"a":null,"b":[null]}'), {sort_keys = true}))"),
              R"({"a":null,"b":[null]})");
}

}  // namespace
}  // namespace LuaJsonTests
