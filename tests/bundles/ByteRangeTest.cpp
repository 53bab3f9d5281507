/*
 * Runs RangeRequest::Parse over a table of range headers and resource sizes. A header resolves to
 * the whole resource, to one inclusive byte range or to an unsatisfiable request.
 */
#include <gtest/gtest.h>

#include "apps/devserver/ByteRange.h"

namespace {

using DevServer::RangeRequest;
using Kind = DevServer::RangeRequest::Kind;

// The fields first and last are compared only for Partial; in other cases the zeros are fillers.
struct RangeCase {
    const char* header;
    std::uint64_t size;
    Kind kind;
    std::uint64_t first;
    std::uint64_t last;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the case in its
// output.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << '"' << c.header << "\" of " << c.size;
}

class ByteRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ByteRangeTest, ResolvesAgainstTheSize) {
    const RangeCase& c = GetParam();
    const RangeRequest request = RangeRequest::Parse(c.header, c.size);
    EXPECT_EQ(request.kind, c.kind) << c.header;
    if (c.kind == Kind::Partial) {
        EXPECT_EQ(request.range, (DevServer::ByteRange{c.first, c.last})) << c.header;
    }
}

// With 10 bytes, "-3" means the last three, 10 - 3 = 7 up to 9, and "-30" is cut to 0-9. A start
// at or past the size, or an empty suffix, is unsatisfiable. Reversed, malformed, multiple or
// foreign-unit ranges fall back to the whole resource, while empty list items around a single
// range are skipped.
INSTANTIATE_TEST_SUITE_P(
    Rfc7233, ByteRangeTest,
    ::testing::Values(
        RangeCase{"", 10, Kind::Whole, 0, 0}, RangeCase{"bytes=0-4", 10, Kind::Partial, 0, 4},
        RangeCase{"bytes=5-", 10, Kind::Partial, 5, 9},
        RangeCase{"bytes=5-100", 10, Kind::Partial, 5, 9},  // end clamped
        RangeCase{"bytes=-3", 10, Kind::Partial, 7, 9}, RangeCase{"bytes=-30", 10, Kind::Partial, 0, 9},
        RangeCase{"bytes=10-", 10, Kind::Unsatisfiable, 0, 0},
        RangeCase{"bytes=-0", 10, Kind::Unsatisfiable, 0, 0},
        RangeCase{"bytes=0-", 0, Kind::Unsatisfiable, 0, 0},
        RangeCase{"bytes=4-2", 10, Kind::Whole, 0, 0},  // invalid: ignored
        RangeCase{"bytes=0-1,3-4", 10, Kind::Whole, 0, 0}, RangeCase{"items=0-1", 10, Kind::Whole, 0, 0},
        RangeCase{"bytes=x-1", 10, Kind::Whole, 0, 0}, RangeCase{" bytes= 2 - 3 ", 10, Kind::Partial, 2, 3},
        RangeCase{"Bytes=1-2", 10, Kind::Partial, 1, 2}, RangeCase{"BYTES=0-0", 10, Kind::Partial, 0, 0},
        RangeCase{"bytes=, 3-4 ,", 10, Kind::Partial, 3, 4}, RangeCase{"bytes=,,", 10, Kind::Whole, 0, 0},
        RangeCase{"bytes=", 10, Kind::Whole, 0, 0}, RangeCase{"bytes=1-2, x", 10, Kind::Whole, 0, 0},
        RangeCase{"bytes0-1", 10, Kind::Whole, 0, 0}));

}  // namespace
