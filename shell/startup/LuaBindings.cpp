/*
 * Registers the resource-table classes and the project configuration with the Lua environment.
 * BindStartup is the entry point and calls BindDataConfig for the tables first. Small adapter
 * functions stand between the scripts and the C++ members where a type or an absent argument needs
 * converting; the other members are bound directly. A script starts a load through DataResource,
 * waits on the handle, reads its Result and then takes the tables from ConfigMap.
 */
#include "shell/startup/LuaBindings.h"

#include <optional>

#include "engine/bundles/ContentOperation.h"
#include "scripting/lua/ClassBinder.h"
#include "shell/startup/DataResource.h"
#include "shell/startup/ProjectConfig.h"
#include "shell/startup/ResConfigList.h"

namespace {

using Scripting::ClassBinder;
using LoadHandle = Engine::ContentOperation<bool>;

// A content reference crosses as its content id, as elsewhere in the shell ("" for none).
std::string AssetReferenceOf(ResConfig* config) {
    return config->assetReference.contentId;
}
void SetAssetReference(ResConfig* config, std::optional<std::string> contentId) {
    // An absent id becomes the empty one, which clears the reference; AssetReferenceOf then reads
    // back "".
    config->assetReference = Engine::ContentRef{contentId.value_or("")};
}

// Lets a script pass no name: the lookup is then made with "" and the table decides what that
// finds.
std::shared_ptr<ResConfig> GetConfig(ResConfigList* table, std::optional<std::string> name) {
    return table->GetConfig(name.value_or(""));
}

// Checks isDone first, so the result of a running load is not read. False therefore means either
// "not finished" or "a table failed"; a script must wait for the handle before it trusts the
// value.
bool LoadResult(LoadHandle* handle) {
    return handle->isDone() && handle->result();
}

// The tables as a table of name -> ResConfigList (a copy of the map: the tables themselves are shared).
DataResource::ConfigMapType ConfigMapOf() {
    // Returned by value, so adding or removing names in the copy leaves DataResource's map alone,
    // while a change to a table is seen by all its holders. A copy taken before a reload still
    // holds the earlier tables.
    return DataResource::ConfigMap();
}

void BindDataConfig(Scripting::LuaEnv& env) {
    ClassBinder<ResConfig>(env, "ResConfig")
        .Constructor<void()>()
        .Field<&ResConfig::shortName>("shortName")
        .Field<&ResConfig::fileKey>("fileKey")
        .Property<&AssetReferenceOf, &SetAssetReference>("assetReference")
        .Method<&ResConfig::UpdateFileKey>("UpdateFileKey")
        .Method<&ResConfig::UpdateAssetReference>("UpdateAssetReference");
    ClassBinder<ResConfigList>(env, "ResConfigList")
        .Field<&ResConfigList::resConfigList>("resConfigList")
        .Method<&GetConfig>("GetConfig")
        .Method<&ResConfigList::CheckDuplicates>("CheckDuplicates")
        .Method<&ResConfigList::GenShortNameToLuaFile>("GenShortNameToLuaFile")
        .Method<&ResConfigList::UpdateAndDeleteNull>("UpdateAndDeleteNull")
        .Method<&ResConfigList::UpdateFileKeys>("UpdateFileKeys")
        .Method<&ResConfigList::UpdateAssetReferences>("UpdateAssetReferences");
    // What LoadDataConfig hands back: WaitFor(handle), then handle.Result.
    ClassBinder<LoadHandle>(env, "DataResource.LoadDataConfigHandle")
        .Base<Engine::AsyncOperation>()
        .Property<&LoadResult>("Result");
    // ConfigMap is bound with a getter alone; the map is filled through LoadDataConfig.
    ClassBinder<DataResource>(env, "DataResource")
        .StaticMethod<&DataResource::LoadDataConfig>("LoadDataConfig")
        .StaticProperty<&ConfigMapOf>("ConfigMap");
}

}  // namespace

// The project id, the game token, the preference key names and the test-mode controls stay
// with the shell.
void BindStartup(Scripting::LuaEnv& env) {
    BindDataConfig(env);
    // Properties given one function are bound without a setter. The four given a pair, from
    // CLIENT_CODE_VERSION down, can also be assigned by scripts, and the assignment goes through
    // the ProjectConfig setter.
    Scripting::ClassBinder<ProjectConfig>(env, "ProjectConfig")
        .StaticMethod<&ProjectConfig::IsAbroadVersion>("IsAbroadVersion")
        .StaticMethod<&ProjectConfig::GenerateClientHeader>("GenerateClientHeader")
        .StaticProperty<&ProjectConfig::IS_TEST_MODE>("IS_TEST_MODE")
        .StaticProperty<&ProjectConfig::IS_LOG_ENABLED>("IS_LOG_ENABLED")
        .StaticProperty<&ProjectConfig::CLIENT_INPACK_VERSION>("CLIENT_INPACK_VERSION")
        .StaticProperty<&ProjectConfig::NET_CLIENT_HEADER_KEY>("NET_CLIENT_HEADER_KEY")
        .StaticProperty<&ProjectConfig::CLIENT_CODE_VERSION, &ProjectConfig::SetCLIENT_CODE_VERSION>(
            "CLIENT_CODE_VERSION")
        .StaticProperty<&ProjectConfig::REMOTE_HOTFIX_FOLDER, &ProjectConfig::SetREMOTE_HOTFIX_FOLDER>(
            "REMOTE_HOTFIX_FOLDER")
        .StaticProperty<&ProjectConfig::BUILD_TIME, &ProjectConfig::SetBUILD_TIME>("BUILD_TIME")
        .StaticProperty<&ProjectConfig::CHANGE_USER_LAST_HOTFIX_FOLDER,
                        &ProjectConfig::SetCHANGE_USER_LAST_HOTFIX_FOLDER>("CHANGE_USER_LAST_HOTFIX_FOLDER");
}
