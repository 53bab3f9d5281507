/*
 * Answers Java-style calls by name for the host class: the method name and argument count select
 * an entry in a constant table, and that entry computes the reply from the device profile or from
 * MachineFacts. Call is the single way in, and arguments reach the entries as untyped JavaValues,
 * so the entries that take any check the types themselves and throw a JavaException worded like
 * Java's own. The table holds no mutable state; entries that need the profile fetch it anew on
 * each call.
 */
#include "shell/sdk/LumoraPlatform.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/core/Debug.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/HostActivity.h"
#include "shell/sdk/MachineFacts.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"

namespace {

using AndroidBridge::JavaException;
using AndroidBridge::JavaValue;
using Args = std::span<const JavaValue>;

// A locale set in the profile wins over the environment. Both routes go through ParseLocale, so
// getLocale, getCountry and getLanguage agree on how a name is split.
MachineFacts::Locale CurrentLocale() {
    const auto profile = AndroidHost::profile();
    return profile->locale ? MachineFacts::ParseLocale(*profile->locale) : MachineFacts::EnvironmentLocale();
}

[[noreturn]] void BadArgument(std::string_view method, std::size_t index, std::string_view wanted,
                              const JavaValue& got) {
    // The index counts from zero but the message counts from one: a number passed as the first
    // argument is reported as argument 1.
    throw JavaException(fmt::format("java.lang.IllegalArgumentException: {}.{}: argument {} is {}, not {}",
                                    NimboSDK::PlatformInterfaceAndroid::kHostClass, method, index + 1,
                                    AndroidBridge::JavaTypeName(got), wanted));
}

// A String argument; null stays null.
std::optional<std::string> StringArgument(std::string_view method, Args args, std::size_t index) {
    // Null has to be tested before the string case; otherwise it would fall through to
    // BadArgument, although a Java String may be null.
    if (std::holds_alternative<std::monostate>(args[index])) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&args[index])) return *text;
    BadArgument(method, index, "String", args[index]);
}

// The string is taken by value, so the answer owns its characters and does not point into the
// profile they were read from.
JavaValue Text(std::string text) {
    return JavaValue(std::move(text));
}

void LogAction(std::string_view method, std::string_view what) {
    Engine::Debug::Log(fmt::format("[Platform] {}: {}", method, what));
}

JavaValue IsAppInstalled(Args args) {
    const std::optional<std::string> name = StringArgument("isAppInstalled", args, 0);
    const auto profile = AndroidHost::profile();
    // This reference points into the profile, so the local profile above must stay alive until the
    // search is done.
    const auto& installed = profile->installedPackages;
    // A null name yields false without searching. The comparison is exact, including case.
    return name && std::find(installed.begin(), installed.end(), *name) != installed.end();
}

JavaValue GetMetaValue(Args args) {
    // The type test must come first, because std::get would throw its own exception on another
    // alternative. The dynamic_cast then turns away objects that are not a HostActivity, and also
    // a null object pointer.
    if (!std::holds_alternative<std::shared_ptr<AndroidBridge::JavaObject>>(args[0]) ||
        !dynamic_cast<const HostActivity*>(
            std::get<std::shared_ptr<AndroidBridge::JavaObject>>(args[0]).get())) {
        BadArgument("getMetaValue", 0, "the activity", args[0]);
    }
    const std::optional<std::string> key = StringArgument("getMetaValue", args, 1);
    const auto profile = AndroidHost::profile();
    // A null key and a key absent from the profile both give null rather than an exception.
    if (!key) return std::monostate{};
    auto it = profile->meta.find(*key);
    if (it == profile->meta.end()) return std::monostate{};
    return it->second;
}

struct Method {
    std::string_view name;
    std::size_t arity;
    JavaValue (*run)(Args args);
};

// Names are matched exactly, so the spelling here, including launchReviewFLow, must equal the one
// PlatformInterfaceAndroid sends. The arity is what lets an entry index its arguments without
// checking their number: getMetaValue reads args[0] and args[1] and is therefore listed with 2.
constexpr Method kMethods[] = {
    {"getOSVersion", 0,
     [](Args) {
         const auto profile = AndroidHost::profile();
         return Text(profile->osVersion ? *profile->osVersion : MachineFacts::OsRelease());
     }},
    {"getMA", 0, [](Args) { return Text(AndroidHost::profile()->macAddress); }},
    {"getLocale", 0,
     [](Args) {
         const MachineFacts::Locale locale = CurrentLocale();
         // The parts are joined again with an underscore whatever separator the source used:
         // "pt-BR" comes out as "pt_BR", and a bare "fr" stays "fr" with no trailing underscore.
         return Text(locale.country.empty() ? locale.language : locale.language + "_" + locale.country);
     }},
    {"getCountry", 0, [](Args) { return Text(CurrentLocale().country); }},
    {"getLanguage", 0, [](Args) { return Text(CurrentLocale().language); }},
    {"getMCC", 0, [](Args) { return Text(AndroidHost::profile()->mcc); }},
    {"getMNC", 0, [](Args) { return Text(AndroidHost::profile()->mnc); }},
    {"getGoogleAdid", 0, [](Args) { return Text(AndroidHost::profile()->advertisingId); }},
    {"getFcmToken", 0, [](Args) { return Text(AndroidHost::profile()->fcmToken); }},
    {"hasNotch", 0, [](Args) { return JavaValue(AndroidHost::profile()->hasNotch); }},
    {"isNotificationsEnabled", 0,
     [](Args) { return JavaValue(AndroidHost::profile()->notificationsEnabled); }},
    {"isAppInstalled", 1, &IsAppInstalled},
    {"getMemoryUsed", 0, [](Args) { return JavaValue(MachineFacts::ResidentMemoryBytes()); }},
    {"getRemainingDiskSpaceInBytes", 0,
     [](Args) { return JavaValue(MachineFacts::DiskSpaceOf(AndroidHost::dataFolder()).available); }},
    {"getTotalDiskSpaceInBytes", 0,
     [](Args) { return JavaValue(MachineFacts::DiskSpaceOf(AndroidHost::dataFolder()).total); }},
    {"getAppDataSize", 0,
     [](Args) { return JavaValue(MachineFacts::FolderSize(AndroidHost::dataFolder())); }},
    {"openAppSettings", 0,
     [](Args) {
         LogAction("openAppSettings", "this machine has no settings page for the app");
         return JavaValue();
     }},
    {"launchReviewFLow", 0,
     [](Args) {
         LogAction("launchReviewFLow", "this machine has no store to review the app in");
         return JavaValue();
     }},
    {"getMetaValue", 2, &GetMetaValue},
};

}  // namespace

std::string_view LumoraPlatform::className() const {
    return NimboSDK::PlatformInterfaceAndroid::kHostClass;
}

JavaValue LumoraPlatform::Call(std::string_view method, Args args) {
    const auto it = std::find_if(std::begin(kMethods), std::end(kMethods), [&](const Method& known) {
        return known.name == method && known.arity == args.size();
    });
    // ThrowNoSuchMethod has to leave by exception, since the next line dereferences the iterator.
    // A known name with the wrong number of arguments ends here too.
    if (it == std::end(kMethods)) ThrowNoSuchMethod(method, args.size());
    return it->run(args);
}
