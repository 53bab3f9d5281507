/*
 * Gives settings JSON to PackageSettings, from a package folder through Load or from a string
 * through Parse, and checks the values that come out or the SettingsError that is thrown. Keys
 * left out keep their development values, while unknown, repeated or badly formed ones refuse the
 * whole input. Overrides for one run go through the same checks and win over the file. Messages
 * name the key at fault but must not repeat a refused secret.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "shell/startup/PackageSettings.h"
#include "tests/support/TempDir.h"

namespace {

// Has to equal the default inside PackageSettings character for character, since the tests compare
// against it whenever the key is left out.
constexpr const char* kDevCipherKey = "Qm3!pZ8#wR2$tY6%uI9^oP1&aS4*dF7(gH0)jK5-lX2+cV8=bN3~mQ6?rT9_e";

TEST(PackageSettingsTest, MissingFileOrKeysGiveTheDevelopmentValues) {
    vantle::test::TempDir dir;
    // The folder is empty: a missing settings.json is not an error and gives the defaults.
    const PackageSettings missing = PackageSettings::Load(dir.path());
    EXPECT_EQ(missing.storage.fileCipherKey, kDevCipherKey);
    EXPECT_EQ(missing.storage.desKey, "46025718");

    // Defaults apply key by key, so giving one key of "storage" does not disturb the other.
    const PackageSettings partial = PackageSettings::Parse(R"({"storage": {"desKey": "12345678"}})", "s");
    EXPECT_EQ(partial.storage.fileCipherKey, kDevCipherKey);
    EXPECT_EQ(partial.storage.desKey, "12345678");
}

TEST(PackageSettingsTest, FileInThePackageIsRead) {
    vantle::test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(dir / "settings.json") << R"({"storage": {"desKey": "87654321"}})";
    EXPECT_EQ(PackageSettings::Load(dir.path()).storage.desKey, "87654321");
}

TEST(PackageSettingsTest, BadValuesAreRefusedWithoutShowingSecrets) {
    const std::pair<const char*, const char*> cases[] = {
        {"[1]", "expected an object"},
        {"{", "offset"},
        {R"({"storage": 3})", "storage: expected an object"},
        {R"({"storage": {"fileCipherKey": "tooShortSecret"}})", "storage.fileCipherKey: must be 61 printable ASCII"},
        {R"({"storage": {"desKey": "1234abcd"}})", "storage.desKey: must be 8 ASCII digits"},
        {R"({"storage": {"desKey": 12345678}})", "storage.desKey: expected a string"},
        // A typo must not leave the development key in a shipped package.
        {R"({"storage": {"fileCipherkey": "x"}})", "storage.fileCipherkey: unknown key"},
        {R"({"later": 1})", "later: unknown key"},
        {R"({"net": {"content": {"mirror": []}}})", "net.content.mirror: unknown key"},
        {R"({"storage": {"desKey": "12345678", "desKey": "87654321"}})", "storage.desKey: duplicate key"},
        {R"({"net": {}, "net": {}})", "net: duplicate key"},
        {R"({"net": {"content": {"testHost": "http://cdn.example"}}})", "net.content.testHost: must be an https://"},
        {R"({"net": {"content": {"testHost": "http://127.0.0.1.evil.example"}}})", "net.content.testHost"},
        {R"({"net": {"content": {"testHost": "http://127.0.0.1:80@evil.example"}}})", "net.content.testHost"},
        {R"({"net": {"content": {"testHost": "http://localhost:8080"}}})", "net.content.testHost"},
        {R"({"net": {"caFile": 3}})", "net.caFile: expected a string"},
        // Code is downloaded from there: plain http only from this machine.
        {R"({"lua": {"cdnUrl": "http://store.example"}})", "lua.cdnUrl: must be an https://"},
        {R"({"lua": {"cdnurl": "https://store.example"}})", "lua.cdnurl: unknown key"},
    };
    for (const auto& [json, expected] : cases) {
        try {
            PackageSettings::Parse(json, "pkg/settings.json");
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << json;
        } catch (const SettingsError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("pkg/settings.json")) << json;
            EXPECT_THAT(e.what(), testing::HasSubstr(expected)) << json;
            // Both refused values are looked for in every message, not only in the cases that
            // supply them.
            EXPECT_THAT(e.what(), testing::Not(testing::HasSubstr("tooShortSecret")));
            EXPECT_THAT(e.what(), testing::Not(testing::HasSubstr("1234abcd")));
        }
    }
}

TEST(PackageSettingsTest, DeeplyNestedFileIsRefusedNotACrash) {
    // The brackets are balanced, so depth is the only fault. A parser that recursed through 100000
    // levels could exhaust the stack instead of throwing.
    const std::string deep = R"({"net": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_THAT([&] { PackageSettings::Parse(deep, "pkg/settings.json"); },
                testing::ThrowsMessage<SettingsError>(testing::HasSubstr("nested deeper than")));
}

TEST(PackageSettingsTest, LoopbackDevelopmentServersMayBePlainHttp) {
    // Ports, a path and a bracketed IPv6 address are all accepted with plain http, and such
    // entries may be mixed with https ones. The list has three mirrors because that exact number
    // is required.
    const PackageSettings settings = PackageSettings::Parse(R"({"net": {"content": {
        "testHost": "http://127.0.0.1:8080",
        "mirrors": ["http://127.0.0.1:8081", "http://[::1]:8080/cdn", "https://cdn.example"]}}})",
                                                            "s");
    EXPECT_EQ(settings.net.content.testHost, "http://127.0.0.1:8080");
    EXPECT_EQ(settings.net.content.mirrors[1], "http://[::1]:8080/cdn");
}

TEST(PackageSettingsTest, CaFileIsTakenFromThePackageAndMustExist) {
    vantle::test::TempDir dir;
    std::ofstream(dir / "settings.json") << R"({"net": {"caFile": "dev-ca.pem"}})";
    // The settings file already names the certificate, but the file is not there yet, so loading
    // fails. The same settings load once it exists.
    EXPECT_THAT([&] { PackageSettings::Load(dir.path()); },
                testing::ThrowsMessage<SettingsError>(testing::HasSubstr("net.caFile")));
    std::ofstream(dir / "dev-ca.pem") << "-----BEGIN CERTIFICATE-----\n";
    // The relative name comes back joined to the package folder. A lone header line is enough
    // here, so loading does not demand a complete certificate.
    EXPECT_EQ(PackageSettings::Load(dir.path()).net.caFile, (dir / "dev-ca.pem").string());
}

// One run's --set: dotted keys, JSON values or plain text, checked like the file.
TEST(PackageSettingsTest, OverridesReplaceKeysForOneRun) {
    const std::vector<SettingOverride> overrides = {
        {"net.content.mirrors", R"(["https://a.example", "https://b.example", "http://127.0.0.1:9"])"},
        {"storage.desKey", "11112222"},          // plain text, though it reads as a JSON number
        {"net.testDomainSuffix", R"(".dev.example")"},  // a JSON string
        {"net.signOn", R"({"testHost": "http://127.0.0.1:7000"})"},
    };
    // The override beats the file: desKey is 87654321 in the JSON and 11112222 in the result. Keys
    // that neither one mentions keep their defaults.
    const PackageSettings settings =
        PackageSettings::Parse(R"({"storage": {"desKey": "87654321"}})", "pkg/settings.json", overrides);
    EXPECT_EQ(settings.net.content.mirrors[2], "http://127.0.0.1:9");
    EXPECT_EQ(settings.storage.desKey, "11112222");
    EXPECT_EQ(settings.net.testDomainSuffix, ".dev.example");
    EXPECT_EQ(settings.net.signOn.testHost, "http://127.0.0.1:7000");
    EXPECT_EQ(settings.storage.fileCipherKey, kDevCipherKey);
}

TEST(PackageSettingsTest, BadOverridesAreRefusedNamingTheKey) {
    // The messages begin with --set and the dotted key, so the user can tell a bad option from a
    // bad file. When the value is an object, the path goes on into it: "storage" with "desky"
    // inside is reported as storage.desky.
    const std::pair<SettingOverride, const char*> cases[] = {
        {{"net.contnet.mirrors", "[]"}, "--set net.contnet.mirrors: unknown key"},
        {{"storage", "{\"desky\": \"1\"}"}, "--set storage.desky: unknown key"},
        {{"net.content.mirrors", "[\"https://a\"]"}, "--set net.content.mirrors: expected an array of 3 strings"},
        {{"net.content.mirrors", "https://a"}, "--set net.content.mirrors: the value is not JSON"},
        {{"net.content.testHost", "ftp://a"}, "--set net.content.testHost: must be an https://"},
        {{"storage.desKey", "tooShortSecret"}, "--set storage.desKey: must be 8 ASCII digits"},
    };
    for (const auto& [change, expected] : cases) {
        // The file part is an empty object, which is valid, so any error comes from the single
        // override.
        EXPECT_THAT([&] { PackageSettings::Parse("{}", "pkg/settings.json", {change}); },
                    testing::ThrowsMessage<SettingsError>(testing::AllOf(
                        testing::HasSubstr(expected), testing::Not(testing::HasSubstr("tooShortSecret")))))
            << change.key << "=" << change.value;
    }
}

}  // namespace
