#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vantle::test {

// One row of the committed fault table: "kind/fault" and the outcome it must have.
struct FaultRow {
    std::string kind;
    std::string fault;
    std::string expected;
};

// How a row shows in test listings: "kind/fault".
inline void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.kind << "/" << row.fault; }

// The committed table of expected fault outcomes.
class FaultTable {
public:
    // Every row of the file; throws std::runtime_error when it cannot be read.
    static std::vector<FaultRow> Load(const std::string& path);
    // The rows of one kind.
    static std::vector<FaultRow> OfKinds(const std::vector<FaultRow>& rows, const std::vector<std::string>& kinds);
    // The first row of each kind: the short form the test suite runs.
    static std::vector<FaultRow> FirstOfEachKind(const std::vector<FaultRow>& rows);
    // The rows when the whole matrix was asked for (VANTLE_FAULT_MATRIX set), else none.
    static std::vector<FaultRow> WholeMatrixOnRequest(const std::vector<FaultRow>& rows);
    // "kind_fault" with every other character than a letter or digit as "_": a test name.
    static std::string TestNameOf(const FaultRow& row);
    // The expected outcome of "kind/fault"; throws std::runtime_error when the table has no such row.
    static std::string ExpectedOf(const std::vector<FaultRow>& rows, const std::string& kind, const std::string& fault);
};

}  // namespace vantle::test
