#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

class TextTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text table file: one JSON object whose members are all strings, key -> text.
class TextTableDocument {
public:
    static constexpr std::size_t kMaxBytes = 16 << 20;

    // Calls `entry` for each member in file order. Throws TextTableError with the reason; nothing
    // is reported for a document that fails.
    static void Read(std::string_view json,
                     const std::function<void(std::string_view, std::string_view)>& entry);
};
