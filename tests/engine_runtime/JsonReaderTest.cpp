/*
 * Checks the JSON parser's nesting cap directly and then through the scene, catalog and asset
 * loaders built on it. Parse returns a value that is false on success and otherwise carries a
 * reason and an offset, while the loaders turn the same failure into an exception.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/AssetJson.h"
#include "engine/bundles/ContentCatalog.h"
#include "engine/core/JsonReader.h"
#include "engine/scene/SceneDocument.h"

namespace {

using Engine::JsonReader;

// With levels 2 and the default inner text this gives "[[1]]"; the inner text may add nesting of
// its own.
std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST(JsonReaderTest, ReadsUpToTheDepthCapAndRefusesDeeper) {
    rapidjson::Document doc;
    EXPECT_FALSE(JsonReader::Parse(doc, Nested(JsonReader::kMaxDepth)));
    EXPECT_TRUE(doc.IsArray());

    const auto tooDeep = JsonReader::Parse(doc, Nested(JsonReader::kMaxDepth + 1));
    ASSERT_TRUE(tooDeep);
    EXPECT_EQ(tooDeep->reason, "nested deeper than 128 levels");
    // With the cap at 128, the bracket that goes too far is number 129 at index 128, so the
    // reported offset is 129.
    EXPECT_EQ(tooDeep->offset, static_cast<std::size_t>(JsonReader::kMaxDepth) + 1);  // past the bracket

    const auto hostile = JsonReader::Parse(doc, Nested(100000, "{\"a\": 1}"));
    ASSERT_TRUE(hostile);
    EXPECT_THAT(hostile->reason, testing::HasSubstr("nested deeper"));
}

TEST(JsonReaderTest, SyntaxErrorsAndFlagsAreRapidjsonsOwn) {
    rapidjson::Document doc;
    const auto bad = JsonReader::Parse(doc, R"({"a": })");
    ASSERT_TRUE(bad);
    // Counting from zero, the closing brace stands at index 6, where a value was expected.
    EXPECT_EQ(bad->offset, 6u);
    EXPECT_EQ(bad->reason, "Invalid value.");
    EXPECT_TRUE(JsonReader::Parse(doc, "[NaN]"));
    // The same text passes once the flag is given as a template argument, so the cap does not take
    // rapidjson's options away.
    EXPECT_FALSE(JsonReader::Parse<rapidjson::kParseNanAndInfFlag>(doc, "[NaN]"));
    EXPECT_TRUE(std::isnan(doc[0].GetDouble()));
}

// A hostile mirror or a broken file deep enough to overflow a recursive reader: each loader
// refuses it with its own error.
TEST(JsonReaderTest, EveryEngineLoaderRefusesHostileNesting) {
    const std::string deep = Nested(100000);
    const std::function<void()> loaders[] = {
        [&] { Engine::SceneDocument::Parse("{\"objects\": " + deep + "}", "deep.scene.json"); },
        [&] { Engine::ContentCatalog::Parse("{\"format\": " + deep + "}"); },
        [&] { Engine::AssetJson::Parse("{\"sprites\": " + deep + "}"); },
    };
    for (const auto& load : loaders) {
        try {
            load();
            // ADD_FAILURE records the failure without leaving the test, so the remaining loaders
            // are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("nested deeper than 128 levels"));
        }
    }
}

}  // namespace
