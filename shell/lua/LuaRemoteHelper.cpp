/*
 * Lets testers replace the game's Lua scripts over the network, with transfers run as coroutines
 * on one helper object that outlives scene changes. Uploading packs the raw scripts into an
 * archive and sends it with PUT to an address built from a folder name. Downloading removes the
 * old scripts, fetches the archive, writes it to the writable path and unpacks it. Results travel
 * through callbacks and, as messages, through NoticeUI to the log and to a Lua window, which is
 * reached only while a LuaManager is initialised.
 */
#include "shell/lua/LuaRemoteHelper.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "shell/assets/PathHelper.h"
#include "shell/lua/CappedDownloadHandler.h"
#include "shell/lua/LuaManager.h"
#include "shell/lua/ZipHelper.h"
#include "shell/startup/PackageSettings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPacked = "创建 Lua.zip 成功";
constexpr const char* kUploaded = "上传Lua.zip成功";
constexpr const char* kUploadFailed = "上传失败，error:";
constexpr const char* kDownloading = "正在下载Lua.zip代码，请勿关闭游戏";
constexpr const char* kUnpacking = "下载Lua.zip完成,正在解压，请勿关闭游戏";
constexpr const char* kUnpacked = "解压代码成功，点击启用远端代码，重启生效";
constexpr const char* kDownloadFailed = "下载遇到错误, url:";
// Added to every failed download: the old scripts went in the first step, so the tester knows
// the device now runs the packaged ones.
constexpr const char* kOldCodeRemoved = "（旧的远端代码已删除，设备现在使用包内代码）";

