/*
 * Keeps the run's device profile and data folder behind one mutex and lists the Java classes the
 * host answers for. Install first gives the engine its model and hardware values, then stores the
 * profile, which later reads share by pointer. The player class serves the activity that
 * CurrentActivity asks for.
 */
#include "shell/sdk/AndroidHost.h"

#include <mutex>

#include "engine/core/SystemInfo.h"
#include "shell/sdk/GoogleLoginClientHost.h"
#include "shell/sdk/HostActivity.h"
#include "shell/sdk/InstallReferrerClientHost.h"
#include "shell/sdk/LumoraPlatform.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"

namespace {

using AndroidBridge::JavaObject;
using AndroidBridge::JavaValue;

struct HostState {
    // Guards the two members below. The profile pointer starts at a default profile, so it is
    // non-null even before Install.
    std::mutex mutex;
    std::shared_ptr<const DeviceProfile> profile = std::make_shared<const DeviceProfile>();
    std::filesystem::path dataFolder;
};

HostState& State() {
    static HostState state;
    return state;
}

// The engine's player class: its static field holds the running activity.
class PlayerClass final : public JavaObject {
public:
    std::string_view className() const override { return NimboSDK::PlatformInterfaceAndroid::kPlayerClass; }

    JavaValue GetField(std::string_view name) override {
        // Any other field name gets the base class's answer.
        if (name != NimboSDK::PlatformInterfaceAndroid::kActivityField) return JavaObject::GetField(name);
        return activity_;
    }

private:
    // Made once per player class object, so repeated reads of the field return the same activity.
    const std::shared_ptr<JavaObject> activity_ = std::make_shared<HostActivity>();
};

}  // namespace

void AndroidHost::Install(DeviceProfile profile, std::filesystem::path dataFolder) {
    Engine::SystemInfo::Overrides overrides;
    // An empty model sets no override, which leaves the engine's own device model in place.
    if (!profile.model.empty()) overrides.deviceModel = profile.model;
    Engine::SystemInfo::SetOverrides(std::move(overrides));
    Engine::SystemInfo::SetHardwareOverrides({.graphicsDeviceName = profile.gpu,
                                              .graphicsDeviceType = profile.gpuType,
                                              .maxTextureSize = profile.maxTextureSize,
                                              .astcBlockSizes = profile.astcBlocks,
                                              .batteryLevel = profile.batteryLevel});
    HostState& state = State();
    const std::lock_guard lock(state.mutex);
    // The move comes after the overrides above, which still read from the profile. Swapping the
    // pointer instead of editing the profile leaves a reader that already holds the old one with
    // unchanged values.
    state.profile = std::make_shared<const DeviceProfile>(std::move(profile));
    state.dataFolder = std::move(dataFolder);
}

std::shared_ptr<const DeviceProfile> AndroidHost::profile() {
    HostState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.profile;
}

std::filesystem::path AndroidHost::dataFolder() {
    HostState& state = State();
    const std::lock_guard lock(state.mutex);
    // An empty path is the mark for "none installed", so installing an empty path throws here as
    // well.
    if (state.dataFolder.empty()) {
        throw AndroidBridge::JavaException("java.lang.IllegalStateException: the host has no data folder");
    }
    return state.dataFolder;
}

// Each call builds new objects, so two callers do not share an activity or any other state held in
// them.
std::vector<std::pair<std::string, std::shared_ptr<JavaObject>>> AndroidHost::Classes() {
    return {
        {NimboSDK::PlatformInterfaceAndroid::kHostClass, std::make_shared<LumoraPlatform>()},
        {NimboSDK::PlatformInterfaceAndroid::kPlayerClass, std::make_shared<PlayerClass>()},
        {GoogleLoginClientHost::kClass, std::make_shared<GoogleLoginClientHost>()},
        {InstallReferrerClientHost::kClass, std::make_shared<InstallReferrerClientHost>()},
    };
}

void AndroidHost::ResetForTests() {
    Engine::SystemInfo::ResetOverrides();
    HostState& state = State();
    const std::lock_guard lock(state.mutex);
    state.profile = std::make_shared<const DeviceProfile>();
    state.dataFolder.clear();
}
