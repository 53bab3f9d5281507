#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/sdk/JavaObject.h"

namespace AndroidBridge {

// A shell object handed to the host as the implementation of a Java interface (a listener). The
// host calls its methods by name, on any thread; the derived class answers in Invoke, so it must
// be thread-safe.
class JavaProxy : public JavaObject {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}

    std::string_view className() const override { return interfaceName_; }
    JavaValue Call(std::string_view method, std::span<const JavaValue> args) override {
        return Invoke(method, args);
    }

protected:
    virtual JavaValue Invoke(std::string_view method, std::span<const JavaValue> args) = 0;

    // The argument at `index` as T, for a method taking exactly `count` arguments; a wrong count
    // throws NoSuchMethodError, a wrong type ClassCastException.
    template <typename T>
    T Argument(std::string_view method, std::span<const JavaValue> args, std::size_t count, std::size_t index) const {
        if (args.size() != count) ThrowNoSuchMethod(method, args.size());
        return JavaCast<T>(args[index], method);
    }

private:
    std::string interfaceName_;
};

}  // namespace AndroidBridge
