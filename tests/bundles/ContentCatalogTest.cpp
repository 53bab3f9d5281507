/*
 * Checks the catalog's JSON form and its lookups, starting from one small catalog built in memory.
 * The tests on refusals turn that catalog into text, replace one fragment and expect Parse to
 * throw CatalogFormatError. They depend on the exact spelling ToJson produces, including the space
 * after each colon.
 */
#include <gtest/gtest.h>

#include "engine/bundles/ContentCatalog.h"

namespace {

using Engine::CatalogFormatError;
using Engine::ContentCatalog;

// Holds one remote and one local bundle, with values distinct enough for a text replacement to hit
// a single field. The asset b.png carries both labels, so "Default" covers two assets of one
// bundle, while "Lua" covers two assets from different bundles.
ContentCatalog Sample() {
    ContentCatalog catalog;
    catalog.SetVersion("1.2.3");
    catalog.SetRemoteCatalogPath("http://p/remoteLoadFolder/catalog_1.2.0");
    catalog.AddBundle({"ui", std::string(32, 'a'), std::string(32, 'b'), 1234, std::string(64, 'c'), true,
                       "http://p/remoteLoadFolder/ui.bundle"});
    catalog.AddBundle(
        {"base", std::string(32, '1'), std::string(32, '2'), 10, std::string(64, '3'), false, "base.bundle"});
    catalog.AddAsset({"Assets/UI/a.txt", "id-a", "TextAsset", "ui", {"Default"}});
    catalog.AddAsset({"Assets/UI/b.png", "id-b", "Sprite", "ui", {"Default", "Lua"}});
    catalog.AddAsset({"Assets/Base/c.txt", "id-c", "TextAsset", "base", {"Lua"}});
    return catalog;
}

TEST(ContentCatalogTest, RoundTripsThroughItsJson) {
    const ContentCatalog catalog = Sample();
    const std::string json = catalog.ToJson();
    // Comparing text with text covers whatever ToJson writes: a field that Parse drops or alters
    // would make the second text differ.
    EXPECT_EQ(ContentCatalog::Parse(json).ToJson(), json);
}

TEST(ContentCatalogTest, LocatesByKeyContentIdAndLabelWithBundleDependencies) {
    const ContentCatalog catalog = Sample();
    const auto byKey = catalog.Locate("Assets/UI/a.txt");
    ASSERT_EQ(byKey.size(), 1u);
    ASSERT_EQ(byKey[0].dependencies.size(), 1u);
    // An asset depends on its bundle, and the bundle's location carries the load path as its
    // internal id.
    EXPECT_EQ(byKey[0].dependencies[0].internalId, "http://p/remoteLoadFolder/ui.bundle");
    EXPECT_EQ(catalog.LocateContentId("id-b")->primaryKey, "Assets/UI/b.png");
    const auto lua = catalog.Locate("Lua");
    ASSERT_EQ(lua.size(), 2u);
    const auto bundles = catalog.BundlesOf(catalog.Locate("Default"));
    ASSERT_EQ(bundles.size(), 1u);  // two assets, one bundle
    EXPECT_EQ(bundles[0]->name, "ui");
    // An unknown key gives an empty list rather than an exception.
    EXPECT_TRUE(catalog.Locate("Nothing").empty());
}

// The first string is a fragment of the sample's JSON, the second its replacement.
class MalformedCatalogTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(MalformedCatalogTest, IsRefusedWithTheReason) {
    std::string json = Sample().ToJson();
    const auto& [from, to] = GetParam();
    const auto at = json.find(from);
    // Stops if the fragment is gone, for instance after a change in formatting. Otherwise the
    // replace below would throw and hide the cause.
    ASSERT_NE(at, std::string::npos) << from;
    json.replace(at, from.size(), to);
    try {
        ContentCatalog::Parse(json);
        FAIL() << "accepted: " << to;
    } catch (const CatalogFormatError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
}

// Some cases are valid JSON that breaks a rule between entries: asset c.txt names a bundle that
// does not exist, or two assets share the content id "id-a".
INSTANTIATE_TEST_SUITE_P(Cases, MalformedCatalogTest,
                         ::testing::Values(std::pair{"\"format\": 1", "\"format\": 2"},
                                           std::pair{"\"size\": 1234", "\"size\": -1"},
                                           std::pair{"\"hexName\": \"aaaa", "\"hexName\": \"AAAA"},
                                           std::pair{"\"bundle\": \"base\"", "\"bundle\": \"other\""},
                                           std::pair{"\"contentId\": \"id-b\"", "\"contentId\": \"id-a\""},
                                           std::pair{"\"remote\": true", "\"remote\": 1"},
                                           std::pair{"{", "["}, std::pair{"\"assets\"", "\"asset\""}));

TEST(ContentCatalogTest, RefusesLocalPathsLeavingThePackageAndDigestsThatAreNotSha256) {
    const std::string json = Sample().ToJson();
    // "sub/../../base.bundle" goes down one folder and up two, so it ends outside the package
    // although it starts inside. The four backslashes become two in the JSON text and one in the
    // parsed path. A digest needs 64 lowercase hex digits, so a "g", half the length and capitals
    // are refused.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"\"loadPath\": \"base.bundle\"", "\"loadPath\": \"../base.bundle\""},
        {"\"loadPath\": \"base.bundle\"", "\"loadPath\": \"/etc/base.bundle\""},
        {"\"loadPath\": \"base.bundle\"", "\"loadPath\": \"sub/../../base.bundle\""},
        {"\"loadPath\": \"base.bundle\"", "\"loadPath\": \"sub\\\\..\\\\base.bundle\""},
        {"\"loadPath\": \"base.bundle\"", "\"loadPath\": \"\""},
        {std::string(64, '3'), std::string(63, '3') + "g"},
        {std::string(64, '3'), std::string(32, '3')},
        {std::string(64, 'c'), std::string(64, 'C')},
    };
    for (const auto& [from, to] : cases) {
        std::string broken = json;
        broken.replace(broken.find(from), from.size(), to);
        try {
            ContentCatalog::Parse(broken);
            ADD_FAILURE() << "accepted: " << to;
        } catch (const CatalogFormatError& e) {
            const std::string reason = e.what();
            // The message has to name the field, so a refusal for some unrelated reason does not
            // count as a pass.
            EXPECT_TRUE(reason.find("loadPath") != std::string::npos ||
                        reason.find("digest") != std::string::npos)
                << reason;
        }
    }
    // A subfolder is allowed, which shows that the rule is about leaving the package and not about
    // slashes.
    std::string nested = json;
    const std::string local = "\"loadPath\": \"base.bundle\"";
    nested.replace(nested.find(local), local.size(), "\"loadPath\": \"bundles/base.bundle\"");
    EXPECT_EQ(ContentCatalog::Parse(nested).FindBundle("base")->loadPath, "bundles/base.bundle");
}

}  // namespace
