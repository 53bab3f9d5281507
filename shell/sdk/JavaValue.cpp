/*
 * Turns the held type of a bridge value into the words used in cast errors.
 */
#include "shell/sdk/JavaValue.h"

#include <fmt/format.h>

namespace AndroidBridge {

std::string_view JavaTypeName(const JavaValue& value) {
    // The order must match the alternatives of JavaValue, because index() picks the name: a
    // std::int64_t has index 2, which gives "long".
    static constexpr std::string_view kNames[] = {"null", "boolean", "long", "String", "object"};
    return kNames[value.index()];
}

void ThrowClassCast(std::string_view what, const JavaValue& value, std::string_view wanted) {
    throw JavaException(fmt::format("java.lang.ClassCastException: {} returned {}, not {}", what,
                                    JavaTypeName(value), wanted));
}

}  // namespace AndroidBridge