// Callbacks into Lua never break the transfer that calls them.
template <typename... Args>
void Deliver(const LuaRemoteHelper::ResultCallback& callback, Args&&... args) {
    if (!callback) return;
    try {
        callback(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

void CallWindow(const char* function, const HostCallArguments& argv) {
    LuaManager* manager = LuaManager::Instance();
    if (!manager || !manager->Initialized()) return;
    try {
        manager->HostCallLuaMethod(LuaRemoteHelper::kWindowScript, function, argv);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

// These are the characters that RFC 3986 lets stand unescaped in a URL. The ranges are spelled out
// so that the locale has no say, and bytes from 0x80 up fall outside them.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The address of a file in a remote folder: one "/" between them.
std::string JoinUrl(const std::string& folder, const std::string& name) {
    // The test for an empty folder must come first, since back() on an empty string is undefined.
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The names are joined with no separator, so writable has to end with one. A missing folder or
// archive is no error; a real failure throws and stops the download before it begins.
void RemoveOldCode(const std::string& writable) {
    fs::remove_all(writable + "Lua");
    fs::remove(writable + LuaRemoteHelper::LUA_ZIP_NAME);
}

void WriteWhole(const fs::path& file, const std::string& bytes) {
    // The bytes go to a side file that is renamed when complete, so the final name never holds a
    // half-written archive. Closing before the check matters because buffered bytes may fail only
    // when they are flushed.
    const fs::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw std::runtime_error(fmt::format("cannot write {}", file.string()));
        }
    }
    fs::rename(partial, file);
}

}  // namespace

LuaRemoteHelper* LuaRemoteHelper::Instance() {
    static Engine::Ref<LuaRemoteHelper> instance;
    if (!Engine::Application::isPlaying()) return nullptr;
    if (!instance) {
        Engine::GameObject* go = Engine::GameObject::Create("LuaRemoteHelper");
        Engine::Object::DontDestroyOnLoad(go);
        instance = go->AddComponent<LuaRemoteHelper>();
    }
    return instance.get();
}

std::string LuaRemoteHelper::cdnUrl() {
    return PackageSettings::Current().lua.cdnUrl;
}

std::string LuaRemoteHelper::StoreUrl(const std::string& folder) {
    // Dots need no escape, so these two names would pass through unchanged and be read as path
    // steps.
    if (folder.empty() || folder == "." || folder == "..")
        throw std::invalid_argument(fmt::format("\"{}\" is not a folder name", folder));
    std::string segment;
    for (const unsigned char c : folder) {
        // Each byte is escaped by itself: a space becomes %20, and a slash becomes %2F, which
        // keeps the folder one path segment.
        segment += IsUnreserved(c) ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return cdnUrl() + kCodesPath + segment + "/" + LUA_ZIP_NAME;
}

void LuaRemoteHelper::NoticeUI(const std::string& message) {
    Engine::Debug::Log(message);
    CallWindow("SetInputText", {message});
}

void LuaRemoteHelper::UploadLuaFile(ResultCallback callback, std::string folder) {
    const auto fail = [callback](const std::string& error) {
        Deliver(callback, false, error);
        NoticeUI(kUploadFailed + error);
    };
    const std::string data = Engine::Application::dataPath().string();
    const std::string archive = data + kPackedArchive;
    std::string url;
    try {
        // The address comes first, so a bad folder name fails before the disk is touched. The old
        // archive is removed so that the new one starts from nothing.
        url = StoreUrl(folder);
        fs::remove(archive);
        ZipHelper::CreateZip(data + kRawScriptFolder, archive, ".lua");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    NoticeUI(kPacked);
    std::optional<std::string> bytes = Engine::ReadFile(archive);
    if (!bytes) return fail("cannot read " + archive);
    // This may run after UploadLuaFile has returned, so everything is captured by value. A failed
    // upload leaves the archive on disk.
    UploadFile(url, std::move(*bytes), [callback, fail, archive](bool ok, const std::string& error) {
        if (!ok) return fail(error);
        std::error_code ignored;
        fs::remove(archive, ignored);
        Deliver(callback, true, std::string());
        NoticeUI(kUploaded);
    });
}

void LuaRemoteHelper::UploadFile(std::string url, std::string bytes, ResultCallback callback) {
    LuaRemoteHelper* helper = Instance();
    if (!helper) return Deliver(callback, false, std::string("no engine runs"));
    helper->StartCoroutine(UploadFileRoutine(std::move(url), std::move(bytes), std::move(callback)));
}

// The parameters are taken by value because the coroutine can go on after its caller has returned,
// when references would dangle. Each ending, including a request that cannot be started, delivers
// one result.
Engine::Routine LuaRemoteHelper::UploadFileRoutine(std::string url, std::string bytes,
                                                   ResultCallback callback) {
    std::shared_ptr<Engine::WebRequestAsyncOperation> operation;
    std::shared_ptr<Engine::WebRequest> request;
    try {
        request = Engine::WebRequest::Put(url, bytes);
        operation = request->SendWebRequest();
    } catch (const std::exception& e) {
        Deliver(callback, false, std::string(e.what()));
        co_return;
    }
    co_await operation;
    if (request->result() == Engine::WebRequestResult::Success) {
        Deliver(callback, true, std::string());
    } else {
        Deliver(callback, false, request->error());
    }
}

Engine::Routine LuaRemoteHelper::DownLoadFile(std::string url, ResultCallback callback) {
    std::shared_ptr<Engine::WebRequest> request;
    std::shared_ptr<Engine::WebRequestAsyncOperation> operation;
    auto body = std::make_shared<CappedDownloadHandler>(kMaxArchiveBytes);
    std::string error;
    try {
        request = Engine::WebRequest::Get(url);
        request->SetDownloadHandler(body);
        operation = request->SendWebRequest();
    } catch (const std::exception& e) {
        error = e.what();
    }
    // No operation means the request could not be started; error then holds the reason and the
    // wait is skipped. The callback's second argument is the body on success and the message on
    // failure.
    if (operation) {
        co_await operation;
        if (request->result() != Engine::WebRequestResult::Success) error = request->error();
    }
    if (error.empty()) {
        Deliver(callback, true, body->text());
    } else {
        Deliver(callback, false, std::string(kDownloadFailed) + url + "  error:" + error);
    }
}

void LuaRemoteHelper::DownloadLuaCode(std::string remoteDir) {
    StartCoroutine(DownloadLuaCodeRoutine(std::move(remoteDir)));
}

Engine::Routine LuaRemoteHelper::DownloadLuaCodeRoutine(std::string remoteDir) {
    try {
        RemoveOldCode(PathHelper::GetWritablePath());
    } catch (const std::exception& e) {
        NoticeUI(e.what());
        co_return;
    }
    NoticeUI(kDownloading);
    bool ok = false;
    std::string bytes;
    // The lambda may refer to ok and bytes because both live in this coroutine's frame, which
    // waits here until the download has ended. After a failure bytes holds the error message
    // instead of the archive.
    co_await DownLoadFile(JoinUrl(remoteDir, LUA_ZIP_NAME),
                          [&ok, &bytes](bool success, std::string received) {
                              ok = success;
                              bytes = std::move(received);
                          });
    if (ok) {
        UnpackDownload(bytes);
    } else {
        NoticeUI(bytes + kOldCodeRemoved);
    }
}

// A failed write or unpacking ends the work with a message, so the window's OnDownloadSuccessful
// is called only once the archive has been unpacked.
void LuaRemoteHelper::UnpackDownload(const std::string& archiveBytes) {
    const std::string archive = PathHelper::GetWritablePath() + LUA_ZIP_NAME;
    try {
        WriteWhole(archive, archiveBytes);
    } catch (const std::exception& e) {
        return NoticeUI(e.what() + std::string(kOldCodeRemoved));
    }
    NoticeUI(kUnpacking);
    std::string error;
    if (!ZipHelper::UnZip(archive, "", &error)) return NoticeUI(error + kOldCodeRemoved);
    NoticeUI(kUnpacked);
    CallWindow("OnDownloadSuccessful", {});
}
