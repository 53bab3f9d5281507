#include "shell/startup/LuaBindings.h"

#include "scripting/lua/ClassBinder.h"
#include "shell/startup/ProjectConfig.h"

// The project id, the game token, the preference key names and the test-mode controls stay
// with the shell.
void BindStartup(Scripting::LuaEnv& env) {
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
