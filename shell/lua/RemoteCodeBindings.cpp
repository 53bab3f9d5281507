/*
 * Registers the remote-code helper and the zip helper with a Lua environment. The adapters fit C++
 * to script use: a constant is read through a getter, a routine is started on the spot, and
 * arguments a script leaves out get a default.
 */
#include "shell/lua/RemoteCodeBindings.h"

#include <optional>
#include <string>

#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "shell/lua/LuaRemoteHelper.h"
#include "shell/lua/ZipHelper.h"

namespace {

using Scripting::ClassBinder;

std::string ZipName() {
    return LuaRemoteHelper::LUA_ZIP_NAME;
}

// Scripts start the download routine on the helper itself, as the helper does.
void DownLoadFile(LuaRemoteHelper* helper, std::string url, LuaRemoteHelper::ResultCallback callback) {
    // The script gets no routine back; the outcome reaches it only through callback.
    helper->StartCoroutine(helper->DownLoadFile(std::move(url), std::move(callback)));
}

// Without a filter the empty string is passed on, and that packs all regular files.
void CreateZip(std::string source, std::string archive, std::optional<std::string> filter) {
    ZipHelper::CreateZip(source, archive, filter.value_or(""));
}

// Without a target, "x/Lua.zip" is unpacked into "x/Lua".
bool UnZip(std::string archive, std::optional<std::string> target) {
    return ZipHelper::UnZip(archive, target.value_or(""));
}

}  // namespace

void BindRemoteCode(Scripting::LuaEnv& env) {
    ClassBinder<LuaRemoteHelper>(env, "LuaRemoteHelper")
        .Base<Engine::Behaviour>()
        .StaticProperty<&LuaRemoteHelper::Instance>("Instance")
        .StaticProperty<&ZipName>("LUA_ZIP_NAME")
        .StaticProperty<&LuaRemoteHelper::cdnUrl>("cdnUrl")
        .StaticMethod<&LuaRemoteHelper::UploadLuaFile>("UploadLuaFile")
        .Method<&LuaRemoteHelper::DownloadLuaCode>("DownloadLuaCode")
        .Method<&DownLoadFile>("DownLoadFile")
        .StaticMethod<&LuaRemoteHelper::UploadFile>("UploadFile")
        .StaticMethod<&LuaRemoteHelper::NoticeUI>("NoticeUI");
    ClassBinder<ZipHelper>(env, "ZipHelper")
        .StaticMethod<&CreateZip>("CreateZip")
        .StaticMethod<&UnZip>("UnZip");
}
