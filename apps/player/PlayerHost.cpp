/*
 * Takes the player from parsed options to an exit code. Run installs logging, checks the package
 * and data folder, registers component types and Lua binders, and then builds the content system
 * and the engine runtime before loading the boot scene and starting Lua. After the main loop it
 * takes the screenshot, shuts the runtime down and merges the results of boot, screenshot and
 * script. The order carries meaning throughout: services are installed before the scene that uses
 * them loads, and removed after it is gone. When only the Lua API is wanted, Run leaves early
 * without touching a package.
 */
#include "shell/testing/AutoTestingServer.h"
#include "apps/player/PlayerHost.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "apps/ExitCodes.h"
#include "apps/player/LocalizationBootStage.h"
#include "apps/player/PlayerBinders.h"
#include "apps/player/PlayerLuaHost.h"
#include "apps/player/PlayerSignals.h"
#include "apps/player/PlayerStatus.h"
#include "apps/player/UserError.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Application.h"
#include "engine/core/ConsoleSink.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneDocument.h"
#include "engine/core/Exception.h"
#include "engine/core/FileSink.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/NetworkReachabilityProbe.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UIComponents.h"
#include "scripting/lua/LuaApiWriter.h"
#include "scripting/lua/LuaEnv.h"
#include "shell/content/AddressableManager.h"
#include "shell/content/AssetLoadingCount.h"
#include "shell/boot/ApplicationManager.h"
#include "shell/boot/DebugInfo.h"
#include "shell/boot/InitializeManager.h"
#include "shell/boot/LoadingBackground.h"
#include "shell/boot/LuaBindings.h"
#include "shell/boot/PreInitText.h"
#include "shell/boot/PreInitView.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/AssetComponents.h"
#include "shell/diagnostics/CSErrorMonitor.h"
#include "shell/diagnostics/ForceRestartWindow.h"
#include "shell/diagnostics/InGameProfiler.h"
#include "shell/diagnostics/PerformanceInfo.h"
#include "shell/localization/ContentSystemLocalizationContent.h"
#include "shell/localization/LanguageNames.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/RegisterLocalization.h"
#include "shell/localization/SupportLanguageLink.h"
#include "shell/diagnostics/RestartWindowSeams.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/lua/LuaHostComponents.h"
#include "shell/net/NetLibManager.h"
#include "shell/sdk/AiHelpManager.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/FirebaseManager.h"
#include "shell/sdk/SdkComponents.h"
#include "shell/startup/ContentDataConfigSource.h"
#include "shell/startup/DataResource.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"
#include "shell/ui/EaseSlider.h"
#include "shell/ui/PageScrollRect.h"
#include "shell/ui/ScreenFitter.h"
#include "shell/localization/GameTextModel.h"
#include "shell/ui/NewDayEffect.h"
#include "shell/ui/UiWidgets.h"

using Player::ReportUserError;

namespace {
using ExitCodes::kFailure;
using ExitCodes::kUsage;
constexpr const char* kPackageDeviceProfile = "device.json";

// Found at start rather than at the first save or at quit, when the data would be lost.
bool CanWriteIn(const std::filesystem::path& folder, std::string& reason) {
    // The process id keeps two players that share a data folder from using the same probe file.
    const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Opening alone is not enough: on a full disk the file can often be created while writing to
    // it fails.
    const bool written = fd >= 0 && ::write(fd, "ok", 2) == 2;
    // Read errno before close and unlink, which may overwrite it.
    if (!written) reason = std::strerror(errno);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    return written;
}

// The support SDK starts in the localization model's language and follows its changes (the SDK
// layer sits below localization, so the two meet here).
void LinkSupportLanguage() {
    // The source is asked for the current language and falls back to US English while there is no
    // model; the link installed below reports later changes.
    NimboSDK::AiHelpManager::SetLanguageSource([] {
        const LocalizationModel* model = LocalizationModel::Instance();
        return model ? model->GetCurLanguageInString() : LanguageNames::Of(Language::EN_US);
    });
    SupportLanguageLink::Install(
        [](Language language) { NimboSDK::AiHelpManager::Instance()->UpdateLang(LanguageNames::Of(language)); });
}

}  // namespace

