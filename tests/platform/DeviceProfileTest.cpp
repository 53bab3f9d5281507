/*
 * Parses device profiles from JSON text and from disk, and checks the resulting fields or the
 * DeviceProfileError raised. Parse() gets the file name only as a label for its messages, so most
 * cases need no real file. Load() is tried on a path that does not exist and on the demo package's
 * own profile.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/sdk/DeviceProfile.h"

// The device profile file: every key, the defaults, and the refusals that name the key.
namespace {

using testing::StartsWith;

TEST(DeviceProfileTest, EveryKeyIsRead) {
    const DeviceProfile p = DeviceProfile::Parse(R"({
        "model": "Galaxy S23", "mcc": "450", "mnc": "05", "hasNotch": true, "fcmToken": "t#1",
        "advertisingId": "ad", "macAddress": "02:00:00:00:00:09", "deepLink": "vantle://x",
        "installedPackages": ["a.b", "c.d"], "notificationsEnabled": true,
        "meta": {"merge.log.enable": "true", "other": ""}, "osVersion": "14", "locale": "ko_KR"})",
                                                 "p.json");
    EXPECT_EQ(p.model, "Galaxy S23");
    // Both codes are strings, which keeps the leading zero of "05"; as numbers the pair would join
    // to "4505".
    EXPECT_EQ(p.mcc + p.mnc, "45005");
    EXPECT_TRUE(p.hasNotch);
    EXPECT_EQ(p.fcmToken, "t#1");
    EXPECT_EQ(p.advertisingId, "ad");
    EXPECT_EQ(p.macAddress, "02:00:00:00:00:09");
    EXPECT_EQ(p.deepLink, "vantle://x");
    EXPECT_THAT(p.installedPackages, testing::ElementsAre("a.b", "c.d"));
    EXPECT_TRUE(p.notificationsEnabled);
    EXPECT_THAT(p.meta,
                testing::ElementsAre(testing::Pair("merge.log.enable", "true"), testing::Pair("other", "")));
    EXPECT_EQ(p.osVersion, "14");
    EXPECT_EQ(p.locale, "ko_KR");
}

TEST(DeviceProfileTest, AnEmptyProfileIsTheDefaults) {
    const DeviceProfile p = DeviceProfile::Parse("{}", "p.json");
    EXPECT_EQ(p.model, "");
    EXPECT_EQ(p.macAddress, "02:00:00:00:00:00");
    EXPECT_FALSE(p.hasNotch);
    EXPECT_TRUE(p.meta.empty());
    // These two can be absent, which is a different state from an empty string such as the default
    // model.
    EXPECT_FALSE(p.osVersion);
    EXPECT_FALSE(p.locale);
}

TEST(DeviceProfileTest, BadInputIsRefusedNamingTheFileAndTheKey) {
    // The first text is 8 characters long, offsets 0 to 7, so offset 8 is the end of the input,
    // where a value was due. Keys inside meta are reported with their path, as in
    // meta.merge.log.enable.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"mcc\": ", "p.json: offset 8"},
        {"[]", "p.json: (root): expected an object"},
        {R"({"mcc": 310})", "p.json: mcc: expected a string"},
        {R"({"hasNotch": "yes"})", "p.json: hasNotch: expected true or false"},
        {R"({"installedPackages": "a.b"})", "p.json: installedPackages: expected an array of strings"},
        {R"({"installedPackages": ["a.b", 1]})", "p.json: installedPackages: expected a string"},
        {R"({"meta": {"merge.log.enable": true}})", "p.json: meta.merge.log.enable: expected a string"},
        {R"({"modle": "Pixel 7"})", "p.json: modle: not a device profile key"},
    };
    for (const auto& [json, message] : cases) {
        try {
            DeviceProfile::Parse(json, "p.json");
            // Reached only if Parse() returned; the failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted " << json;
        } catch (const DeviceProfileError& e) {
            EXPECT_THAT(e.what(), StartsWith(message)) << json;
        }
    }
}

TEST(DeviceProfileTest, AMissingFileIsRefused) {
    EXPECT_THROW(DeviceProfile::Load("/no/such/device.json"), DeviceProfileError);
}

TEST(DeviceProfileTest, ThePackagesDefaultProfileLoadsAndSwitchesLoggingOn) {
    const DeviceProfile p = DeviceProfile::Load(VANTLE_DEMO_PACKAGE "/device.json");
    EXPECT_FALSE(p.model.empty());
    EXPECT_FALSE(p.mcc.empty());
    // at() throws when the key is missing, which fails the test instead of quietly adding an empty
    // entry.
    EXPECT_EQ(p.meta.at("merge.log.enable"), "true");
}

}  // namespace
