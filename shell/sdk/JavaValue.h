#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace AndroidBridge {

class JavaObject;

// A value crossing the bridge: Java null, a boolean, an integral (int and long alike), a String, or
// an object of the host.
using JavaValue = std::variant<std::monostate, bool, std::int64_t, std::string, std::shared_ptr<JavaObject>>;

// A Java exception thrown through the bridge, its text led by the exception class
// ("java.lang.NoSuchMethodError: com.lumora.Platform.getFoo").
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "null", "boolean", "long", "String" or "object".
std::string_view JavaTypeName(const JavaValue& value);

[[noreturn]] void ThrowClassCast(std::string_view what, const JavaValue& value, std::string_view wanted);

// A result as the caller's type. A null String reads as empty, as the shell treats both alike; any
// other mismatch throws a ClassCastException naming what was called.
template <typename T>
T JavaCast(JavaValue value, std::string_view what) {
    if constexpr (std::is_void_v<T>) {
        return;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (std::holds_alternative<std::monostate>(value)) return {};
        if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
        ThrowClassCast(what, value, "String");
    } else if constexpr (std::is_same_v<T, std::shared_ptr<JavaObject>>) {
        if (std::holds_alternative<std::monostate>(value)) return nullptr;
        if (auto* object = std::get_if<std::shared_ptr<JavaObject>>(&value)) return std::move(*object);
        ThrowClassCast(what, value, "object");
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* flag = std::get_if<bool>(&value)) return *flag;
        ThrowClassCast(what, value, "boolean");
    } else {
        static_assert(std::is_same_v<T, std::int64_t>,
                      "a bridge result is void, bool, int64_t, String or an object");
        if (auto* number = std::get_if<std::int64_t>(&value)) return *number;
        ThrowClassCast(what, value, "long");
    }
}

}  // namespace AndroidBridge
