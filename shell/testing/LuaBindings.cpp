/*
 * Publishes the request context, the testing server and the input manager to Lua. BindTesting
 * registers the three classes, and the small functions before it adapt members whose C++ signature
 * does not suit a script: a shared pointer becomes a raw one, an optional argument gets its
 * default, and a singleton is reached through static calls. Nothing is stored here; each call goes
 * on to the server or the manager.
 */
#include "shell/testing/LuaBindings.h"

#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "scripting/lua/ValueTypes.h"
#include "shell/foundation/ObjectPath.h"
#include "shell/testing/AutoTestingServer.h"

namespace {

using TestInput::OVInputManager;

AutoTestingServer* ServerInstance() { return AutoTestingServer::Instance(); }

// Lua handlers get the context by pointer; the server keeps it alive until it is closed.
void SetHandler(AutoTestingServer* server, std::function<bool(HttpListenerContext*)> handler) {
    // The script's handler is wrapped to receive the bare pointer, so it must not use the context
    // after closing it. Its bool result goes back to the server unchanged.
    server->SetRequestHandleFunc(
        [handler = std::move(handler)](std::shared_ptr<HttpListenerContext> context) { return handler(context.get()); });
}

void DefaultAnswer(AutoTestingServer* server, HttpListenerContext* context) {
    // Non-owning: the context outlives the handler call that hands it over.
    server->HandleRequestDefault(std::shared_ptr<HttpListenerContext>(context, [](HttpListenerContext*) {}));
}

// A script may leave out setLength, which then counts as true.
void Fill(HttpListenerContext* response, std::string text, std::optional<bool> setLength) {
    AutoTestingServer::FillResponseWithStr(*response, text, setLength.value_or(true));
}

bool StartRecord(AutoTestingServer* server, std::function<void(std::string)> listener) {
    return server->StartRecord(std::move(listener));
}

// The finish callback takes a result and a message; the progress callback takes success, target
// path, current path and percent.
bool StartReplay(AutoTestingServer* server, std::vector<std::string> lines,
                 std::function<void(bool, std::string)> finish,
                 std::function<void(bool, std::string, std::string, double)> progress) {
    return server->StartReplay(lines, std::move(finish), std::move(progress));
}

int GameSpeed() { return OVInputManager::Instance().GameSpeedForTest; }
// Speeds below 1 are raised to 1, so 0 and -3 both store 1.
void SetGameSpeed(int speed) { OVInputManager::Instance().GameSpeedForTest = speed < 1 ? 1 : speed; }
bool ComparePath(std::string path, std::string correct) { return OVInputManager::Instance().ComparePath(path, correct); }
// The result is empty when no scene path is close enough to the given one.
std::string CorrectPath(std::string path) { return OVInputManager::Instance().TryToGetCorrectPath(path); }
bool Ignored(std::string path) { return OVInputManager::Instance().IsIgnoredPointerEvent(path); }
std::string PathOf(Engine::GameObject* go) { return GetObjectPath(go); }

}  // namespace

void BindTesting(Scripting::LuaEnv& env) {
    using Scripting::ClassBinder;
    // Only status has a setter; method, path, body and output are read-only to scripts, and output
    // is changed through Write.
    ClassBinder<HttpListenerContext>(env, "HttpListenerContext")
        .Property<&HttpListenerContext::method>("method")
        .Property<&HttpListenerContext::path>("path")
        .Property<&HttpListenerContext::body>("body")
        .Method<&HttpListenerContext::header>("GetHeader")
        .Property<&HttpListenerContext::status, &HttpListenerContext::SetStatus>("status")
        .Method<&HttpListenerContext::SetResponseHeader>("SetHeader")
        .Method<&HttpListenerContext::Write>("Write")
        .Property<&HttpListenerContext::output>("output")
        .Method<&HttpListenerContext::Close>("Close");
    // An adapter bound as a method takes the server as its first parameter, while Fill is static
    // and starts with the context.
    ClassBinder<AutoTestingServer>(env, "AutoTestingServer")
        .Base<Engine::Behaviour>()
        .StaticProperty<&ServerInstance>("Instance")
        .Method<&SetHandler>("SetRequestHandleFunc")
        .Method<&AutoTestingServer::ClearRequestHandleFuncs>("ClearRequestHandleFuncs")
        .Method<&DefaultAnswer>("HandleRequestDefault")
        .StaticMethod<&Fill>("FillResponseWithStr")
        .Method<&StartRecord>("StartRecord")
        .Method<&AutoTestingServer::StopRecord>("StopRecord")
        .Method<&StartReplay>("StartReplay")
        .Method<&AutoTestingServer::StopReplay>("StopReplay")
        .Method<&AutoTestingServer::ClearReplayActions>("ClearReplayActions")
        .Method<&AutoTestingServer::DownloadFile>("DownloadFile")
        .Method<&AutoTestingServer::ShowClickPoint>("ShowClickPoint")
        .Method<&AutoTestingServer::HideClickPoint>("HideClickPoint")
        .Property<&AutoTestingServer::anyKey>("anyKey")
        .Field<&AutoTestingServer::serverUrl>("serverUrl");
    // These are static, so a script needs no manager object, and speed changes pass through the
    // clamping setter.
    ClassBinder<OVInputManager>(env, "TestInput.OVInputManager")
        .StaticProperty<&GameSpeed, &SetGameSpeed>("GameSpeedForTest")
        .StaticMethod<&ComparePath>("ComparePath")
        .StaticMethod<&CorrectPath>("TryToGetCorrectPath")
        .StaticMethod<&Ignored>("IsIgnoredPointerEvent")
        .StaticMethod<&PathOf>("GetObjectPath");
}
