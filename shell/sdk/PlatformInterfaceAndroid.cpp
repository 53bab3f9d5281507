/*
 * Answers platform questions by calling static methods of the host class and methods of the
 * current activity through the Java bridge. The constructor obtains the activity once and keeps it
 * for the deep link and manifest lookups. Most members forward a single host call, whose name and
 * result type must agree with the table in LumoraPlatform.cpp. The log flag is the one answer
 * remembered here, under its own mutex; members not overridden keep the base defaults.
 */
#include "shell/sdk/PlatformInterfaceAndroid.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace NimboSDK {

namespace {

using AndroidBridge::JavaObject;

std::shared_ptr<JavaObject> ReadActivity() {
    auto activity = AndroidBridge::JavaClass(PlatformInterfaceAndroid::kPlayerClass)
                        .GetStatic<std::shared_ptr<JavaObject>>(PlatformInterfaceAndroid::kActivityField);
    // Checking here means a constructed object holds a non-null activity, which GetDeeplinkUri
    // dereferences without a test. The exception makes construction fail, and
    // PlatformInterface::Instance then leaves its slot empty.
    if (!activity)
        throw AndroidBridge::JavaException("java.lang.IllegalStateException: the host has no activity");
    return activity;
}

// Boolean text as the manifest gives it: "true" or "false" in any case, blanks around ignored.
bool IsTrueText(std::string_view text) {
    // Taking unsigned char matters because isspace is undefined for negative values other than
    // EOF, which plain char can produce for non-ASCII bytes.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    constexpr std::string_view kTrue = "true";
    // The four-iterator form also compares lengths, so "truest" and an empty text are false, while
    // " TRUE " is true after trimming. Only the left side is lowered, so kTrue must stay in lower
    // case.
    return std::equal(text.begin(), text.end(), kTrue.begin(), kTrue.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

PlatformInterfaceAndroid::PlatformInterfaceAndroid(NetworkInterfaceSource interfaces)
    : PlatformInterface(std::move(interfaces)),
      androidUtilClass(kHostClass),
      androidActivity(ReadActivity()) {}

bool PlatformInterfaceAndroid::IsSystemIOS() {
    return false;
}
bool PlatformInterfaceAndroid::IsSystemAndroid() {
    return true;
}
std::string PlatformInterfaceAndroid::GetLocale() {
    return Host<std::string>("getLocale");
}
std::string PlatformInterfaceAndroid::GetCountry() {
    return Host<std::string>("getCountry");
}
std::string PlatformInterfaceAndroid::GetMCC() {
    return Host<std::string>("getMCC");
}
std::string PlatformInterfaceAndroid::GetMNC() {
    return Host<std::string>("getMNC");
}
std::string PlatformInterfaceAndroid::GetOSName() {
    return "Android";
}
std::string PlatformInterfaceAndroid::GetOSVersion() {
    return Host<std::string>("getOSVersion");
}
std::string PlatformInterfaceAndroid::GetAdvertisingIdentifier() {
    return Host<std::string>("getGoogleAdid");
}
std::string PlatformInterfaceAndroid::GetMacAddress() {
    return Host<std::string>("getMA");
}
bool PlatformInterfaceAndroid::HasNotch() {
    return Host<bool>("hasNotch");
}
std::string PlatformInterfaceAndroid::GetCurrentLanguage() {
    return Host<std::string>("getLanguage");
}
std::string PlatformInterfaceAndroid::GetFcmToken() {
    return Host<std::string>("getFcmToken");
}

std::string PlatformInterfaceAndroid::GetDeeplinkUri() {
    auto intent = AndroidBridge::CallJava<std::shared_ptr<JavaObject>>(*androidActivity, "getIntent");
    // Without an intent there is no link to read, so the answer is an empty string and not an
    // error.
    if (!intent) return {};
    return AndroidBridge::CallJava<std::string>(*intent, "getDataString");
}

void PlatformInterfaceAndroid::OpenAppSettings() {
    Host<void>("openAppSettings");
}

bool PlatformInterfaceAndroid::IsAppInstalled(const std::string& packageName) {
    // The package name is the one argument the host table expects for this method, which is listed
    // there with arity 1.
    return androidUtilClass.CallStatic<bool>("isAppInstalled", packageName);
}

std::int64_t PlatformInterfaceAndroid::GetMemoryUsed() {
    // The byte counts are asked for as 64-bit integers, matching what MachineFacts supplies on the
    // host side; 32 bits would not hold sizes of 2 GiB and more.
    return Host<std::int64_t>("getMemoryUsed");
}

std::int64_t PlatformInterfaceAndroid::GetRemainingDiskSpaceInBytes() {
    return Host<std::int64_t>("getRemainingDiskSpaceInBytes");
}

std::int64_t PlatformInterfaceAndroid::GetTotalDiskSpaceInBytes() {
    return Host<std::int64_t>("getTotalDiskSpaceInBytes");
}
std::int64_t PlatformInterfaceAndroid::GetAppDataSize() {
    return Host<std::int64_t>("getAppDataSize");
}
void PlatformInterfaceAndroid::LaunchReviewFLow() {
    Host<void>("launchReviewFLow");
}

bool PlatformInterfaceAndroid::GetLogFlag() {
    // The lock is held across the host call, so concurrent first callers wait and the host is
    // asked once.
    const std::lock_guard lock(flagMutex_);
    // Zero means not asked yet, -1 off and 1 on. Once it is non-zero the host is not consulted
    // again, so a later change of the meta value goes unnoticed.
    if (flag == 0) {
        // Off first, so that a host failure leaves it off instead of asking again.
        flag = -1;
        // If this call throws, the exception reaches the first caller, while later calls return
        // false from the stored -1.
        const auto value = androidUtilClass.CallStatic<std::string>("getMetaValue", androidActivity,
                                                                    std::string(kLogMetaKey));
        if (IsTrueText(value)) flag = 1;
    }
    return flag > 0;
}

bool PlatformInterfaceAndroid::IsNotificationsEnabled() {
    return Host<bool>("isNotificationsEnabled");
}

}  // namespace NimboSDK
