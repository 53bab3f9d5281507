/*
 * Feeds JSON texts to DeviceProfile::Parse and checks the vendor sections it yields or the error
 * it throws. One test reads good sections into their fields; the other expects each bad text to be
 * refused with a message that names the offending key by its path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/sdk/DeviceProfile.h"

// The vendor sections of the device profile.
namespace {

using testing::HasSubstr;

TEST(VendorProfileTest, SectionsAreRead) {
    const DeviceProfile p = DeviceProfile::Parse(R"({
        "vendorDelayMs": 5,
        "googleSignIn": {"result": true, "userId": "g", "name": "N", "email": "e", "message": "m"},
        "socialLogin": {"outcome": "error", "error": "down"},
        "installReferrer": {"code": 3, "data": "d"},
        "rewardedAd": {"failuresBeforeLoad": 2, "showFails": true, "revenue": 0.5},
        "support": {"initSuccess": false, "unreadCount": 4},
        "crashReport": {"dependencyStatus": "UnavailableOther"}})", "p.json");
    EXPECT_EQ(p.vendors.vendorDelayMs, 5);
    EXPECT_TRUE(p.vendors.googleSignIn.result);
    EXPECT_EQ(p.vendors.googleSignIn.email, "e");
    EXPECT_EQ(p.vendors.socialLogin.outcome, "error");
    EXPECT_EQ(p.vendors.installReferrer.code, 3);
    // Asserted, not just expected, because the next lines dereference this optional section.
    ASSERT_TRUE(p.vendors.rewardedAd);
    EXPECT_EQ(p.vendors.rewardedAd->failuresBeforeLoad, 2);
    EXPECT_TRUE(p.vendors.rewardedAd->showFails);
    EXPECT_EQ(p.vendors.support.unreadCount, 4);
    EXPECT_EQ(p.vendors.crashReport.dependencyStatus, "UnavailableOther");
    EXPECT_FALSE(DeviceProfile::Defaults().vendors.rewardedAd);  // the build's no-op ads
}

TEST(VendorProfileTest, BadSectionsAreRefusedNamingTheKey) {
    // Each row pairs a text with part of its message: a misspelt key, an unknown choice, a
    // negative count, 600000 against a limit of 60000, an array in place of an object, and a
    // number in quotes.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"googleSignIn": {"reslt": true}})", "googleSignIn.reslt: not a device profile key"},
        {R"({"socialLogin": {"outcome": "maybe"}})", "socialLogin.outcome: expected"},
        {R"({"rewardedAd": {"failuresBeforeLoad": -1}})", "rewardedAd.failuresBeforeLoad: expected a count"},
        {R"({"vendorDelayMs": 600000})", "vendorDelayMs: expected 0 to 60000 milliseconds"},
        {R"({"support": []})", "support: expected an object"},
        {R"({"installReferrer": {"code": "3"}})", "installReferrer.code: expected a whole number"},
    };
    for (const auto& [json, message] : cases) {
        try {
            DeviceProfile::Parse(json, "p.json");
            // Reached only if Parse accepted the bad text. ADD_FAILURE lets the loop go on to the
            // remaining rows.
            ADD_FAILURE() << json;
        } catch (const DeviceProfileError& e) {
            EXPECT_THAT(e.what(), HasSubstr(message)) << json;
        }
    }
}

}  // namespace
