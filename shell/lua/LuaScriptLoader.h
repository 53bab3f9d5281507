#pragma once

#include <optional>
#include <string>
#include <unordered_map>

// Finds the text of a required module, in this order: the downloaded copy (when the name is
// listed for it and its file is present), the developer's remote copy (test builds with the
// remote-code switch on), the packaged copy. Module names are used verbatim: "a.b" is looked up
// as "a.b", never as "a/b".
class LuaScriptLoader {
public:
    struct Sources {
        const std::unordered_map<std::string, bool>& cdnVersions;      // names with a downloaded copy
        const std::unordered_map<std::string, std::string>* packaged;  // by asset address; may be null
        bool useRemoteCode;
    };

    static constexpr const char* kPackagedPrefix = "Assets/Scripts/Lua/";
    static constexpr const char* kBytesSuffix = ".lua.bytes";
    static constexpr int kRemoteCodePort = 8000;

    // The script bytes, or nothing (logged unless the miss is expected).
    static std::optional<std::string> Load(const std::string& moduleName, const Sources& sources);

private:
    static std::optional<std::string> Downloaded(const std::string& moduleName, const Sources& sources);
    static std::optional<std::string> Remote(const std::string& moduleName);
    static std::optional<std::string> RemoteFromFolder(const std::string& moduleName);
    static std::optional<std::string> RemoteFromUrl(const std::string& moduleName, const std::string& host);
    static std::optional<std::string> Packaged(const std::string& moduleName, const Sources& sources);
};