bool PlayerHost::InstallLogSinks() {
    // The console comes first, so there is a sink even when the log file can't be opened.
    Engine::Debug::AddSink(std::make_shared<Engine::ConsoleSink>());
    if (options_.logFile.empty()) return true;
    try {
        Engine::Debug::AddSink(std::make_shared<Engine::FileSink>(options_.logFile));
    } catch (const Engine::Exception& e) {
        ReportUserError(fmt::format("--log-file: {}", e.what()));
        return false;
    }
    return true;
}

// Both Run and WriteLuaApi call this before they load a scene or bind an environment. A new
// component type that scenes refer to needs its registration added here.
void PlayerHost::RegisterComponents() {
    Player::PlayerStatus::Register();
    RegisterLuaHostComponents();
    Engine::UIComponents::Register();
    EaseSlider::Register();
    ScreenFitter::Register();
    AutoTestingServer::Register();
    Engine::PhysicsComponents::Register();
    PageScrollRect::Register();
    RegisterUiWidgets();
    // Looks the model up on every call instead of keeping a pointer, since it may not exist yet or
    // may have gone; the text is empty then.
    NewDayEffect::SetTextSource([](const std::string& key) {
        const GameTextModel* texts = GameTextModel::Instance();
        return texts ? texts->GetText(key) : std::string();
    });
    NetLibManager::Register();
    CSErrorMonitor::Register();
    ForceRestartWindow::Register();
    InGameProfiler::Register();
    PerformanceInfo::Register();
    RegisterLocalizationComponents();
    Player::LocalizationBootStage::Register();
    RegisterSdkComponents();
    AddressableManager::Register();
    ApplicationManager::Register();
    PreInitView::Register();
    PreInitText::Register();
    LoadingBackground::Register();
    InitializeManager::Register();
    DebugInfo::Register();
    RegisterAssetComponents();
}

// A boot scene with an ApplicationManager boots the game, which starts Lua itself.
bool PlayerHost::SceneBoots() const {
    // Reads the scene file itself rather than the loaded scene, because the load has only been
    // started when this is asked.
    const auto file = options_.packageDir / "Scenes" / (options_.bootScene + ".scene.json");
    const std::optional<std::string> text = Engine::ReadFile(file);
    if (!text) return false;
    try {
        const Engine::SceneDocument document = Engine::SceneDocument::Parse(*text, file.string());
        // Only components directly on root objects count; a manager on a child object would not be
        // found. The type may be null, so it is tested before the comparison.
        return std::any_of(document.roots.begin(), document.roots.end(), [](const Engine::ObjectNode& root) {
            return std::any_of(root.components.begin(), root.components.end(), [](const Engine::ComponentNode& c) {
                return c.type && c.type->type == &ApplicationManager::StaticType();
            });
        });
    } catch (const std::exception&) {
        return false;  // the scene load reports it
    }
}

// What the boot calls besides the boot scene's managers: the resource tables from the process's
// content system, and the restart window's content restart through the boot manager.
void PlayerHost::InstallBootServices(Engine::ContentSystem& content) const {
    // Background downloads give way while the loader has loads in flight.
    AssetLoadingCount::SetProvider(&AddressableLoader::assetLoadingCount);
    DataResource::SetSource(std::make_shared<ContentDataConfigSource>(content));
    // The manager arrives with the boot scene, so it is looked up when a restart is requested. In
    // a scene without one the request does nothing.
    RestartWindowSeams::InstallContentRestart([] {
        if (ApplicationManager* manager = ApplicationManager::Instance()) manager->CheckRemoteHotfixRestart();
    });
    // Pins the rate only when it was given on the command line; the default in the options does
    // not override the boot.
    if (options_.frameRateGiven) ApplicationManager::PinTargetFrameRate(options_.targetFrameRate);
}

