// rapidjson.decode / encode against lua-cjson (Debian's build for Lua 5.4) on the same document of
// about 1 MB: game-save-like records of integers, short floats, strings with escapes, nested
// objects and arrays, nulls. Both sides must yield the same values, or the run stops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scripting/json/LuaJson.h"

namespace {

// The seed is fixed, so each process builds the same document. The first draw turns 7 into 7 *
// 1103515245 + 12345 modulo 2^31 = 1282168116. The product stays below 2^62, so Lua's 64-bit
// integers never wrap. The alike function walks both tables, because a one-way walk would miss
// keys that only the second has, and it pairs the two libraries' null values. Each encoder is
// given the table its own decoder made, so it meets its own null. The C++ side reads the globals
// text and runs.
constexpr const char* kSetup = R"lua(
json = require 'rapidjson'
cjson = assert(package.loadlib('/usr/lib/x86_64-linux-gnu/liblua5.4-cjson.so.0', 'luaopen_cjson'))()

local seed = 7
local function random(n)
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed % n
end
local words = {'merge', 'chest', 'gem', 'tree', 'flower', 'coin', 'energy', 'quest', 'board', 'tile'}
local function word() return words[random(#words) + 1] end

local doc = {version = 3, player = {id = 48151623, name = 'Mia', vip = false, energy = 120}, items = {}}
for i = 1, 5000 do
    doc.items[i] = {
        id = 1000000 + i,
        kind = word(),
        level = random(10) + 1,
        count = random(100000),
        weight = random(100000) / 100,
        name = 'item ' .. i .. ' "' .. word() .. '"\n\u{E9}t\u{E9}',
        tags = {word(), word(), word()},
        unlocked = random(2) == 1,
        note = i % 7 == 0 and json.null or word(),
        pos = {x = random(1000) / 8, y = -random(1000) / 8, layer = random(4)},
    }
end
text = json.encode(doc)

local function alike(a, b)
    if a == json.null then return b == cjson.null end
    if type(a) ~= type(b) then return false end
    if type(a) ~= 'table' then return a == b end
    for k, v in pairs(a) do
        if not alike(v, b[k]) then return false end
    end
    for k in pairs(b) do
        if a[k] == nil then return false end
    end
    return true
end

ours = json.decode(text)
theirs = cjson.decode(text)
assert(alike(ours, theirs), 'the two decoders disagree')
assert(alike(json.decode(json.encode(ours)), theirs), 'rapidjson.encode lost something')
assert(alike(json.decode(cjson.encode(theirs)), theirs), 'cjson.encode lost something')

runs = {
    rapidjson_decode = function() json.decode(text) end,
    cjson_decode = function() cjson.decode(text) end,
    rapidjson_encode = function() json.encode(ours) end,
    cjson_encode = function() cjson.encode(theirs) end,
}
)lua";

// Builds the Lua state on first use and hands the same one to all four benchmarks, so setup and
// its checks run once. A failed check ends the process before anything is timed.
lua_State* Shared() {
    static lua_State* L = [] {
        lua_State* state = luaL_newstate();
        luaL_openlibs(state);
        // Must come before the script, whose first line requires 'rapidjson'.
        Scripting::PreloadJsonModule(state);
        if (luaL_dostring(state, kSetup) != LUA_OK) {
            std::fprintf(stderr, "setup failed: %s\n", lua_tostring(state, -1));
            std::exit(1);
        }
        return state;
    }();
    return L;
}

void BM_Json(benchmark::State& state, const char* run) {
    lua_State* L = Shared();
    lua_getglobal(L, "text");
    // Encode runs are credited with the length of this text too, whatever length their own output
    // has.
    const auto bytes = static_cast<int64_t>(lua_rawlen(L, -1));
    lua_getglobal(L, "runs");
    lua_getfield(L, -1, run);
    // The stack now holds text, runs and the chosen function, so this is index 3 when the stack
    // starts empty.
    const int function = lua_gettop(L);
    // Collects garbage left by setup or an earlier benchmark, so that the timed loop does not pay
    // for it.
    lua_gc(L, LUA_GCCOLLECT);
    for (auto _ : state) {
        // lua_pcall pops what it calls, so each iteration calls a copy and the original stays at
        // its index.
        lua_pushvalue(L, function);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    // The state outlives this call, so the stack is emptied, including any error message, for the
    // next one.
    lua_settop(L, 0);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetLabel(std::to_string(bytes / 1024) + " KiB");
}

// The string must be a key of runs in kSetup; an unknown key pushes nil, and the failed call is
// reported as an error.
BENCHMARK_CAPTURE(BM_Json, decode_rapidjson, "rapidjson_decode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Json, decode_cjson, "cjson_decode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Json, encode_rapidjson, "rapidjson_encode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Json, encode_cjson, "cjson_encode")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
