/*
 * Compares the JSON module with lua-cjson inside one Lua state. The constructor loads the cjson
 * library, defines the comparison `alike` and stores a sample document in the global `text`. One
 * test decodes that document with both libraries, the other passes the output of one library to
 * the decoder of the other.
 */
#include <string>

#include "tests/lua_json/LuaJsonFixture.h"

namespace LuaJsonTests {
namespace {

// lua-cjson (Debian's build for Lua 5.4) as the reference decoder and encoder. It decodes every
// number as a float and writes floats with 14 significant digits, so numbers are compared by value
// and the document keeps to numbers that survive that.
class CjsonTest : public LuaJsonFixture {
  protected:
    CjsonTest() {
        // assert turns a failed loadlib into a Lua error, which Run reports, and the trailing call
        // runs the opener to get the module table. `alike` compares numbers with ==, so 3 equals
        // 3.0. Its second loop finds keys of b that a lacks, which the first cannot see.
        Run(R"(
            cjson = assert(package.loadlib('/usr/lib/x86_64-linux-gnu/liblua5.4-cjson.so.0', 'luaopen_cjson'))()

            -- equal values; numbers by value; nullOfB is json.null on the b side
            function alike(a, b, nullOfB)
                if a == json.null then return b == nullOfB end
                if type(a) ~= type(b) then return false end
                if type(a) ~= 'table' then return a == b end
                for k, v in pairs(a) do
                    if not alike(v, b[k], nullOfB) then return false end
                end
                for k in pairs(b) do
                    if a[k] == nil then return false end
                end
                return true
            end
        )");
        // The longest number, 123456789012, has 12 digits and so fits into cjson's 14. An empty
        // list and an empty object both decode to an empty table, which `alike` treats as equal.
        SetGlobalString("text", R"({
            "player": {"id": 10023, "name": "Mia \"the merger\"", "level": 37, "vip": false},
            "board": [[1, 2, 0], [0, 0, 3], [4, -5, 6]],
            "items": [
                {"kind": "chest", "count": 3, "weight": 0.25, "tags": ["gold", "rare"]},
                {"kind": "gem", "count": 0, "weight": 1e-7, "tags": []},
                {"kind": "tree", "count": 12, "weight": 2.5e10, "tags": {}}
            ],
            "texts": ["line\nbreak", "tab\there", "slash \/ back \\", "\u00e9t\u00e9", "\ud83d\ude00", "\u4e2d\u6587"],
            "nothing": null,
            "mixed": [null, true, false, "", 0, -0.5, 123456789012]
        })");
    }
};

TEST_F(CjsonTest, DecodesTheSameValuesAsCjson) {
    EXPECT_EQ(Run("return alike(json.decode(text), cjson.decode(text), cjson.null)"), "true");
}

TEST_F(CjsonTest, EachReadsWhatTheOtherWrites) {
    Run(R"(
        ours = json.decode(text)
        theirs = cjson.decode(text)
    )");
    EXPECT_EQ(Run("return alike(ours, cjson.decode(json.encode(ours)), cjson.null)"), "true");
    EXPECT_EQ(Run("return alike(ours, cjson.decode(json.encode(ours, {pretty = true})), cjson.null)"),
              "true");
    // The arguments swap roles here: our decoder's result must stay on the a side, where `alike`
    // looks for json.null, and cjson's values on the b side.
    EXPECT_EQ(Run("return alike(json.decode(cjson.encode(theirs)), theirs, cjson.null)"), "true");
}

}  // namespace
}  // namespace LuaJsonTests
