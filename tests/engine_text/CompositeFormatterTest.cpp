/*
 * Checks composite formatting, where numbered items in braces are replaced by arguments with
 * optional width and format. Successful cases are rows of format, arguments and expected text that
 * go through one helper. Failures are told apart by their exact message: malformed syntax, an
 * index past the arguments, or a specifier the value does not accept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/text/CompositeFormatter.h"
#include "engine/text/FormatException.h"

namespace Engine {
namespace {

struct Item {
    std::string_view format;
    std::vector<FormatArg> args;
    std::string_view expected;
};

// The trace names the format string of the row that fails, since all rows share one assertion
// line.
void ExpectAll(const std::vector<Item>& items) {
    for (const Item& item : items) {
        SCOPED_TRACE(std::string(item.format));
        EXPECT_EQ(Format(item.format, item.args), item.expected);
    }
}

// Shows that a user type with a ToString method can be passed as an argument.
struct Named {
    std::string name;
    std::string ToString() const { return "[" + name + "]"; }
};

TEST(CompositeFormatter, ItemsAlignmentAndEscapes) {
    // Doubled braces are read before items: in "{{{0}}}" the first pair gives a literal brace, {0}
    // gives 5, and the last pair closes it as "{5}". Width applies after formatting: 3.14159 under
    // F1 is "3.1", which {0,6:F1} then pads with three spaces. A width smaller than the text never
    // cuts it.
    ExpectAll({
        {"creating singleton {0}", {"Engine.PlayerPrefs"}, "creating singleton Engine.PlayerPrefs"},
        {"{0}#{1}#{2}", {"u1", 42, true}, "u1#42#True"},
        {"{2}{0}{1}{0}", {"a", "b", "c"}, "caba"},
        {"no items", {}, "no items"},
        {"{{0}} {{", {}, "{0} {"},
        {"{{{0}}}", {5}, "{5}"},
        {"}}{0}{{", {1}, "}1{"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0,2}]", {12345}, "[12345]"},
        {"[{0,6:F1}]", {3.14159}, "[   3.1]"},
        {"[{0,-6:D3}]", {7}, "[007   ]"},
        {"[{0 , 4 :D2}]", {7}, "[  07]"},
        {"[{0 }]", {7}, "[7]"},
        {"[{0,3}]", {"\xC3\xA9"}, "[  \xC3\xA9]"},                 // width counts characters, not bytes
        {"[{0,3}]", {"\xF0\x9F\x98\x80"}, "[ \xF0\x9F\x98\x80]"},  // above the BMP: two units, as .NET counts
        {"{0:}", {2.5}, "2.5"},
        {"{0:F2}|{1:X}", {"text", true}, "text|True"},  // format strings do not reach text or bool
        {"[{0}]", {nullptr}, "[]"},
        {"{0}", {'x'}, "x"},
        {"{0}{1}", {false, std::string("owned")}, "Falseowned"},
        {"{0}", {Named{"hero"}}, "[hero]"},
    });
}

TEST(CompositeFormatter, VariadicFormViewsItsArguments) {
    const std::string name = "Cache";
    // The temporary string lives until the end of the full expression, so a view of it stays valid
    // throughout the call.
    EXPECT_EQ(Format("{0} {1}: {2}MB", name, std::string("/data/cache"), 12), "Cache /data/cache: 12MB");
    EXPECT_EQ(Format("{0} /{1:0.0} /{2:0.00}mb", 600, 12.34, 1.005), "600 /12.3 /1.01mb");
    EXPECT_EQ(Format("temp_{0}_{1}", std::uint64_t{3}, "a.bin"), "temp_3_a.bin");
    EXPECT_EQ(Format("{{}}"), "{}");
}

TEST(CompositeFormatter, MalformedItemsThrowTheFormatError) {
    const std::vector<std::string_view> malformed = {
        "{",     "}",     "a } b", "{0",       "{0:F2", "{a}",   "{ 0}",    "{-1}",        "{}",       "{0,}",
        "{0,-}", "{0,a}", "{0:{}", "{0:F{1}}", "{0;1}", "{0 x}", "{0,5 x}", "{0,1000000}", "ok {0} }", "{0}{",
    };
    // Two arguments make indexes 0 and 1 valid, so these rows fail for their syntax and not for a
    // missing argument.
    const std::vector<FormatArg> args = {1, 2};
    for (const std::string_view format : malformed) {
        SCOPED_TRACE(std::string(format));
        try {
            Format(format, args);
            ADD_FAILURE() << "no exception";
        } catch (const FormatException& e) {
            EXPECT_STREQ(e.what(), "Input string was not in a correct format.");
        }
    }
}

TEST(CompositeFormatter, IndexPastTheArgumentsThrowsTheIndexError) {
    // The 20-digit index is beyond the 64-bit range and must still give the index error, not wrap
    // round to a valid position.
    for (const std::string_view format : {"{2}", "{0}{1}{2}", "{99999999999999999999}", "{1}"}) {
        SCOPED_TRACE(std::string(format));
        // "{1}" gets a single argument to test the exact boundary, where the index equals the
        // argument count.
        const std::vector<FormatArg> args =
            format == "{1}" ? std::vector<FormatArg>{1} : std::vector<FormatArg>{1, 2};
        try {
            Format(format, args);
            ADD_FAILURE() << "no exception";
        } catch (const FormatException& e) {
            EXPECT_STREQ(
                e.what(),
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        }
    }
    EXPECT_THROW(Format("{0}"), FormatException);
}

TEST(CompositeFormatter, FormatErrorsAreRuntimeErrorsForCallers) {
    // The D specifier is for integers only. Expecting the base class here checks that callers can
    // catch these errors as std::runtime_error.
    EXPECT_THROW(Format("{0:D}", 1.5), std::runtime_error);
    try {
        Format("{0:Q}", 1);
        ADD_FAILURE() << "no exception";
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "Format specifier was invalid.");
    }
}

}  // namespace
}  // namespace Engine
