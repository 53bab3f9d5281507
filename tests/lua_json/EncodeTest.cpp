/*
 * Pins down the text json.encode writes for scalars, strings and tables, the effect of its
 * options, and the messages for what it refuses. Most cases are rows of Lua source for a value and
 * its options, compared with the exact JSON by ExpectEncodings; error rows go through Fail. The
 * last test feeds generated doubles through encode and decode to check that they survive. Rows
 * whose object has several members ask for sort_keys, because Lua leaves the order of pairs open.
 */
#include <string>
#include <vector>

#include "tests/lua_json/LuaJsonFixture.h"

namespace LuaJsonTests {
namespace {

struct EncodeCase {
    std::string lua;      // expression of the value
    std::string options;  // expression of the options table
    std::string json;     // expected text
};

class EncodeTest : public LuaJsonFixture {
  protected:
    // Value and options are pasted into the call as Lua source, so an options string of "nil"
    // passes nil.
    void ExpectEncodings(const std::vector<EncodeCase>& cases) {
        for (const EncodeCase& c : cases) {
            EXPECT_EQ(Run("return json.encode(" + c.lua + ", " + c.options + ")"), c.json)
                << c.lua << " with " << c.options;
        }
    }
};

TEST_F(EncodeTest, ScalarsNumbersAndStrings) {
    ExpectEncodings({
        {"nil", "nil", "null"},
        {"json.null", "nil", "null"},
        {"true", "nil", "true"},
        {"false", "nil", "false"},
        {"42", "nil", "42"},
        {"math.maxinteger", "nil", "9223372036854775807"},
        {"math.mininteger", "nil", "-9223372036854775808"},
        {"(1 << 53) + 1", "nil", "9007199254740993"},
        {"3.0", "nil", "3.0"},
        {"-0.0", "nil", "-0.0"},
        {"0.1", "nil", "0.1"},
        {"1 / 3", "nil", "0.3333333333333333"},
        {"math.pi", "nil", "3.141592653589793"},
        {"2^53", "nil", "9007199254740992.0"},
        {"1e21", "nil", "1e+21"},
        {"2^-1074", "nil", "5e-324"},
        {"-1.7976931348623157e308", "nil", "-1.7976931348623157e+308"},
        {R"('say "hi" \\ bye')", "nil", R"("say \"hi\" \\ bye")"},
        {R"('\0\1\31\127')", "nil", "\"\\u0000\\u0001\\u001F\x7f\""},
        {R"('\b\f\n\r\t/')", "nil", R"("\b\f\n\r\t/")"},
        {R"('\u{E9}\u{1F600}')", "nil", "\"\xC3\xA9\xF0\x9F\x98\x80\""},
        {R"('\xFF\xC3')", "nil", "\"\xFF\xC3\""},
    });
}

// One key outside 1..n turns the whole table into an object, with its number keys written as
// names: {1, 2, x = 3} becomes {"1":1,"2":2,"x":3}. A gap does the same, as in {[1] = 1, [3] = 3}.
// json.null fills its slot, so two of them still make an array.
TEST_F(EncodeTest, TablesAreArraysOnlyForKeysOneToN) {
    const std::string sorted = "{sort_keys = true}";
    ExpectEncodings({
        {"{1, 2, 3}", "nil", "[1,2,3]"},
        {"{'a', {true}, {}}", "nil", R"(["a",[true],{}])"},
        {"{[1] = 1, [3] = 3}", sorted, R"({"1":1,"3":3})"},
        {"{[0] = 0, [1] = 1}", sorted, R"({"0":0,"1":1})"},
        {"{[-1] = 1}", "nil", R"({"-1":1})"},
        {"{1, 2, x = 3}", sorted, R"({"1":1,"2":2,"x":3})"},
        {"{[1.5] = 'x'}", "nil", R"({"1.5":"x"})"},
        {"{[math.mininteger] = 1}", "nil", R"({"-9223372036854775808":1})"},
        {"{json.null, json.null}", "nil", "[null,null]"},
        {"{a = {b = {c = {}}}}", "nil", R"({"a":{"b":{"c":{}}}})"},
    });
}

// Number keys are sorted as the text they are written as, so "10" comes before "9". Upper case
// precedes lower case, and the first byte of é, 0xC3, sorts after ASCII. Nested objects are sorted
// as well.
TEST_F(EncodeTest, SortKeysOrdersNamesByBytes) {
    EXPECT_EQ(Run("return json.encode({b = 1, a = 2, B = 3, [10] = 4, [9] = 5, ['\\u{E9}'] = 6, "
                  "n = {z = 1, y = 2}}, {sort_keys = true})"),
              "{\"10\":4,\"9\":5,\"B\":3,\"a\":2,\"b\":1,\"n\":{\"y\":2,\"z\":1},\"\xC3\xA9\":6}");
}

TEST_F(EncodeTest, PrettyIndentsByTwoSpaces) {
    EXPECT_EQ(Run("return json.encode({a = {1, 2.5}, b = {}, c = 'x'}, {pretty = true, sort_keys = true})"),
              "{\n"
              "  \"a\": [\n"
              "    1,\n"
              "    2.5\n"
              "  ],\n"
              "  \"b\": {},\n"
              "  \"c\": \"x\"\n"
              "}");
}

// A `__jsontype` of 'array' or 'object' in the metatable decides first, and empty_table_as_array
// applies to unmarked tables at any depth. An unknown mark counts as none, so 'other' follows the
// option and gives [].
TEST_F(EncodeTest, EmptyTablesFollowTheirMarkThenTheOption) {
    const std::string asArray = "{empty_table_as_array = true}";
    ExpectEncodings({
        {"{}", "nil", "{}"},
        {"{}", "{empty_table_as_array = false}", "{}"},
        {"{}", asArray, "[]"},
        {"{{}, {x = {}}}", asArray, R"([[],{"x":[]}])"},
        {"json.array()", "nil", "[]"},
        {"json.object()", asArray, "{}"},
        {"setmetatable({}, {__jsontype = 'array'})", "nil", "[]"},
        {"setmetatable({}, {__jsontype = 'object'})", asArray, "{}"},
        {"setmetatable({}, {__jsontype = 'other'})", asArray, "[]"},
    });
}

// The two marks are not equally strong. An object mark overrides the keys 1..n, but an array mark
// cannot make an array of {x = 1}, whose key has no place in one.
TEST_F(EncodeTest, ObjectMarkKeepsSequencesObjects) {
    ExpectEncodings({
        {"json.object({1, 2})", "{sort_keys = true}", R"({"1":1,"2":2})"},
        {"setmetatable({'a'}, {__jsontype = 'object'})", "nil", R"({"1":"a"})"},
        {"json.array({1, 2})", "nil", "[1,2]"},
        {"json.array({x = 1})", "nil", R"({"x":1})"},
    });
}

TEST_F(EncodeTest, NonFiniteNumbersAndForeignValuesAreErrors) {
    struct Case {
        std::string lua;
        std::string message;
    };
    // Numbers are checked as keys as well as values, at any depth. The message wanted for 0/0 is
    // an unsigned nan, whatever sign the platform's division gives it.
    const std::vector<Case> cases = {
        {"0/0", "rapidjson.encode: cannot encode nan (JSON has no NaN or infinity)"},
        {"math.huge", "rapidjson.encode: cannot encode inf (JSON has no NaN or infinity)"},
        {"{x = {-math.huge}}", "rapidjson.encode: cannot encode -inf (JSON has no NaN or infinity)"},
        {"{[math.huge] = 1}", "rapidjson.encode: cannot encode inf (JSON has no NaN or infinity)"},
        {"print", "rapidjson.encode: cannot encode a value of type function"},
        {"{coroutine.create(print)}", "rapidjson.encode: cannot encode a value of type thread"},
        {"{f = io.stdout}", "rapidjson.encode: cannot encode a value of type userdata"},
        {"{[true] = 1}", "rapidjson.encode: cannot encode a key of type boolean"},
        {"{[{}] = 1}", "rapidjson.encode: cannot encode a key of type table"},
    };
    for (const Case& c : cases) {
        // Sorting or indenting must not change which error is reported.
        for (const char* options : {"nil", "{sort_keys = true}", "{pretty = true}"}) {
            EXPECT_EQ(Fail("json.encode(" + c.lua + ", " + options + ")"), c.message)
                << c.lua << " " << options;
        }
    }
}

TEST_F(EncodeTest, BadOptionsAreNamed) {
    struct Case {
        std::string options;
        std::string message;
    };
    // A misspelt option is an error and is not ignored. In {true} the value sits under the key 1,
    // hence the complaint about a number as an option name.
    const std::vector<Case> cases = {
        {"{prety = true}", "rapidjson.encode: unknown option 'prety'"},
        {"{pretty = 1}", "rapidjson.encode: option 'pretty' must be a boolean, got number"},
        {"{sort_keys = 'yes'}", "rapidjson.encode: option 'sort_keys' must be a boolean, got string"},
        {"{true}", "rapidjson.encode: option names must be strings, got number"},
        {"'pretty'", "rapidjson.encode: options must be a table, got string"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fail("json.encode({}, " + c.options + ")"), c.message) << c.options;
    // A missing argument is not the same as nil: json.encode(nil) gives null, json.encode() raises
    // an argument error.
    EXPECT_NE(Fail("json.encode()").find("bad argument #1 to 'encode'"), std::string::npos);
}

TEST_F(EncodeTest, CyclesAndDeepNestingStopAt128Levels) {
    // nest(1) is a single empty table and the loop starts at 2, so nest(n) has exactly n tables
    // inside one another.
    Run(R"(
        function nest(levels)
            local t = {}
            for _ = 2, levels do t = {t} end
            return t
        end
    )");
    // 127 tables write a pair of square brackets and the innermost empty one writes {}, which
    // makes 254 + 2 = 256.
    EXPECT_EQ(Run("return #json.encode(nest(128))"), "256");
    const std::string tooDeep = "rapidjson.encode: tables nested deeper than 128 levels (a reference cycle?)";
    EXPECT_EQ(Fail("json.encode(nest(129))"), tooDeep);
    // A cycle has no end, so it reaches the depth limit and gives the same message as a table that
    // is merely too deep.
    EXPECT_EQ(Fail("local t = {}; t.self = t; json.encode(t)"), tooDeep);
    EXPECT_EQ(Fail("local t = {}; t[1] = {t}; json.encode(t, {sort_keys = true, pretty = true})"), tooDeep);
    // A table met twice without a cycle is written twice.
    EXPECT_EQ(Run("local shared = {1}; return json.encode({shared, shared})"), "[[1],[1]]");
}

TEST_F(EncodeTest, FloatsReadBackToTheSameDouble) {
    // Packing an integer and unpacking its bytes as a double gives arbitrary bit patterns, and so
    // numbers of very different size. Lua's integer arithmetic wraps around, and the fixed start
    // makes the sequence the same in each run. NaN and the infinities are skipped because encode
    // refuses them. The inner loop finds the shortest %g text that reads back; the two extra
    // characters leave room for ".0", as in 3.0 against 3.
    Run(R"(
        local state = 12345
        for i = 1, 5000 do
            state = (state * 6364136223846793005 + 1442695040888963407)
            local x = string.unpack('d', string.pack('j', state))
            if x == x and x ~= math.huge and x ~= -math.huge then
                local text = json.encode(x)
                local back = json.decode(text)
                assert(math.type(back) == 'float' and back == x, text)
                -- no longer than the shortest %g form that reads back
                for digits = 1, 17 do
                    local g = string.format('%.' .. digits .. 'g', x)
                    if tonumber(g) == x then
                        assert(#text <= #g + 2, text .. ' vs ' .. g)
                        break
                    end
                end
            end
        end
    )");
}

}  // namespace
}  // namespace LuaJsonTests