// Checks from the outside in: package folder, boot scene, settings, then data folder and device
// profile. The first problem is reported and ends the start, so later steps can rely on the
// earlier ones.
int PlayerHost::PreparePackage() {
    const auto scene = options_.packageDir / "Scenes" / (options_.bootScene + ".scene.json");
    if (!std::filesystem::is_directory(options_.packageDir)) {
        ReportUserError(fmt::format("package folder {} does not exist", options_.packageDir.string()));
        return kFailure;
    }
    if (!std::filesystem::exists(scene)) {
        ReportUserError(fmt::format("boot scene {} is missing", scene.string()));
        return kFailure;
    }
    try {
        // Load throws before SetCurrent is reached, so settings that fail to load never become the
        // current ones.
        PackageSettings::SetCurrent(PackageSettings::Load(options_.packageDir, options_.overrides));
    } catch (const SettingsError& e) {
        ReportUserError(e.what());
        // A bad override is the caller's mistake on the command line and gets the usage code; an
        // error in the package's own settings is an ordinary failure.
        return e.fromOverride() ? kUsage : kFailure;
    }
    // The profile step runs only when the data folder is usable, because the Android host is given
    // that folder.
    return PrepareDataFolder() && InstallDeviceProfile() ? ExitCodes::kOk : kFailure;
}

bool PlayerHost::PrepareDataFolder() const {
    std::error_code ec;
    // An existing folder is not an error here; ec is set only when the folder can't be made, for
    // example when a file has its name.
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        ReportUserError(fmt::format("data folder {} cannot be created: {}", options_.dataDir.string(), ec.message()));
        return false;
    }
    // An existing folder may still be read-only, which creating it does not reveal.
    if (std::string reason; !CanWriteIn(options_.dataDir, reason)) {
        ReportUserError(fmt::format("data folder {} cannot be written: {}", options_.dataDir.string(), reason));
        return false;
    }
    return true;
}

// --device, else the package's own profile, else the defaults: what the stand-in Android host
// answers with.
bool PlayerHost::InstallDeviceProfile() const {
    std::filesystem::path file = options_.deviceFile;
    // The package's profile is considered only when no file was named. A wrong --device path
    // therefore goes to Load as given and is not quietly replaced by another profile.
    if (file.empty() && std::filesystem::is_regular_file(options_.packageDir / kPackageDeviceProfile)) {
        file = options_.packageDir / kPackageDeviceProfile;
    }
    try {
        DeviceProfile profile = file.empty() ? DeviceProfile::Defaults() : DeviceProfile::Load(file);
        AndroidHost::Install(std::move(profile), options_.dataDir);
    } catch (const DeviceProfileError& e) {
        ReportUserError(e.what());
        return false;
    }
    const std::string source = file.empty() ? "(defaults)" : file.string();
    Engine::Debug::Log(fmt::format("[Player] device profile {}", source));
    return true;
}

// Registers the same components and binders as a normal run, so the written API matches what
// scripts get. It needs no package, data folder or engine runtime, which is why Run branches here
// before checking them.
int PlayerHost::WriteLuaApi() const {
    RegisterComponents();
    PlayerBinders::RegisterAll();
    Scripting::LuaEnv env;
    // Binds what RegisterAll has just added, so the two can't change places.
    LuaEnvBinders::BindAll(env);
    try {
        Scripting::LuaApiWriter(env.classes()).WriteTo(options_.luaApiDir);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(fmt::format("[Player] Lua API: {}", e.what()));
        return ExitCodes::kFailure;
    }
    Engine::Debug::Log(fmt::format("[Player] Lua API written to {}", options_.luaApiDir.string()));
    return ExitCodes::kOk;
}

