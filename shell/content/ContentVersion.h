#pragma once

#include <string>

// Order of content version strings ("1.34.2"), component by component.
class ContentVersion {
public:
    // Negative, 0 or positive. Runs while both sides have a further dot-separated component; when
    // only one side has one, that side is greater.
    static int CompareVersion(const std::string& a, const std::string& b);
    // One component each: the longer is greater; equal lengths compare by character code.
    static int Compare(const std::string& a, int startA, int lenA, const std::string& b, int startB,
                       int lenB);
};
