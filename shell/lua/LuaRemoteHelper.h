#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

// The developers' remote Lua code (test builds): UploadLuaFile packs the raw script folder of the
// data directory into "Lua.zip" and PUTs it under a named folder of the store at cdnUrl;
// DownloadLuaCode GETs such an archive and unpacks it into the writable "Lua/" folder, where the
// loader finds it when the remote-code switch is on. Progress goes to the scripts' test window
// through NoticeUI. A component on its own kept scene object, made on first use. Main thread only.
class LuaRemoteHelper final : public Engine::Behaviour {
    VANTLE_TYPE(LuaRemoteHelper, "LuaRemoteHelper")

public:
    using ResultCallback = std::function<void(bool, std::string)>;

    static constexpr const char* LUA_ZIP_NAME = "Lua.zip";
    static constexpr const char* kCodesPath = "/Vantle/Codes/";
    static constexpr const char* kRawScriptFolder = "/Scripts/LuaRaw";
    static constexpr const char* kPackedArchive = "/Scripts/Lua.zip";
    static constexpr const char* kWindowScript = "TestLuaRemoteWindow";
    // A downloaded archive larger than this is refused.
    static constexpr std::uint64_t kMaxArchiveBytes = 64ull << 20;

    // The component on the "LuaRemoteHelper" object, made (and kept across scene loads) on first
    // use; null while no engine runs.
    static LuaRemoteHelper* Instance();
    // The store's base address: the package setting lua.cdnUrl.
    static std::string cdnUrl();

    // Packs the raw scripts and PUTs them to cdnUrl + "/Vantle/Codes/" + folder + "/Lua.zip";
    // callback(true, "") or (false, error text).
    static void UploadLuaFile(ResultCallback callback, std::string folder);
    // Removes the old "Lua" folder and "Lua.zip" of the writable path, then fetches
    // remoteDir + "/Lua.zip" and unpacks it there.
    void DownloadLuaCode(std::string remoteDir);
    // A GET of url: callback(true, body), or (false, the error text's bytes).
    Engine::Routine DownLoadFile(std::string url, ResultCallback callback);
    // A PUT of bytes to url: callback(true, "") or (false, error text).
    static void UploadFile(std::string url, std::string bytes, ResultCallback callback);
    // Logs the message and shows it in the scripts' test window (when Lua runs).
    static void NoticeUI(const std::string& message);

    // "alice" -> cdnUrl + "/Vantle/Codes/alice/Lua.zip"; the folder name is one path segment,
    // percent-encoded. Throws std::invalid_argument for an empty name, "." or "..".
    static std::string StoreUrl(const std::string& folder);

private:
    Engine::Routine DownloadLuaCodeRoutine(std::string remoteDir);
    static Engine::Routine UploadFileRoutine(std::string url, std::string bytes, ResultCallback callback);
    static void UnpackDownload(const std::string& archiveBytes);
};