// Returns the process exit code. Once the runtime exists, both ways out shut it down and then
// clear the localization content.
int PlayerHost::Run() {
    // Comes before everything else so that later messages reach the log file as well.
    if (!InstallLogSinks()) return kFailure;
    if (!options_.luaApiDir.empty()) return WriteLuaApi();
    if (const int code = PreparePackage(); code != ExitCodes::kOk) return code;
    // Set before the content settings are built and before the configuration is sealed further
    // down.
    if (options_.testMode) ProjectConfig::SetTestMode(true);
    RegisterComponents();
    LinkSupportLanguage();
    PlayerBinders::RegisterAll();

    // The process's content system outlives the engine (its scene provider is the engine's); the
    // boot routine initialises it, or a script does on demand (CS.Engine.ContentSystem.Initialize()).
    Engine::ContentSystem content(Engine::ContentSettings::ForFolders(options_.packageDir, options_.dataDir,
                                                                      ProjectConfig::CLIENT_INPACK_VERSION()));
    // Code without a reference to this object finds it through ContentSystem::Current(), as
    // LocalizationBootStage does, so it must be current before the boot scene starts.
    content.MakeCurrent();
    InstallBootServices(content);
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataPath = options_.packageDir;
    runtimeOptions.persistentDataPath = options_.dataDir;
    Engine::Runtime runtime(std::move(runtimeOptions));
    content.InstallSceneProvider(runtime);
    Engine::Time::SetTargetFrameRate(options_.targetFrameRate);
    ApplyNetwork();
    // Installed before the scene load so that the localization models started by the scene find
    // their content.
    LocalizationContent::Install(std::make_shared<ContentSystemLocalizationContent>());
    Player::PlayerSignals::Install();
    Engine::Debug::Log(fmt::format("[Player] package {} (content {}{}), data {}", options_.packageDir.string(),
                                   ProjectConfig::CLIENT_INPACK_VERSION(),
                                   ProjectConfig::IS_TEST_MODE() ? ", test mode" : "", options_.dataDir.string()));
    // Only starts the load; whether it succeeded is read from this operation after the main loop.
    // StartLua receives it too.
    auto boot = runtime.LoadScene(options_.bootScene, Engine::LoadSceneMode::Single);
    NimboSDK::FirebaseManager::Instance()->Check();  // the crash reporter starts with the boot
    PlayerLuaHost lua(options_.packageDir);
    // The scene load is already under way here, so a failed start needs the same teardown as a
    // normal end.
    if (!StartLua(lua, boot)) {
        runtime.Shutdown();
        LocalizationContent::Install(nullptr);
        return kFailure;
    }
    ProjectConfig::Seal();
    std::unique_ptr<Engine::FrameBuffer> drawn;
    if (options_.drawFrames) {
        // One buffer, sized from the screen at this moment, is drawn into again on every late
        // step. The handler holds a reference to the local pointer, so it must stay in scope while
        // the runtime runs.
        drawn = std::make_unique<Engine::FrameBuffer>(Engine::Screen::width(), Engine::Screen::height());
        runtime.lateStep().Add([&drawn] { Engine::SoftwareRenderer::Render(*drawn); });
    }
    runtime.Run(options_.frames, options_.seconds);
    // Taken before Shutdown, while there is still a scene to draw.
    const bool shotFailed = !WriteScreenshot();
    const bool bootFailed = boot->failed() || shotFailed;
    // A signal's quit is a normal end, whatever the --exec script had still to do.
    const int execCode = Player::PlayerSignals::quitRequested() ? ExitCodes::kOk : lua.ExitCode();
    // Shut down first and clear the localization content second, so that components being torn
    // down can still reach it.
    runtime.Shutdown();
    LocalizationContent::Install(nullptr);
    // A failed boot or screenshot outranks the script's code: a script that ends with 0 still
    // gives a failing exit if the screenshot could not be written.
    return bootFailed ? kFailure : execCode;
}

void PlayerHost::ApplyNetwork() const {
    using Engine::NetworkReachability;
    // Detection provides the starting value, and one of the three known names replaces it. Any
    // other text, including an empty one, keeps what was detected.
    NetworkReachability reachability = Engine::NetworkReachabilityProbe::Detect();
    if (options_.network == "none") reachability = NetworkReachability::NotReachable;
    if (options_.network == "carrier") reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    if (options_.network == "lan") reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    Engine::Application::SetInternetReachability(reachability);
}

// The frame as the player would see it now; true when none was asked for.
bool PlayerHost::WriteScreenshot() const {
    if (options_.screenshotFile.empty()) return true;
    std::string error;
    // Does not use the buffer of the per-frame drawing, so a screenshot also works when drawing
    // frames is off.
    if (!Engine::SoftwareRenderer::WriteScreenshot(options_.screenshotFile, &error)) {
        ReportUserError(fmt::format("screenshot: {}", error));
        return false;
    }
    Engine::Debug::Log(fmt::format("[Player] screenshot written to {}", options_.screenshotFile.string()));
    return true;
}

// A package without an entry script runs without Lua, unless --exec asks for it.
bool PlayerHost::StartLua(PlayerLuaHost& lua, const std::shared_ptr<Engine::AsyncOperation>& boot) const {
    if (!lua.hasEntry() && options_.execFile.empty()) return true;
    // Prepare has to succeed before Start runs, and the scene file is parsed only then. Start is
    // told whether the scene boots the game, because in that case the boot starts Lua itself.
    return lua.Prepare() && lua.Start(SceneBoots(), boot, options_.execFile);
}
