/*
 * Orders dotted version strings component by component without converting them to numbers.
 * CompareVersion cuts both strings at their dots and hands each pair to Compare; the first
 * difference decides.
 */
#include "shell/content/ContentVersion.h"

#include <stdexcept>

namespace {

// The component starting at `start`: its length (up to the next dot or the end).
int ComponentLength(const std::string& text, std::size_t start) {
    const std::size_t dot = text.find('.', start);
    return static_cast<int>((dot == std::string::npos ? text.size() : dot) - start);
}

}  // namespace

int ContentVersion::Compare(const std::string& a, int startA, int lenA, const std::string& b, int startB,
                            int lenB) {
    if (startA < 0 || lenA < 0 || startB < 0 || lenB < 0 ||
        static_cast<std::size_t>(startA) + static_cast<std::size_t>(lenA) > a.size() ||
        static_cast<std::size_t>(startB) + static_cast<std::size_t>(lenB) > b.size())
        throw std::out_of_range("Compare: a component lies outside its string");
    // Without leading zeros the longer run of digits is the larger number, so 10 beats 9 and no
    // length can overflow; 01 would rank above 1.
    if (lenA != lenB) return lenA > lenB ? 1 : -1;
    for (int i = 0; i < lenA; ++i) {
        const auto ca = static_cast<unsigned char>(a[static_cast<std::size_t>(startA + i)]);
        const auto cb = static_cast<unsigned char>(b[static_cast<std::size_t>(startB + i)]);
        if (ca != cb) return ca > cb ? 1 : -1;
    }
    return 0;
}

int ContentVersion::CompareVersion(const std::string& a, const std::string& b) {
    std::size_t startA = 0;
    std::size_t startB = 0;
    while (true) {
        const bool moreA = startA <= a.size();
        const bool moreB = startB <= b.size();
        // When all shared components are equal, the version with more of them is newer: 1.2.0
        // ranks above 1.2.
        if (!moreA || !moreB) return moreA == moreB ? 0 : (moreA ? 1 : -1);
        const int lenA = ComponentLength(a, startA);
        const int lenB = ComponentLength(b, startB);
        if (const int order = Compare(a, static_cast<int>(startA), lenA, b, static_cast<int>(startB), lenB))
            return order;
        // The extra one skips the dot; after the last component it moves the start past size(),
        // which ends that side.
        startA += static_cast<std::size_t>(lenA) + 1;
        startB += static_cast<std::size_t>(lenB) + 1;
    }
}
