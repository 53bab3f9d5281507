/*
 * Tries the possible sources of a module's text in turn and returns the first hit. Load keeps no
 * state: the name lists and the remote switch come with each call in Sources. Downloaded files
 * pass through Crypt after reading, while remote and packaged text is returned as it stands. A
 * source that has nothing answers nullopt, which sends Load on to the next one.
 */
#include "shell/lua/LuaScriptLoader.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/assets/Crypt.h"
#include "shell/assets/PathHelper.h"
#include "shell/lua/LuaManager.h"
#include "shell/startup/ProjectConfig.h"

namespace {

// Silences only Load's closing message; the remote steps still log their own misses. "perf.stats"
// counts as expected, plain "perf" does not.
bool IsExpectedMiss(const std::string& moduleName) {
    return moduleName == "TestCodeExecuter" || moduleName.starts_with("perf.");
}

// The error_code form turns a failed file query into a miss instead of an exception.
std::optional<std::string> ReadExisting(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return Engine::ReadFile(path);
}

}  // namespace

std::optional<std::string> LuaScriptLoader::Load(const std::string& moduleName, const Sources& sources) {
    if (auto bytes = Downloaded(moduleName, sources)) return bytes;
    if (sources.useRemoteCode && ProjectConfig::IS_TEST_MODE()) {
        if (auto bytes = Remote(moduleName)) return bytes;
    }
    if (auto bytes = Packaged(moduleName, sources)) return bytes;
    if (!IsExpectedMiss(moduleName)) {
        Engine::Debug::LogError("[LuaManager]CustomLoader failed to load " + moduleName);
    }
    return std::nullopt;
}

std::optional<std::string> LuaScriptLoader::Downloaded(const std::string& moduleName,
                                                       const Sources& sources) {
    const std::string name = moduleName + kBytesSuffix;
    const std::string cdnPath = PathHelper::GetCdnPath();
    // Only the presence of the key counts, not its bool. A listed name whose file is gone gives
    // nullopt as well, so the later sources still get their turn.
    if (cdnPath.empty() || !sources.cdnVersions.contains(name)) return std::nullopt;
    std::optional<std::string> bytes = ReadExisting(cdnPath + name);
    if (bytes) Crypt::CryptBytes(*bytes);
    return bytes;
}

std::optional<std::string> LuaScriptLoader::Remote(const std::string& moduleName) {
    const std::string host = Engine::PlayerPrefs::GetString("use_remote_code_ip", "");
    return host.empty() ? RemoteFromFolder(moduleName) : RemoteFromUrl(moduleName, host);
}

std::optional<std::string> LuaScriptLoader::RemoteFromFolder(const std::string& moduleName) {
    const std::string writable = PathHelper::GetWritablePath();
    std::optional<std::string> text;
    // The parts are joined without a separator, so the writable path must end in one.
    if (!writable.empty()) text = ReadExisting(writable + "Lua/" + moduleName + ".lua");
    if (text) {
        Engine::Debug::Log("Load远端代码(zip) ->" + moduleName);
    } else {
        Engine::Debug::LogError("error: Load远端代码(zip) ->" + moduleName);
    }
    return text;
}

std::optional<std::string> LuaScriptLoader::RemoteFromUrl(const std::string& moduleName,
                                                          const std::string& host) {
    const std::string url = fmt::format("http://{}:{}/{}.lua", host, kRemoteCodePort, moduleName);
    std::string text;
    try {
        text = LuaManager::HttpGet(url);
    } catch (const std::exception&) {
        text.clear();  // reported below like an empty answer
    }
    // An empty body counts as a failure, so the packaged copy can still answer.
    if (text.empty()) {
        Engine::Debug::LogError("error: Load远端代码(url) ->" + url);
        return std::nullopt;
    }
    Engine::Debug::Log("Load远端代码(url) ->" + url);
    return text;
}

std::optional<std::string> LuaScriptLoader::Packaged(const std::string& moduleName, const Sources& sources) {
    if (!sources.packaged) return std::nullopt;
    // "main" is looked up as "Assets/Scripts/Lua/main.lua.bytes".
    const auto it = sources.packaged->find(kPackagedPrefix + moduleName + kBytesSuffix);
    if (it == sources.packaged->end()) return std::nullopt;
    return it->second;
}
