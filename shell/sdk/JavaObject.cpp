/*
 * Supplies the refusing defaults for host objects: a call, field read or construction that a
 * derived class does not override throws a JavaException whose text starts with the Java error
 * class.
 */
#include "shell/sdk/JavaObject.h"

#include <fmt/format.h>

namespace AndroidBridge {

JavaValue JavaObject::Call(std::string_view method, std::span<const JavaValue> args) {
    ThrowNoSuchMethod(method, args.size());
}

JavaValue JavaObject::GetField(std::string_view name) {
    throw JavaException(fmt::format("java.lang.NoSuchFieldError: {}.{}", className(), name));
}

std::shared_ptr<JavaObject> JavaObject::New(std::span<const JavaValue> args) {
    // A constructor is reported under its JVM name, in the same format as a method.
    ThrowNoSuchMethod("<init>", args.size());
}

void JavaObject::ThrowNoSuchMethod(std::string_view method, std::size_t argumentCount) const {
    // className is virtual, so the text names the concrete class, or the interface name for a
    // JavaProxy.
    throw JavaException(fmt::format("java.lang.NoSuchMethodError: {}.{} with {} arguments", className(),
                                    method, argumentCount));
}

}  // namespace AndroidBridge
