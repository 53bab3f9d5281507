/*
 * Sets up and closes the Lua state of the JSON tests, and runs chunks of Lua in it. Run and Try
 * load a chunk, call it in protected mode, copy the outcome into C++ strings and restore the
 * stack; Fail builds on Try and removes the position from the error. The state allocates through
 * Allocate, which counts the bytes in use and enforces the limit.
 */
#include "tests/lua_json/LuaJsonFixture.h"

#include <cstdlib>

#include "scripting/json/LuaJson.h"

namespace LuaJsonTests {
namespace {

// 1 / a tells the zeros apart: it is inf for 0.0 and -inf for -0.0. Integer zero has no sign and
// skips that division. NaN differs from itself, so same() is false for it.
constexpr const char* kHelpers = R"lua(
json = require 'rapidjson'

local function sameNumber(a, b)
    if math.type(a) ~= math.type(b) or a ~= b then return false end
    return a ~= 0 or math.type(a) == 'integer' or 1 / a == 1 / b
end

function same(a, b, nullOfB)
    if a == json.null then return b == (nullOfB or json.null) end
    if type(a) ~= type(b) then return false end
    if type(a) == 'number' then return sameNumber(a, b) end
    if type(a) ~= 'table' then return a == b end
    for k, v in pairs(a) do
        if not same(v, b[k], nullOfB) then return false end
    end
    for k in pairs(b) do
        if a[k] == nil then return false end
    end
    return true
end
)lua";

}  // namespace

LuaJsonFixture::LuaJsonFixture() {
    // Here, not in the initialiser list: the allocator's counters must be set first.
    L = lua_newstate(&LuaJsonFixture::Allocate, this);
    luaL_openlibs(L);
    // Has to come before kHelpers, whose first line requires the module.
    Scripting::PreloadJsonModule(L);
    Run(kHelpers);
}

LuaJsonFixture::~LuaJsonFixture() {
    // lua_close frees its blocks through Allocate, so used_ must still be alive; in the
    // destructor's body it is.
    lua_close(L);
}

void* LuaJsonFixture::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* fixture = static_cast<LuaJsonFixture*>(self);
    // For a new block Lua passes a kind of object in oldSize, not a size, so it must not be
    // counted.
    const std::size_t previous = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        fixture->used_ -= previous;
        return nullptr;
    }
    // Growth alone can be refused, as Lua relies on shrinking to succeed. With 100 bytes in use,
    // growing a block from 40 to 60 is checked as 100 - 40 + 60 = 120.
    if (newSize > previous && fixture->used_ - previous + newSize > fixture->limit_) return nullptr;
    void* resized = std::realloc(block, newSize);
    // When realloc fails the old block remains valid, so the count stays as it was.
    if (resized) fixture->used_ = fixture->used_ - previous + newSize;
    return resized;
}

std::optional<std::string> LuaJsonFixture::Try(const std::string& code) {
    const int top = lua_gettop(L);
    std::optional<std::string> error;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
        // Whichever of the two calls failed left its message on top. It is copied before
        // lua_settop drops it.
        error = lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return error;
}

std::string LuaJsonFixture::Run(const std::string& code) {
    const int top = lua_gettop(L);
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
        ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1) << "\nin: " << code;
    } else {
        std::size_t length = 0;
        // Converts values of other types too: a chunk without a result gives "nil", a boolean
        // "true". The explicit length keeps NUL bytes.
        const char* text = luaL_tolstring(L, -1, &length);
        result.assign(text, length);
    }
    lua_settop(L, top);
    return result;
}

std::string LuaJsonFixture::Fail(const std::string& code) {
    const std::optional<std::string> error = Try(code);
    if (!error) {
        ADD_FAILURE() << "expected a Lua error from: " << code;
        return {};
    }
    const std::string where = "test:1: ";
    // rfind with position 0 looks at the start of the message and nowhere else.
    if (error->rfind(where, 0) != 0) {
        ADD_FAILURE() << "error without the caller's position: " << *error;
        return *error;
    }
    return error->substr(where.size());
}

void LuaJsonFixture::SetGlobalString(const char* name, std::string_view bytes) {
    lua_pushlstring(L, bytes.data(), bytes.size());
    lua_setglobal(L, name);
}

}  // namespace LuaJsonTests
