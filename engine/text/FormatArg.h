#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace Engine {

// A type opts into composite formatting with a member `std::string ToString() const`.
template <typename T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

// One argument of a composite format: null, bool, a signed or unsigned integer, float, double, text,
// or anything with a ToString() member (rendered when the argument is made).
// Text from a const char*, a string_view or an lvalue std::string is viewed, not copied: the caller
// keeps it alive until formatting is done. A std::string rvalue is moved in and owned.
class FormatArg {
  public:
    // A signed integer keeps its width so that hexadecimal shows negatives in two's complement
    // of the original type ("{0:X}" of int -1 is "FFFFFFFF").
    struct Signed {
        std::int64_t value;
        int bits;
    };
    using Value = std::variant<std::monostate, bool, Signed, std::uint64_t, float, double, std::string_view,
                               std::string>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value)
        : value_(Signed{value, static_cast<int>(sizeof(T) * 8)}) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : value_(std::uint64_t{value}) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(const char* text) : value_(text ? std::string_view(text) : std::string_view()) {}
    FormatArg(std::string_view text) : value_(text) {}
    FormatArg(const std::string& text) : value_(std::string_view(text)) {}
    FormatArg(std::string&& text) : value_(std::move(text)) {}
    template <HasToString T>
    requires(!std::same_as<T, FormatArg>) FormatArg(const T& object)
        : value_(std::string(object.ToString())) {}

    const Value& value() const { return value_; }

    // The argument's text under a format string; an empty format gives its plain text form
    // (numbers in the invariant culture, floating point as the shortest round-trip text, "True"/"False").
    // Throws FormatException when a numeric format does not apply (e.g. "D" on a double).
    std::string ToString(std::string_view format = {}) const;

  private:
    Value value_;
};

}  // namespace Engine
