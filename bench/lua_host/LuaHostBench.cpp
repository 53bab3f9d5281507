// The Lua host's two hot paths, each beside the hand-written Lua C API code it stands for:
// - a bound method called from Lua, against a hand-written lua_CFunction doing the same work;
// - one frame of 1 000 LuaComponent Updates (the runtime manager's per-frame pass), against a
//   C++ loop that lua_pcalls the same 1 000 Lua functions with the same arguments.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaEnv.h"
#include "shell/lua/LuaComponent.h"
#include "shell/lua/LuaManager.h"

namespace {

constexpr int kCallsPerRun = 100'000;
constexpr int kComponents = 1'000;

// ---- a bound method against a hand-written lua_CFunction ---------------------------------

class Counter {
public:
    std::int64_t Add(std::int64_t n) { return total += n; }
    std::int64_t total = 0;
};

constexpr const char* kCallLoop = "local c = ...; for i = 1, 100000 do c:Add(1) end";

// The hand-written form: a full userdata holding the pointer, a metatable whose __index table
// has Add, and a C function that checks its arguments like the binder does.
int HandAdd(lua_State* L) {
    auto** self = static_cast<Counter**>(luaL_checkudata(L, 1, "Bench.HandCounter"));
    const lua_Integer n = luaL_checkinteger(L, 2);
    lua_pushinteger(L, (*self)->Add(n));
    return 1;
}

void PushHandCounter(lua_State* L, Counter* counter) {
    *static_cast<Counter**>(lua_newuserdatauv(L, sizeof(Counter*), 0)) = counter;
    if (luaL_newmetatable(L, "Bench.HandCounter")) {
        lua_newtable(L);
        lua_pushcfunction(L, &HandAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

// Runs the loop chunk with the counter on the stack as its argument.
void RunLoop(benchmark::State& state, Scripting::LuaEnv& env,
             const std::function<void(lua_State*)>& pushCounter) {
    lua_State* L = env.state();
    if (luaL_loadstring(L, kCallLoop) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
    const Scripting::LuaRef chunk(L, -1);
    lua_pop(L, 1);
    for (auto _ : state) {
        chunk.Push();
        pushCounter(L);
        Scripting::ProtectedCall(L, 1, 0);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

void BM_BoundMethodCall(benchmark::State& state) {
    Scripting::LuaEnv env;
    Scripting::ClassBinder<Counter>(env, "Bench.Counter").Method<&Counter::Add>("Add");
    Counter counter;
    RunLoop(state, env, [&](lua_State* L) { Scripting::Stack<Counter*>::Push(L, &counter); });
}
BENCHMARK(BM_BoundMethodCall)->Unit(benchmark::kMillisecond);

void BM_HandWrittenCFunctionCall(benchmark::State& state) {
    Scripting::LuaEnv env;
    Counter counter;
    RunLoop(state, env, [&](lua_State* L) { PushHandCounter(L, &counter); });
}
BENCHMARK(BM_HandWrittenCFunctionCall)->Unit(benchmark::kMillisecond);

// ---- one frame of LuaComponent Updates against a plain lua_pcall loop -----------------------

constexpr const char* kEntry = R"lua(
function LuaUpdate() end
function LuaFixedUpdate() end
function LuaLateUpdate() end
function LuaDestroy() end
function LuaOnApplicationFocus() end
function LuaOnApplicationPause() end
function Awake() end
Spinner = { Update = function(self, dt) self.angle = self.angle + dt end }
function CreateLuaComponentByName(gameObject, typeName)
    return setmetatable({angle = 0}, {__index = Spinner})
end
)lua";

// An engine with an initialised manager and 1 000 Lua components registered for Update.
class ComponentFrame {
public:
    ComponentFrame() : runtime_(Options()) {
        auto* host = Engine::GameObject::Create("[LuaManager]");
        manager_ = host->AddComponent<LuaManager>();
        manager_->LuaEntry = entry_.get();
        manager_->Initialize(std::make_shared<const LuaManager::LuaAssetsMap>());
        for (int i = 0; i < kComponents; ++i) {
            auto detached = Engine::GameObject::CreateDetached("Spinner");
            detached->AddComponent<LuaComponent>()->m_type = "Spinner";
            components_.push_back(detached->GetComponent<LuaComponent>());
            Engine::GameObject::Place(std::move(detached), nullptr);
        }
        if (manager_->updateCount() != kComponents) throw std::logic_error("the components did not register");
    }

    LuaManager& manager() { return *manager_; }
    lua_State* state() { return manager_->luaEnv()->state(); }
    const std::vector<LuaComponent*>& components() const { return components_; }

private:
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.clock = std::make_shared<Engine::ManualClock>();
        return options;
    }

    Engine::Runtime runtime_;
    std::shared_ptr<Engine::TextAsset> entry_ = std::make_shared<Engine::TextAsset>("LuaEntry", kEntry);
    LuaManager* manager_ = nullptr;
    std::vector<LuaComponent*> components_;
};

void BM_LuaComponentUpdates(benchmark::State& state) {
    ComponentFrame frame;
    for (auto _ : state) frame.manager().Update();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LuaComponentUpdates)->Unit(benchmark::kMicrosecond);

void BM_PlainPcallLoop(benchmark::State& state) {
    ComponentFrame frame;
    lua_State* L = frame.state();
    struct Target {
        int update;
        int table;
    };
    std::vector<Target> targets;
    for (LuaComponent* component : frame.components()) {
        const LuaTable table = component->GetLuaTable();
        table.ref().Push();
        const int tableRef = luaL_ref(L, LUA_REGISTRYINDEX);
        table.GetFunction("Update").ref().Push();
        targets.push_back({luaL_ref(L, LUA_REGISTRYINDEX), tableRef});
    }
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        for (const Target& target : targets) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, target.update);
            lua_rawgeti(L, LUA_REGISTRYINDEX, target.table);
            lua_pushnumber(L, dt);
            if (lua_pcall(L, 2, 0, 0) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
        }
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainPcallLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
