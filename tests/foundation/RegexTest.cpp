// Regex over PCRE2: named and numbered groups, replacement, compile errors with their offset, and the
// limits that stop a pattern which would backtrack for ever.
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/foundation/Regex.h"
#include "shell/foundation/RegexError.h"

namespace {

// Checks the regex wrapper from the outside: what a match reports, how offsets and replacements
// behave, and which failures arrive as RegexError. A test builds a pattern, matches or replaces
// with it and compares the result. Failing calls go through one helper that turns the exception's
// text into a string, so a test can compare the whole message or only a stable part of it. That
// helper catches nothing but RegexError.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RegexError& e) {
        return e.what();
    }
    return "no error";
}

TEST(RegexTest, FindsGroupsByNameAndNumber) {
    const Regex version(R"((?<major>\d+)\.(?<minor>\d+)(?:\.(?<patch>\d+))?)");
    const auto match = version.Match("content 1.34 ready");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->value(), "1.34");
    EXPECT_EQ(match->position(), 8u);
    EXPECT_EQ(match->length(), 4u);
    // Group 0, the whole match, is counted with the three written groups, so 3 is the highest
    // valid number and 4 throws below.
    EXPECT_EQ(match->groupCount(), 4u);
    EXPECT_EQ(match->Group("major"), "1");
    EXPECT_EQ(match->Group(2), "34");
    EXPECT_EQ(match->Group("patch"), std::nullopt);  // took no part
    EXPECT_THROW(match->Group(4), std::out_of_range);
    EXPECT_EQ(ErrorOf([&] { match->Group("build"); }), "no group named \"build\" in the pattern");
}

TEST(RegexTest, MatchesFromAStartOffsetAndReportsNoMatch) {
    const Regex word(R"(\w+)");
    // Offset 5 is the space after "alpha", so the search moves on to "beta" at 6.
    EXPECT_EQ(word.Match("alpha beta", 5)->value(), "beta");
    // The subject has 10 characters, and a start past its end is "no match", not an error.
    EXPECT_FALSE(word.Match("alpha beta", 11));
    EXPECT_FALSE(Regex("^x$").IsMatch("xx"));
    EXPECT_TRUE(Regex("^X$", {.ignoreCase = true, .multiline = true}).IsMatch("a\nx\nb"));
}

TEST(RegexTest, AMatchOutlivesItsRegexAndSubject) {
    std::optional<RegexMatch> match;
    {
        std::string subject = "/Canvas/Panel/Button";
        match = Regex("/(?<leaf>[^/]+)$").Match(subject);
        // Overwrites the text at the same length, so a match that still pointed into the subject
        // would read question marks.
        subject.assign(subject.size(), '?');
    }
    ASSERT_TRUE(match);
    EXPECT_EQ(match->Group("leaf"), "Button");
}

TEST(RegexTest, NamedGroupsWorkOnUtf8Text) {
    const auto match = Regex(R"((?<name>\p{L}+)=(?<value>\d+))").Match("größe=42");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->Group("name"), "größe");
    EXPECT_EQ(match->Group("value"), "42");
    // The bytes FF and FE cannot occur in UTF-8, so this is a failure and not a plain "no match".
    EXPECT_NE(ErrorOf([] { Regex("a").Match("\xff\xfe"); }).find("regular expression failed"), std::string::npos);
}

TEST(RegexTest, ReplacesByGroupNumberAndName) {
    const Regex pair(R"((?<key>\w+)=(?<value>\w+))");
    EXPECT_EQ(pair.Replace("a=1, b=2", "${value}:$1"), "1:a, 2:b");
    EXPECT_EQ(pair.Replace("a=1, b=2", "[$0]", false), "[a=1], b=2");
    EXPECT_EQ(pair.Replace("none here", "x"), "none here");
    EXPECT_EQ(pair.Replace("k=v", "$$"), "$");
    // Longer than the first guess of the output's size.
    EXPECT_EQ(Regex("x").Replace("xx", std::string(200, 'y')), std::string(400, 'y'));
    EXPECT_NE(ErrorOf([&] { pair.Replace("a=1", "${nothing}"); }).find("regular expression failed"),
              std::string::npos);
}

TEST(RegexTest, ABadPatternIsRefusedWithItsOffset) {
    // The pattern is 9 characters long and the missing parenthesis shows only at its end, hence
    // offset 9. Searching from position 0 checks the prefix and leaves PCRE2's own wording open.
    EXPECT_EQ(ErrorOf([] { Regex("(?<name>a"); }).rfind("regular expression error at offset 9: ", 0), 0u);
    EXPECT_NE(ErrorOf([] { Regex("a{2,1}"); }).find("at offset"), std::string::npos);
    EXPECT_NE(ErrorOf([] { Regex(std::string(Regex::kMaxPatternLength + 1, 'a')); }).find("pattern longer than"),
              std::string::npos);
}

TEST(RegexTest, CatastrophicBacktrackingStopsAtTheLimit) {
    const Regex hostile("(a+)+$");
    // Forty letters can be split between the two nested repeats in 2^39 ways, and the final "b"
    // makes each of them fail.
    const std::string subject = std::string(40, 'a') + "b";
    EXPECT_NE(ErrorOf([&] { hostile.Match(subject); }).find("regular expression stopped: "), std::string::npos);
    EXPECT_NE(ErrorOf([&] { hostile.Replace(subject, "x"); }).find("regular expression stopped: "),
              std::string::npos);
    // The same pattern on a subject it can decide quickly.
    EXPECT_EQ(hostile.Match("aaa")->value(), "aaa");
}

}  // namespace
