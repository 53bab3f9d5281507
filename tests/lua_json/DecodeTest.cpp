/*
 * Pins down the values json.decode gives for valid text, and the message and byte offset it gives
 * for malformed text. Valid cases pair a JSON text with a Lua expression and are compared through
 * the fixture's type-strict same(); large containers are built and checked in Lua itself.
 * Malformed cases go through Fail, which removes the chunk position so that the remaining message
 * can be compared exactly.
 */
#include <string>
#include <vector>

#include "tests/lua_json/LuaJsonFixture.h"

namespace LuaJsonTests {
namespace {

struct DecodeCase {
    std::string json;
    std::string lua;  // expression of the expected value, compared with same()
};

class DecodeTest : public LuaJsonFixture {
  protected:
    // The JSON goes in as a global and needs no Lua quoting, while the expected expression is
    // pasted into the chunk as source. When a number differs, the chunk returns the value and its
    // math.type in place of "true", so an integer 42 decoded as a float would show up as "42.0
    // float".
    void ExpectDecodings(const std::vector<DecodeCase>& cases) {
        for (const DecodeCase& c : cases) {
            SetGlobalString("text", c.json);
            EXPECT_EQ(Run("local v = json.decode(text); return same(v, " + c.lua +
                          ") or (tostring(v) .. ' ' .. math.type(v))"),
                      "true")
                << c.json;
        }
    }
};

// Integers that fit 64 bits stay integers and the next one outwards becomes a float:
// 9223372036854775807 is math.maxinteger, 9223372036854775808 is 2.0^63. 9007199254740993 is 2^53
// + 1, which no double can hold, so a detour through floating point would show. "-0" is the
// integer 0, but "-0.0" keeps its sign as a float. Values too small for a double become a zero of
// the same sign, whereas too large ones are errors, tested further down.
TEST_F(DecodeTest, IntegersStayExactAndFloatsStayFloats) {
    ExpectDecodings({
        {"0", "0"},
        {"-0", "0"},
        {"42", "42"},
        {"9223372036854775807", "math.maxinteger"},
        {"-9223372036854775808", "math.mininteger"},
        {"9007199254740993", "(1 << 53) + 1"},
        {"-9007199254740993", "-(1 << 53) - 1"},
        {"9223372036854775808", "2.0^63"},
        {"-9223372036854775809", "-2.0^63"},
        {"18446744073709551616", "2.0^64"},
        {"1.0", "1.0"},
        {"-0.0", "-0.0"},
        {"1e2", "100.0"},
        {"1E-2", "0.01"},
        {"0.1", "0.1"},
        {"3.141592653589793", "math.pi"},
        {"5e-324", "2^-1074"},
        {"1.7976931348623157e308", "1.7976931348623157e308"},
        {"1e-400", "0.0"},
        {"-1e-400", "-0.0"},
        {"0." + std::string(400, '0') + "1", "0.0"},
    });
}

TEST_F(DecodeTest, StringsAndEscapes) {
    ExpectDecodings({
        {R"("")", "''"},
        {R"("plain")", "'plain'"},
        {R"("\"\\\/\b\f\n\r\t")", R"('"\\/\b\f\n\r\t')"},
        {R"("\u00e9\u00E9")", R"('\u{E9}\u{E9}')"},
        {R"("\u4e2d\u6587")", R"('\u{4E2D}\u{6587}')"},
        {R"("\ud83d\ude00")", R"('\u{1F600}')"},
        {R"("\uD834\uDD1E!")", R"('\u{1D11E}!')"},
        {R"("a\u0000b")", R"('a\0b')"},
        {"\"\xC3\xA9\"", R"('\u{E9}')"},
        {"\"\xFF\xFE\"", R"('\xFF\xFE')"},
        // A lone low surrogate is taken as its code point, like any other bytes that are not UTF-8.
        {R"("\udc00")", R"('\xED\xB0\x80')"},
    });
}

// A member named "1" keeps its string key and does not become the integer key 1. When a name is
// repeated, the last value wins.
TEST_F(DecodeTest, ContainersAndNull) {
    ExpectDecodings({
        {"true", "true"},
        {"false", "false"},
        {"null", "json.null"},
        {" [ ] ", "{}"},
        {"[1, [2, [3]], {}]", "{1, {2, {3}}, {}}"},
        {R"({"a": null, "b": [null, 1]})", "{a = json.null, b = {json.null, 1}}"},
        {R"({"1": "one", "x": {"y": false}})", "{['1'] = 'one', x = {y = false}}"},
        {R"({"a": 1, "a": 2})", "{a = 2}"},
    });
    // null keeps its member and its array slot
    EXPECT_EQ(Run(R"(local t = json.decode('{"a":null}'); return next(t))"), "a");
    EXPECT_EQ(Run("return #json.decode('[null, null, 3]')"), "3");
    // json.null is a value of its own because a Lua table cannot store nil: assigning nil would
    // drop the member.
    EXPECT_EQ(Run("return type(json.null)"), "userdata");
}

// Sizes around the point where a container's values stop waiting on the stack and go straight
// into its table, nested, with a repeated name on either side of that point.
TEST_F(DecodeTest, ContainersOfEverySizeKeepTheirValues) {
    // `dup` is written first with 0 and last with 1, so an object has n + 2 members but n + 1
    // distinct keys; for n = 1 the count must be 2. The same array stands before and after the
    // object, so values left over from one container would show in the next. The n given to assert
    // becomes the error text and names the failing size.
    Run(R"(
        for _, n in ipairs({1, 2, 63, 64, 65, 127, 128, 129, 1000}) do
            local items, members = {}, {'"dup": 0'}
            for i = 1, n do
                items[i] = tostring(i * 3)
                members[#members + 1] = '"k' .. i .. '": [' .. i .. ', {"v": ' .. i .. '}]'
            end
            members[#members + 1] = '"dup": 1'
            local array = '[' .. table.concat(items, ',') .. ']'
            local object = '{' .. table.concat(members, ',') .. '}'
            local doc = json.decode('[' .. array .. ',' .. object .. ',' .. array .. ']')
            assert(#doc == 3, n)
            for _, a in ipairs({doc[1], doc[3]}) do
                assert(#a == n, n)
                for i = 1, n do assert(a[i] == i * 3, n) end
            end
            local o = doc[2]
            assert(o.dup == 1, n)
            local count = 0
            for _ in pairs(o) do count = count + 1 end
            assert(count == n + 1, n)
            for i = 1, n do
                assert(o['k' .. i][1] == i and o['k' .. i][2].v == i, n)
            end
        end
    )");
}

// Each malformed text gives an error that names the byte offset of the fault.
TEST_F(DecodeTest, MalformedTextGivesItsOffset) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Offsets count bytes from 0: in "[1 2]" the 2 stands at offset 3, where a comma or bracket
    // was due. Missing digits are reported where they should have been ("1." gives 2), but an
    // out-of-range number at its first character ("[1.8e308]" gives 1) and a bad escape at its
    // backslash. The two texts with a NUL byte pass their length, since std::string would
    // otherwise stop at the NUL.
    const std::vector<Case> cases = {
        {"", "empty document at offset 0"},
        {"   ", "empty document at offset 3"},
        {"[", "invalid value at offset 1"},
        {"[1,", "invalid value at offset 3"},
        {"[1,]", "invalid value at offset 3"},
        {"[1 2]", "expected ',' or ']' in an array at offset 3"},
        {"[1,2", "expected ',' or ']' in an array at offset 4"},
        {"{", "expected a member name (a string) at offset 1"},
        {"{1:2}", "expected a member name (a string) at offset 1"},
        {R"({"a":1,})", "expected a member name (a string) at offset 7"},
        {R"({"a")", "expected ':' after a member name at offset 4"},
        {R"({"a":})", "invalid value at offset 5"},
        {R"({"a":1 "b":2})", "expected ',' or '}' in an object at offset 7"},
        {"tru", "invalid value at offset 3"},
        {"nul", "invalid value at offset 3"},
        {"'a'", "invalid value at offset 0"},
        {"NaN", "invalid value at offset 0"},
        {"-Infinity", "invalid value at offset 1"},
        {"-", "invalid value at offset 1"},
        {"01", "unexpected text after the value at offset 1"},
        {"1 2", "unexpected text after the value at offset 2"},
        {"1.", "expected digits after '.' at offset 2"},
        {"1e", "expected digits in the exponent at offset 2"},
        {"1e400", "number out of range at offset 0"},
        {"[1.8e308]", "number out of range at offset 1"},
        {R"("abc)", "unterminated string at offset 4"},
        {R"("\x")", "invalid escape or control character in a string at offset 1"},
        {"\"a\x01\"", "invalid escape or control character in a string at offset 2"},
        {R"("\u12")", "bad hex digit in a \\u escape at offset 1"},
        {R"("\ud800")", "unpaired surrogate in a \\u escape at offset 1"},
        {R"("\ud800\u0041")", "unpaired surrogate in a \\u escape at offset 1"},
        {std::string("\"a\0b\"", 5), "unterminated string at offset 2"},
        {std::string("[1]\0[2]", 7), "unexpected NUL byte at offset 3"},
    };
    for (const Case& c : cases) {
        SetGlobalString("text", c.json);
        EXPECT_EQ(Fail("json.decode(text)"), "rapidjson.decode: " + c.message) << c.json;
    }
    // A wrong argument type is reported by an argument check with its own wording, without the
    // `rapidjson.decode: ` prefix; just the stable part is searched for.
    EXPECT_NE(Fail("json.decode({})").find("bad argument #1 to 'decode'"), std::string::npos);
}

TEST_F(DecodeTest, NestingDeeperThan128IsRefused) {
    // 128 opening and 128 closing brackets make 256 characters; the innermost empty table takes
    // two whichever kind of bracket it gets.
    EXPECT_EQ(Run("return #json.encode(json.decode(string.rep('[', 128) .. string.rep(']', 128)))"), "256");
    // The first 128 brackets take offsets 0 to 127, so the one too many is at 128 and the reported
    // offset is the one after it.
    EXPECT_EQ(Fail("json.decode(string.rep('[', 129) .. string.rep(']', 129))"),
              "rapidjson.decode: nesting deeper than 128 levels at offset 129");
    // One level is the five bytes {"a": here, so the 129th brace stands at 128 * 5 = 640 and the
    // error names 641.
    EXPECT_EQ(Fail(R"(json.decode(string.rep('{"a":', 200)))"),
              "rapidjson.decode: nesting deeper than 128 levels at offset 641");
    // Far deeper than the C stack would allow without the limit.
    EXPECT_EQ(Fail("json.decode(string.rep('[', 1000000))"),
              "rapidjson.decode: nesting deeper than 128 levels at offset 129");
}

}  // namespace
}  // namespace LuaJsonTests
