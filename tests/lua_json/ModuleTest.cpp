#include <limits>
#include <string>

#include "scripting/json/LuaJson.h"
#include "tests/lua_json/LuaJsonFixture.h"

namespace LuaJsonTests {
namespace {

class ModuleTest : public LuaJsonFixture {
  protected:
    ModuleTest() {
        Run(R"(
            doc = {}
            for i = 1, 20000 do
                doc[i] = {id = i, name = 'item ' .. i, tags = {'a', 'b'}, pos = {x = i / 7, y = -i}}
            end
            text = json.encode(doc)
            function decodeText() return json.decode(text) end
            function encodeDoc() return json.encode(doc) end
        )");
    }

    // Calls a global function with the allocator capped a little above the memory in use.
    std::string CallWithLittleMemory(const char* function) {
        lua_gc(L, LUA_GCCOLLECT);
        lua_getglobal(L, function);
        SetMemoryLimit(memoryInUse() + 256 * 1024);
        const int status = lua_pcall(L, 0, 1, 0);
        SetMemoryLimit(std::numeric_limits<std::size_t>::max());
        EXPECT_EQ(status, LUA_ERRMEM);
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }
};

TEST_F(ModuleTest, OpensUnderItsConventionalName) {
    luaL_requiref(L, "rj", luaopen_rapidjson, 1);
    lua_pop(L, 1);
    EXPECT_EQ(Run("return rj.encode({rj.array(), rj.null})"), "[[],null]");
}

// Lua's memory error unwinds through the reader, the writer and our frames: no leak (asan) and
// the state stays usable.
TEST_F(ModuleTest, RunningOutOfLuaMemoryIsAnOrdinaryLuaError) {
    EXPECT_EQ(CallWithLittleMemory("decodeText"), "not enough memory");
    EXPECT_EQ(CallWithLittleMemory("encodeDoc"), "not enough memory");
    EXPECT_EQ(Run("return #decodeText() == 20000 and encodeDoc() == text"), "true");
}

}  // namespace
}  // namespace LuaJsonTests
