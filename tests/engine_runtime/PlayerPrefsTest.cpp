/*
 * Drives the preference store through full cycles of open, change, save and reopen, with real
 * files in a temporary folder. Values live in memory until Save or Close writes them to
 * PlayerPrefs.json by way of a .tmp file, and Open loads them again. Several tests plant damaged
 * or blocking files between Close and Open, then check both the values and the recorded log lines.
 * The store is static, so the fixture opens it before each test and closes it after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "LogFixture.h"
#include "TempFolder.h"
#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"

using Engine::LogType;
using Engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public EngineRuntimeTests::LogFixture {
  protected:
    // The base runs first so that the sink is in place to record whatever Open logs.
    void SetUp() override {
        LogFixture::SetUp();
        PlayerPrefs::Open(folder());
    }
    // Reverse order of SetUp: Close may still save and log, so the sink must outlive it.
    void TearDown() override {
        PlayerPrefs::Close();
        LogFixture::TearDown();
    }

    std::filesystem::path folder() const { return temp_.path() / "data"; }
    std::filesystem::path mainFile() const { return folder() / "PlayerPrefs.json"; }
    std::filesystem::path tempFile() const { return folder() / "PlayerPrefs.json.tmp"; }

    // Close writes pending changes and Open reads them back, so what is seen afterwards came
    // through the file.
    void Restart() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(folder());
    }

    // Searches every error recorded since the test began, so in a loop a match may come from an
    // earlier round.
    bool LoggedErrorMentioning(const std::string& text) const {
        for (const auto& line : sink_->linesOf(LogType::Error)) {
            if (line.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

    EngineRuntimeTests::TempFolder temp_;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    // The limits of int show that no value is narrowed or passed through a type that cannot hold
    // it exactly.
    const std::vector<std::pair<std::string, int>> ints{{"zero", 0},
                                                        {"negative", -17},
                                                        {"max", std::numeric_limits<int>::max()},
                                                        {"min", std::numeric_limits<int>::min()}};
    // These are compared for exact equality later, so 0.1f must come back as the same float and
    // infinity must survive a text format that has no number for it.
    const std::vector<std::pair<std::string, float>> floats{
        {"fraction", 0.1f},
        {"negative", -2.5f},
        {"tiny", 1e-30f},
        {"whole", 3.0f},
        {"infinite", std::numeric_limits<float>::infinity()}};
    const std::vector<std::pair<std::string, std::string>> strings{
        {"empty", ""},
        {"escapes", "quote \" backslash \\ newline \n tab \t"},
        {"unicode", "日本語 ✓"},
        {"embedded nul", std::string("a\0b", 3)},
        {"key with \"quotes\" and / slash", "v"}};
    // The prefixes keep equal names apart: "negative" is used for an int and a float, and a key
    // holds one value whatever its type.
    for (const auto& [key, value] : ints) PlayerPrefs::SetInt("i." + key, value);
    for (const auto& [key, value] : floats) PlayerPrefs::SetFloat("f." + key, value);
    for (const auto& [key, value] : strings) PlayerPrefs::SetString("s." + key, value);
    // NaN never equals itself, so it stays out of the table and is checked with isnan.
    PlayerPrefs::SetFloat("f.nan", std::numeric_limits<float>::quiet_NaN());

    Restart();

    // The defaults differ from every stored value, so a lost key cannot pass for a stored one.
    for (const auto& [key, value] : ints) EXPECT_EQ(PlayerPrefs::GetInt("i." + key, 99), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(PlayerPrefs::GetFloat("f." + key, 99.0f), value) << key;
    for (const auto& [key, value] : strings)
        EXPECT_EQ(PlayerPrefs::GetString("s." + key, "default"), value) << key;
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("f.nan", 0.0f)));
    EXPECT_TRUE(sink_->lines().empty());
}

TEST_F(PlayerPrefsTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("count", 3);
    PlayerPrefs::SetFloat("ratio", 0.5f);
    PlayerPrefs::SetString("name", "x");
    Restart();
    // Numbers are not converted between types: the int 3 is not offered as 3.0f, and the default
    // comes back instead.
    EXPECT_EQ(PlayerPrefs::GetFloat("count", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("count", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("ratio", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    // Setting another type replaces the value.
    PlayerPrefs::SetString("count", "three");
    EXPECT_EQ(PlayerPrefs::GetInt("count", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("count"), "three");
}

TEST_F(PlayerPrefsTest, DeletionsArePersistedToo) {
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::SetInt("gone", 2);
    // Puts both keys on disk first, so that "gone" can only disappear through the later save made
    // by Close.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::DeleteKey("never there");
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

    // The empty state has to be written as well, or the restart would bring "kept" back from the
    // old file.
    PlayerPrefs::DeleteAll();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
}

TEST_F(PlayerPrefsTest, GarbageTempFileFromACrashedSaveIsIgnoredAndRemoved) {
    PlayerPrefs::SetInt("level", 12);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Closed before the garbage is planted, because a save goes through this same temp file and
    // would replace it.
    PlayerPrefs::Close();
    std::ofstream(tempFile()) << "{\"int\": {\"level\": 99";  // cut off mid-write

    PlayerPrefs::Open(folder());
    // The main file's 12 wins over the 99 in the temp, which was never renamed into place.
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_FALSE(std::filesystem::exists(tempFile()));
    EXPECT_TRUE(sink_->linesOf(LogType::Error).empty());
}

TEST_F(PlayerPrefsTest, SaveThatCannotWriteReturnsFalseAndKeepsTheOldFile) {
    PlayerPrefs::SetInt("level", 12);
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto before = Engine::ReadFile(mainFile());
    ASSERT_TRUE(before.has_value());
    // A folder in the way of the temp file: the save cannot even start.
    std::filesystem::create_directories(tempFile() / "blocker");

    PlayerPrefs::SetInt("level", 13);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(LoggedErrorMentioning("[PlayerPrefs] save failed"));
    // The failed save leaves the main file byte for byte as it was, still holding level 12.
    EXPECT_EQ(Engine::ReadFile(mainFile()), before);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 13);  // memory still has the newer value

    // The blocker makes this a folder with content, which a plain remove would refuse. With it
    // gone, a retry writes the value that memory kept.
    std::filesystem::remove_all(tempFile());
    EXPECT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 13);
}

TEST_F(PlayerPrefsTest, UnreadableMainFileIsLoggedAndThePrefsStartEmpty) {
    // Covers text that is not JSON, valid JSON whose root is not an object, an empty file, an
    // object cut short and bytes that are not text.
    const std::vector<std::string> contents{"{not json",
                                            "[1, 2, 3]",
                                            "",
                                            "\"just a string\"",
                                            "{\"int\": {\"level\": 1",
                                            std::string("\xff\xfe\0\0", 4)};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        // Closing comes before planting, because Open closes a store that is still open and that
        // save could overwrite the content.
        PlayerPrefs::Close();
        std::ofstream(mainFile(), std::ios::binary | std::ios::trunc) << content;
        // The sink collects errors across all rounds, so each round is measured by its increase of
        // exactly one.
        const auto errorsBefore = sink_->linesOf(LogType::Error).size();

        PlayerPrefs::Open(folder());
        EXPECT_EQ(sink_->linesOf(LogType::Error).size(), errorsBefore + 1);
        EXPECT_TRUE(LoggedErrorMentioning("starting empty"));
        // Neither the level in the cut-off sample nor the 5 saved in an earlier round may show up.
        EXPECT_FALSE(PlayerPrefs::HasKey("level"));

        // The next save writes a sound file again.
        PlayerPrefs::SetInt("level", 5);
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
    }
}

TEST_F(PlayerPrefsTest, UnreadableMainFileIsKeptAsideBeforeTheNextSave) {
    // Well-formed JSON that is refused only for its depth, so it takes a different path to failure
    // than the truncated sample.
    const std::string deep = "{\"int\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& content : {std::string("{\"int\": {\"level\": 1"), deep}) {
        PlayerPrefs::Close();
        // Starting with a fresh folder leaves exactly one set-aside file to find in each round.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        std::ofstream(mainFile(), std::ios::binary) << content;

        PlayerPrefs::Open(folder());
        PlayerPrefs::SetInt("level", 5);
        ASSERT_TRUE(PlayerPrefs::Save());

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            if (entry.path().filename().string().starts_with("PlayerPrefs.unreadable-")) aside.push_back(entry.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        // The bytes are kept unchanged, so the damaged preferences can still be recovered by hand
        // after the new save.
        EXPECT_EQ(Engine::ReadFile(aside[0]), content);
        EXPECT_TRUE(LoggedErrorMentioning("kept as " + aside[0].string()));
    }
    // Only the deep sample can cause this message, which shows that the log carries the parser's
    // reason.
    EXPECT_TRUE(LoggedErrorMentioning("nested deeper than"));
}

TEST_F(PlayerPrefsTest, MalformedEntriesAreSkippedAndTheRestIsKept) {
    PlayerPrefs::Close();
    std::ofstream(mainFile()) << R"({"int": {"a": 1, "b": "two", "c": 1.5}, "float": {"d": 0.25, "e": "x"},
                                     "string": {"f": "text", "g": 3}, "later": {"h": 1}})";
    PlayerPrefs::Open(folder());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("d"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("f"), "text");
    // b, c, e and g have values of the wrong type for their section; 1.5 is not cut down to an
    // int. h sits in a section the store does not know.
    for (const char* key : {"b", "c", "e", "g", "h"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    const auto warnings = sink_->linesOf(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // One warning covers the four mismatched entries, and h is not part of that count.
    EXPECT_NE(warnings[0].message.find("skipped 4"), std::string::npos) << warnings[0].message;
}

TEST_F(PlayerPrefsTest, SaveWithNothingOpenFailsWithAnError) {
    PlayerPrefs::Close();
    // Setting a value needs no open folder; it is the save that has nowhere to write.
    PlayerPrefs::SetInt("orphan", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(LoggedErrorMentioning("Save before Open"));
}

TEST_F(PlayerPrefsTest, OpenCreatesTheFolderAndReplacesWhatWasInMemory) {
    PlayerPrefs::SetInt("first", 1);
    const auto other = temp_.path() / "other" / "nested";
    PlayerPrefs::Open(other);  // closes, and so saves, the first folder
    EXPECT_TRUE(std::filesystem::is_directory(other));
    // Opening another folder starts from that folder's content and does not merge in what memory
    // held.
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    PlayerPrefs::Open(folder());
    EXPECT_EQ(PlayerPrefs::GetInt("first"), 1);
}

}  // namespace
