#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "shell/sdk/JavaValue.h"

namespace AndroidBridge {

// An object of the host side, reached by method and field name. A class's static members are an
// object too, registered under the class name (see JavaRuntime). Implementations answer from any
// thread.
class JavaObject {
public:
    virtual ~JavaObject() = default;

    // The Java name of the object's class, for error texts.
    virtual std::string_view className() const = 0;
    // Unknown methods, and known ones called with the wrong arguments, throw NoSuchMethodError.
    virtual JavaValue Call(std::string_view method, std::span<const JavaValue> args);
    // Unknown fields throw NoSuchFieldError.
    virtual JavaValue GetField(std::string_view name);
    // On a class's statics: a new instance of the class (its constructor). Classes without a
    // public constructor, and wrong arguments, throw NoSuchMethodError.
    virtual std::shared_ptr<JavaObject> New(std::span<const JavaValue> args);

protected:
    [[noreturn]] void ThrowNoSuchMethod(std::string_view method, std::size_t argumentCount) const;
};

// target.method(args...) as the caller's result type.
template <typename R = void, typename... Args>
R CallJava(JavaObject& target, std::string_view method, Args&&... args) {
    const std::array<JavaValue, sizeof...(Args)> list{JavaValue(std::forward<Args>(args))...};
    return JavaCast<R>(target.Call(method, list), method);
}

}  // namespace AndroidBridge
