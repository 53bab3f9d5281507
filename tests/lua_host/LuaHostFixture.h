#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "scripting/lua/LuaFunction.h"
#include "shell/lua/LuaComponent.h"
#include "shell/lua/LuaManager.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine with the Lua host's components registered and, once Initialize() ran, an
// initialised LuaManager. Its entry script (kEntry) records what reaches Lua in the global table
// `calls`, makes components from packaged modules (a module returns its class table) and
// dispatches HostCallLuaMethod to module functions.
class LuaHostFixture : public EngineFixture {
protected:
    static const char* const kEntry;

    LuaHostFixture();
    ~LuaHostFixture() override;

    // A packaged script, before Initialize.
    void AddScript(const std::string& module, std::string source);
    // A manager on its own scene object, not yet initialised.
    LuaManager& CreateManager(const std::string& entrySource = kEntry);
    // CreateManager (unless done) and Initialize with the packaged scripts.
    LuaManager& Initialize();

    void Run(const std::string& code);
    // Runs a chunk that returns one value, read as T.
    template <typename T>
    T Eval(const std::string& code);
    // The entries of the Lua table `calls`.
    std::vector<std::string> Calls();
    void ClearCalls() { Run("calls = {}"); }

    // An object with a Lua component configured by `configure` before anything wakes up.
    LuaComponent* SpawnLuaComponent(const std::string& name,
                                    const std::function<void(LuaComponent&)>& configure,
                                    Engine::Transform* parent = nullptr);

    LuaManager* manager_ = nullptr;
    std::shared_ptr<Engine::TextAsset> entry_;
    LuaManager::LuaAssetsMap scripts_;

private:
    lua_State* State();
};

template <typename T>
T LuaHostFixture::Eval(const std::string& code) {
    lua_State* L = State();
    if (luaL_loadstring(L, code.c_str()) != LUA_OK) {
        const std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        throw std::runtime_error(message);
    }
    Scripting::ProtectedCall(L, 0, 1);
    T value = Scripting::Stack<T>::Get(L, -1);
    lua_pop(L, 1);
    return value;
}

}  // namespace vantle::test
