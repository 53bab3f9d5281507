#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "shell/startup/PackageSettings.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kDevCipherKey = "Qm3!pZ8#wR2$tY6%uI9^oP1&aS4*dF7(gH0)jK5-lX2+cV8=bN3~mQ6?rT9_e";

TEST(PackageSettingsTest, MissingFileOrKeysGiveTheDevelopmentValues) {
    vantle::test::TempDir dir;
    const PackageSettings missing = PackageSettings::Load(dir.path());
    EXPECT_EQ(missing.storage.fileCipherKey, kDevCipherKey);
    EXPECT_EQ(missing.storage.desKey, "46025718");

    const PackageSettings partial = PackageSettings::Parse(R"({"storage": {"desKey": "12345678"}, "later": 1})", "s");
    EXPECT_EQ(partial.storage.fileCipherKey, kDevCipherKey);
    EXPECT_EQ(partial.storage.desKey, "12345678");
}

TEST(PackageSettingsTest, FileInThePackageIsRead) {
    vantle::test::TempDir dir;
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
    };
    for (const auto& [json, expected] : cases) {
        try {
            PackageSettings::Parse(json, "pkg/settings.json");
            ADD_FAILURE() << "accepted " << json;
        } catch (const SettingsError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("pkg/settings.json")) << json;
            EXPECT_THAT(e.what(), testing::HasSubstr(expected)) << json;
            EXPECT_THAT(e.what(), testing::Not(testing::HasSubstr("tooShortSecret")));
            EXPECT_THAT(e.what(), testing::Not(testing::HasSubstr("1234abcd")));
        }
    }
}

}  // namespace
