/*
 * Reads the table of expected outcomes and picks rows from it. Load parses the file into rows in
 * file order, and the selecting methods copy rows without reordering them, so "first of a kind"
 * means first in the file. A bad line or an unknown row throws instead of being passed over.
 */
#include "tests/faults/FaultTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <stdexcept>

namespace vantle::test {

std::vector<FaultRow> FaultTable::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::vector<FaultRow> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#') continue;
        const auto tab = line.find('\t');
        const auto slash = line.find('/');
        // The slash must come before the first tab; a slash inside the outcome does not count as
        // the separator.
        if (tab == std::string::npos || slash == std::string::npos || slash > tab)
            throw std::runtime_error("bad row in " + path + ": " + line);
        // "bundle/404<TAB>failed, x" becomes kind "bundle", fault "404", expected "failed, x".
        rows.push_back({line.substr(0, slash), line.substr(slash + 1, tab - slash - 1), line.substr(tab + 1)});
    }
    return rows;
}

std::vector<FaultRow> FaultTable::OfKinds(const std::vector<FaultRow>& rows, const std::vector<std::string>& kinds) {
    std::vector<FaultRow> chosen;
    for (const FaultRow& row : rows)
        if (std::find(kinds.begin(), kinds.end(), row.kind) != kinds.end()) chosen.push_back(row);
    return chosen;
}

std::string FaultTable::ExpectedOf(const std::vector<FaultRow>& rows, const std::string& kind,
                                   const std::string& fault) {
    for (const FaultRow& row : rows)
        if (row.kind == kind && row.fault == fault) return row.expected;
    throw std::runtime_error("no expected outcome for " + kind + "/" + fault);
}

std::vector<FaultRow> FaultTable::FirstOfEachKind(const std::vector<FaultRow>& rows) {
    std::vector<FaultRow> first;
    std::set<std::string> seen;
    for (const FaultRow& row : rows)
        if (seen.insert(row.kind).second) first.push_back(row);
    return first;
}

std::vector<FaultRow> FaultTable::WholeMatrixOnRequest(const std::vector<FaultRow>& rows) {
    // Only the presence of the variable counts: set to 0, it still selects all rows.
    return std::getenv("VANTLE_FAULT_MATRIX") != nullptr ? rows : std::vector<FaultRow>{};
}

// gtest takes only letters, digits and underscores here: "lua zip" with "wrong bytes" gives
// "lua_zip_wrong_bytes".
std::string FaultTable::TestNameOf(const FaultRow& row) {
    std::string name = row.kind + "_" + row.fault;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace vantle::test
