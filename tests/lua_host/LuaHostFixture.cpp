/*
 * Runs an engine with a Lua manager for the tests and gives them ways to add scripts, run chunks,
 * read recorded calls and spawn components. Scripts collect in a map that Initialize copies for
 * the manager, so they have to be added first. The entry script supplies the functions the host
 * calls and writes events to `calls`, which the tests read back through the Lua stack. The engine
 * starts in the constructor and stops in the destructor, while the fixture's own members still
 * exist.
 */
#include "tests/lua_host/LuaHostFixture.h"

#include "engine/core/Time.h"
#include "scripting/lua/Stack.h"
#include "shell/lua/LuaHostComponents.h"

namespace vantle::test {

// `record` looks up `calls` anew each time, so ClearCalls can simply replace the table. An
// instance holds its own fields and falls back to its class through `__index`, so components of
// one type share methods but not injected values. `onLuaUpdate` is optional and read each frame,
// so a test can set or remove it at any time.
const char* const LuaHostFixture::kEntry = R"lua(
calls = {}
function record(text) calls[#calls + 1] = text end
frames, fixedSteps, lateSteps = 0, 0, 0
function LuaUpdate(dt) frames = frames + 1; lastDt = dt; if onLuaUpdate then onLuaUpdate(dt) end end
function LuaFixedUpdate() fixedSteps = fixedSteps + 1 end
function LuaLateUpdate() lateSteps = lateSteps + 1 end
function LuaDestroy() record("LuaDestroy"); CS.Engine.Debug.Log("[test]LuaDestroy") end
function LuaOnApplicationFocus(hasFocus) record("focus " .. tostring(hasFocus)) end
function LuaOnApplicationPause(paused) record("pause " .. tostring(paused)) end
function CreateLuaComponentByName(gameObject, typeName)
    local class = require(typeName)
    if type(class) ~= "table" then return nil end
    return setmetatable({gameObject = gameObject}, {__index = class})
end
function HostCallLuaMethod(scriptName, funcName, argv) return require(scriptName)[funcName](argv) end
function Awake() record("Awake initialized=" .. tostring(CS.LuaManager.Instance.Initialized)) end
)lua";

LuaHostFixture::LuaHostFixture() {
    StartEngine();
    RegisterLuaHostComponents();
    Engine::Time::state().maximumDeltaTime = 100.0f;  // tests step whole seconds at a time
}

LuaHostFixture::~LuaHostFixture() {
    StopEngine();
}

void LuaHostFixture::AddScript(const std::string& module, std::string source) {
    // The module name goes into the key unchanged: `ui.main` becomes
    // `Assets/Scripts/Lua/ui.main.lua.bytes`. Adding the same module again replaces its source.
    scripts_["Assets/Scripts/Lua/" + module + ".lua.bytes"] = std::move(source);
}

LuaManager& LuaHostFixture::CreateManager(const std::string& entrySource) {
    entry_ = std::make_shared<Engine::TextAsset>("LuaEntry", entrySource);
    manager_ = Engine::GameObject::Create("[LuaManager]")->AddComponent<LuaManager>();
    // The manager receives a raw pointer, so `entry_` has to keep the asset alive.
    manager_->LuaEntry = entry_.get();
    return *manager_;
}

LuaManager& LuaHostFixture::Initialize() {
    // Keeps a manager made earlier, so a test can do work between its creation and its
    // initialisation.
    if (!manager_) CreateManager();
    manager_->Initialize(std::make_shared<const LuaManager::LuaAssetsMap>(scripts_));
    return *manager_;
}

lua_State* LuaHostFixture::State() {
    if (!manager_ || !manager_->luaEnv()) throw std::logic_error("initialise the manager first");
    return manager_->luaEnv()->state();
}

// Needs an initialised manager, because the chunk runs in that manager's Lua state.
void LuaHostFixture::Run(const std::string& code) {
    manager_->luaEnv()->DoString(code, "test");
}

std::vector<std::string> LuaHostFixture::Calls() {
    lua_State* L = State();
    lua_getglobal(L, "calls");
    // Gives an empty list if a script has replaced `calls` with something that is not a table.
    std::vector<std::string> out = lua_istable(L, -1) ? Scripting::Stack<std::vector<std::string>>::Get(L, -1)
                                                      : std::vector<std::string>{};
    lua_pop(L, 1);
    return out;
}

LuaComponent* LuaHostFixture::SpawnLuaComponent(const std::string& name,
                                                const std::function<void(LuaComponent&)>& configure,
                                                Engine::Transform* parent) {
    auto detached = Engine::GameObject::CreateDetached(name);
    auto* component = detached->AddComponent<LuaComponent>();
    // Configured while detached, since placing the object can run Awake and bind the table at
    // once.
    configure(*component);
    Engine::GameObject::Place(std::move(detached), parent);
    return component;
}

}  // namespace vantle::test
