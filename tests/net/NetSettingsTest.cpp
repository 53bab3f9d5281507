/*
 * Checks how the net section of the package settings is parsed: what a file leaves out keeps its
 * default, what it names replaces the default, and a bad value raises a SettingsError naming the
 * key by its full path.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/startup/PackageSettings.h"

namespace {

TEST(NetSettingsTest, DefaultsAreValidAndAFileOverridesWhatItNames) {
    // An empty object has to parse, so the defaults must pass the same checks as a file's values.
    const PackageSettings defaults = PackageSettings::Parse("{}", "settings.json");
    EXPECT_EQ(defaults.net.signatureSecret.size(), 61u);
    EXPECT_EQ(defaults.net.control.mirrors, defaults.net.analytics.mirrors);

    // Single fields are overridden inside a channel: content gets a testHost here, and the check
    // below shows that its mirrors stay at their defaults.
    const PackageSettings settings = PackageSettings::Parse(R"({"net": {
        "business": {"key": "http://api", "mirrors": ["https://a1.example", "https://a2.example", "https://a3.example"]},
        "content": {"testHost": "https://cdn-test.example"},
        "testDomainSuffix": ".qa.example",
        "signatureSecret": "0123456789012345678901234567890123456789012345678901234567890"}})",
                                                            "settings.json");
    EXPECT_EQ(settings.net.business.key, "http://api");
    EXPECT_EQ(settings.net.business.mirrors[2], "https://a3.example");
    EXPECT_EQ(settings.net.content.testHost, "https://cdn-test.example");
    EXPECT_EQ(settings.net.business.testHost, "");  // composed from the selected server
    EXPECT_EQ(settings.net.content.mirrors, defaults.net.content.mirrors);
    EXPECT_EQ(settings.net.testDomainSuffix, ".qa.example");
    EXPECT_EQ(settings.net.signatureSecret, "0123456789012345678901234567890123456789012345678901234567890");
}

// The message has to help find the faulty key without carrying the secret's value into a log.
TEST(NetSettingsTest, BadValuesNameTheKeyButNeverTheSecret) {
    struct Case {
        const char* json;
        const char* key;
    };
    for (const Case& c : {
             Case{R"({"net": {"signatureSecret": "short-secret-value"}})", "net.signatureSecret"},
             Case{R"({"net": {"business": {"mirrors": ["https://a.example"]}}})", "net.business.mirrors"},
             Case{R"({"net": {"content": {"mirrors": ["https://a", "http://b.example", "https://c"]}}})",
                  "net.content.mirrors"},
             Case{R"({"net": {"signOn": {"key": "https://sso"}}})", "net.signOn.key"},
             Case{R"({"net": {"analytics": {"testHost": "https://bi.example/"}}})", "net.analytics.testHost"},
             Case{R"({"net": {"testDomainSuffix": ""}})", "net.testDomainSuffix"},
             // The business channel's development test host: loopback or https only.
             Case{R"({"net": {"business": {"testHost": "http://api.example"}}})", "net.business.testHost"},
             Case{R"({"net": []})", "net"},
         }) {
        try {
            PackageSettings::Parse(c.json, "settings.json");
            // Reached just when Parse accepts the value; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << c.json;
        } catch (const SettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.key), std::string::npos) << message;
            // Matters for the first case, the one whose JSON holds this text.
            EXPECT_EQ(message.find("short-secret-value"), std::string::npos) << message;
        }
    }
}

}  // namespace
